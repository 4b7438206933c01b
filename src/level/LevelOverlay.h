#pragma once
// What the running level asks of the screens laid over it: the level-end screen
// when no creature is left, the pause screen from the head-up menu button, whether
// one of them is shown, and the level flow behind their buttons. The in-game state
// implements it, so the level knows no screen.
class MapData;

class LevelOverlay {
public:
    virtual ~LevelOverlay() = default;
    virtual void showLevelEnd() = 0;
    virtual void showPauseMenu() = 0;
    virtual bool overlayShown() const = 0;
    // Starts a map in a new in-game state, with or without its level-info screen.
    virtual void startLevel(const MapData& map, bool skipInfo) = 0;
    // Leaves the level for the map-pack pages.
    virtual void exitToMapPacks() = 0;
};
