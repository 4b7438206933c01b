#include "core/IngameState.h"

#include "core/Game.h"
#include "core/MenuState.h"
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
    if (!overlay.isShown()) {
        if (map.tutorialBox && map.tutorialBox->isActive()) {
            map.tutorialBox->update();   // the level stands still while the hint is up
            return;
        }
        map.update();
        if (soundManager)
            soundManager->update();
        return;
    }
    if (overlay.animateLevel) {
        // Behind the level-end screen the goal lifts off and explosions finish;
        // creatures, time and the head-up controls stand still.
        map.stepEntities();
        map.background.update();
        map.camera.update();
    }
    overlay.update();   // may replace this state: nothing of it is touched afterwards
}

void IngameState::render()
{
    map.render();
    if (overlay.isShown())
        overlay.render();
    else if (map.tutorialBox && map.tutorialBox->isActive())
        map.tutorialBox->draw();
}

void IngameState::onBack()
{
    if (!overlay.isShown()) {
        overlay.showPauseMenu();
        return;
    }
    Game* game = Game::instance();
    game->showLoadingScreen("Loading...");
    game->eventLog.logEvent("Exit To Mappack", false);
    game->changeState(new MenuState());
    // The menu opens on the current pack's map selection once the menu pages exist.
}

void IngameState::onScreenSizeChanged()
{
    map.buildHud();
    if (overlay.isShown())
        overlay.layOutAgain();
}
