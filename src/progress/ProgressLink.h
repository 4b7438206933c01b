#pragma once
// What the progress classes ask of the running game: the loading screen, the
// frame timer, the arcade flag and the start-up splash. Each does nothing while
// there is no game (or no splash), as in tools and tests.
#include <string>

class PlayerProgress;

namespace progresslink {
void showLoadingScreen(const std::string& text);
void resetFrameTimer();
bool arcadeMode();
void drawSplash(int percent);
// The game's player progress, or null.
PlayerProgress* playerProgress();
}
