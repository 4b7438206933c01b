#pragma once
// What the menu's end-to-end tests share: a player who has started the game
// before (so the menu comes up, not the intro), the moment the menu is up, the
// menu of the running game, and typing into the download page's prompt.
#include <cstdint>
#include <string>

class E2EHarness;
class Menu;
class PlayerProgress;

namespace menurun {

// Virtual time by which the splash is gone and the main page is up.
constexpr uint64_t kMenuUpMs = 600;
constexpr uint64_t kStepMs = 33;

// Writes the player's statistics file of a game started once before.
void skipFirstStart(const E2EHarness& run);
// The same in a user folder of a game started as its own process.
void skipFirstStart(const std::string& userRoot);

// Shows the menus as to a player on the first start of the game (the "Start
// here" bubble) or to one who has played before: nothing is saved.
void treatAsFirstStart(PlayerProgress& progress, bool first);

// The menu of the running game's current state, or null outside the menu.
Menu* shownMenu();
// Switches the shown menu to page; does nothing outside the menu.
void openPage(int32_t page);
// The player clicks the download page's add button at ms (a 960 x 640 window)
// and types text into the prompt it opens, then Return (at ms + 700).
void typeIntoAddPrompt(E2EHarness& run, uint64_t ms, const std::string& text);

} // namespace menurun
