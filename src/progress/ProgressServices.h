#pragma once
// What the progress classes ask of the game that runs them: the loading screen,
// the frame timer, the arcade flag, the start-up splash and the player progress
// the game plays with. The game's root hands an implementation to the player
// progress (and through it to the map packs it reads) and to the play session.
// This base is the neutral answer used while nothing was handed, as in tools and
// tests: it shows nothing and answers no arcade and no player.
#include <string>

class PlayerProgress;

class ProgressServices {
public:
    virtual ~ProgressServices() = default;

    virtual void showLoadingScreen(const std::string& /*text*/) {}
    virtual void resetFrameTimer() {}
    virtual bool arcadeMode() const { return false; }
    // A step of the start-up splash, while it is up.
    virtual void drawSplash(int /*percent*/) {}
    // The player progress the game plays with, or null.
    virtual PlayerProgress* playerProgress() const { return nullptr; }

    // The neutral services (stateless, shared).
    static ProgressServices& none();
};
