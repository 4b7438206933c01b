#pragma once
#include "core/GameState.h"
#include "level/Map.h"

class SoundManager;

// A running level.
class IngameState : public GameState {
public:
    IngameState();
    ~IngameState() override;
    void loadLevel(const std::string& path);
    void update() override;
    void render() override;

    Map map;
    SoundManager* soundManager;
};
