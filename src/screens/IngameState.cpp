#include "screens/IngameState.h"

#include "core/DrawScale.h"
#include "core/Engine.h"
#include "core/SoundManager.h"
#include "level/TutorialBox.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "screens/MenuState.h"

IngameState::IngameState(const ScreenContext& context)
    : GameState(INGAME), context(context), overlay(context, map, *this), services(context),
      soundManager(context.game.soundManager())
{
    map.setLevelOverlay(this);
    map.setServices(&services);
    map.setInput(&context.game.inputManager());
    map.setPlaySession(&context.play);
}

IngameState::~IngameState() = default;

void IngameState::start(const ScreenContext& context, MapData map, bool skipInfo)
{
    Engine& game = context.game;
    game.eventLog().logEventWithParams("Start Level", false, "name", map.name, "", "", "", "");
    auto* state = game.changeState(std::make_unique<IngameState>(context));
    state->loadLevel(map.levelPath());
    game.resetFrameTimer();
    if (!skipInfo)
        state->overlay.showLevelInfo(true);
}

void IngameState::loadLevel(const std::string& path)
{
    map.load(path);
}

void IngameState::update()
{
    if (!overlay.isShown()) {
        if (map.tutorialBox && map.tutorialBox->isActive()) {
            map.tutorialBox->update(map.input());   // the level stands still while the hint is up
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

void IngameState::render(const DrawContext& ctx)
{
    DrawScaleScope interfaceLayer(ctx, DrawScaleScope::Interface);   // the hint box and screens over the level
    const DrawContext& over = interfaceLayer.context();
    map.render(over);
    if (overlay.isShown())
        overlay.render(over);
    else if (map.tutorialBox && map.tutorialBox->isActive())
        map.tutorialBox->draw(over);
}

std::optional<std::string> IngameState::music() const
{
    // The play session makes the map current before the level starts.
    if (const MapData* data = context.play.currentMapData())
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
    Engine& game = context.game;
    game.showLoadingScreen("Loading...");
    game.eventLog().logEvent("Exit To Mappack", false);
    MenuState::enterMapSelect(context, context.play.pack());   // this state lives to the end of the turn
}

void IngameState::onArcadeGiveUp()
{
    map.forfeitScore();   // and the level ends
    if (map.levelOverlay())
        map.levelOverlay()->showLevelEnd();
}

void IngameState::restartLevel()
{
    Engine& game = context.game;
    MapData* current = context.play.currentMapData();
    game.eventLog().logEventWithParams("Level Restarted", false, "name", current ? current->name : std::string());
    context.play.saveRunStatistics();
    if (current)
        start(context, MapData(*current), true);
}

void IngameState::nextLevel()
{
    PlaySession& play = context.play;
    play.saveRunStatistics();
    if (MapData* next = play.advance())
        start(context, MapData(*next), false);
    else if (play.pack() && !context.game.arcadeMode())
        exitToMapPacks();
}

void IngameState::exitToMapPacks()
{
    Engine& game = context.game;
    game.showLoadingScreen("Loading...");
    game.eventLog().logEvent("Exit To Mappack", false);
    if (context.play.pack())
        context.play.pack()->saveProgress();
    MenuState::enterMapPacks(context);   // this state lives to the end of the turn
}

void IngameState::leaveForMenu()
{
    context.game.changeState(std::make_unique<MenuState>(context));   // this state lives to the end of the turn
}
