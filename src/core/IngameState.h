#pragma once
#include "core/GameState.h"
#include "level/Map.h"
#include "screens/IngameOverlay.h"

class SoundManager;

// A running level with the screens over it (level info, pause, level end).
class IngameState : public GameState {
public:
    IngameState();
    ~IngameState() override;
    void loadLevel(const std::string& path);
    void update() override;
    void render() override;

    // The back key: opens the pause screen, or leaves for the map selection of
    // the current pack while a screen is shown.
    void onBack();
    // A new screen size: the head-up controls and a shown screen are laid out again.
    void onScreenSizeChanged();

    IngameOverlay overlay;   // built before the map and destroyed after it
    Map map;
    SoundManager* soundManager;
};
