#include "screens/IngameState.h"

#include "core/DrawScale.h"
#include "core/Game.h"
#include "screens/MenuState.h"
#include "core/SoundManager.h"
#include "level/TutorialBox.h"
#include "progress/MapData.h"
#include "screens/MenuActions.h"

IngameState::IngameState()
    : GameState(INGAME), soundManager(Game::instance()->soundManager)
{
    map.levelOverlay = this;
    map.input = &Game::instance()->inputManager;
    map.play = &Game::instance()->play;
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
            map.tutorialBox->update(map.input);   // the level stands still while the hint is up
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
        map.camera.update(map.steering());
    }
    overlay.update();   // may replace this state: nothing of it is touched afterwards
}

void IngameState::render()
{
    DrawScaleScope interfaceLayer(DrawScaleScope::Interface);   // the hint box and screens over the level
    map.render();
    if (overlay.isShown())
        overlay.render();
    else if (map.tutorialBox && map.tutorialBox->isActive())
        map.tutorialBox->draw();
}

std::optional<std::string> IngameState::music() const
{
    // The level flow makes the map current before it changes to the level.
    Game* game = Game::existing();
    if (const MapData* data = game ? game->currentMapData() : nullptr)
        return data->bgm;
    return std::nullopt;
}

std::unique_ptr<GameState> IngameState::onScreenSizeChanged()
{
    map.buildHud();
    if (overlay.isShown())
        overlay.layOutAgain();
    return nullptr;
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
    MapPack* pack = game->play.pack;
    game->changeState(std::make_unique<MenuState>());   // this state lives to the end of the turn
    openMapSelect(pack);
}

void IngameState::restartLevel()
{
    Game* game = Game::instance();
    MapData* current = game->play.currentMapData();
    game->eventLog.logEventWithParams("Level Restarted", false, "name", current ? current->name : std::string());
    game->play.saveAll();
    if (current)
        startLevel(MapData(*current), true);
}

void IngameState::nextLevel()
{
    Game* game = Game::instance();
    PlaySession& play = game->play;
    play.saveAll();
    if (MapData* next = play.advance())
        startLevel(MapData(*next), false);
    else if (play.pack && !game->arcade)
        exitToMapPacks();
}
