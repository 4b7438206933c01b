#include "core/IngameState.h"

#include "core/Game.h"
#include "core/SoundManager.h"
#include "level/TutorialBox.h"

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
    // The in-game overlay (level info, pause, level end) comes with the screens;
    // until then the level is never behind it.
    if (map.tutorialBox && map.tutorialBox->isActive()) {
        map.tutorialBox->update();   // the level stands still while the hint is up
        return;
    }
    map.update();
    if (soundManager)
        soundManager->update();
}

void IngameState::render()
{
    map.render();
    if (map.tutorialBox && map.tutorialBox->isActive())
        map.tutorialBox->draw();
}
