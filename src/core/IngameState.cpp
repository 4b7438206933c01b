#include "core/IngameState.h"

#include "core/Game.h"
#include "core/SoundManager.h"
#include "level/TutorialBox.h"
#include "progress/MapData.h"
#include "screens/MenuActions.h"

IngameState::IngameState()
    : GameState(INGAME), soundManager(Game::instance()->soundManager)
{
    map.levelOverlay = this;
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
    return nullptr;
}

// Back opens the pause screen; with a screen shown it leaves to the map selection.
// Both come with the in-game overlay.
void IngameState::onBack() {}

bool IngameState::overlayShown() const { return false; }
void IngameState::showLevelEnd() {}
void IngameState::showPauseMenu() {}
void IngameState::startLevel(const MapData& data, bool skipInfo) { ::startLevel(data, skipInfo); }
void IngameState::exitToMapPacks() {}
