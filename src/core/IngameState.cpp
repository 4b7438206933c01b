#include "core/IngameState.h"

#include "core/Game.h"
#include "core/SoundManager.h"

IngameState::IngameState()
    : GameState(INGAME), soundManager(Game::instance()->soundManager)
{
}

IngameState::~IngameState() = default;

void IngameState::loadLevel(const std::string& path)
{
    map.load(path);
}

void IngameState::update()
{
    // The in-game overlay (level info, pause, level end) comes with the screens
    // and the hint box with the level objects; until then the level always runs.
    map.update();
    if (soundManager)
        soundManager->update();
}

void IngameState::render()
{
    map.render();
}
