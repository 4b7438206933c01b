#pragma once
// What the running level asks of the screens laid over it: the level-end screen
// when no creature is left, the pause screen from the head-up menu button, and
// whether one of them is shown. The in-game state implements it, so the level
// knows no screen.

class LevelOverlay {
public:
    virtual ~LevelOverlay() = default;
    virtual void showLevelEnd() = 0;
    virtual void showPauseMenu() = 0;
    virtual bool overlayShown() const = 0;
};
