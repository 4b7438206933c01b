#include "game/Game.h"

#include <vector>

#include "core/SplashScreen.h"
#include "level/Map.h"
#include "platform/s3eFile.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameState.h"
#include "screens/MenuState.h"

namespace {
Game* gGame = nullptr;
}

Game* Game::instance()
{
    if (!gGame)
        gGame = new Game();
    return gGame;
}

Game* Game::existing() { return gGame; }

void Game::destroy()
{
    delete gGame;
    gGame = nullptr;
}

Game::Game()
{
    creatureKinds.clear();   // the player options were read when `settings` was built
    loadCreatureKinds();
}

Game::~Game()
{
    // The states go first, while the play session, the downloader and the kinds
    // they use still live.
    releaseStates();
    creatureKinds.clear();   // `settings` saves the player options as it goes
}

void Game::loadCreatureKinds()
{
    s3eFileList* list = s3eFileListDirectory("xml/quorbles");
    if (!list)
        return;
    std::vector<char> name(2047);
    while (s3eFileListNext(list, name.data(), static_cast<int32_t>(name.size())) == S3E_RESULT_SUCCESS) {
        const std::string file(name.data());
        // Plain files only, at least as long as the four-letter extension cut off
        // (a bare ".xml" is the kind with the empty name).
        if (file.size() < 4 || file == "." || file == "..")
            continue;
        const std::string path = "xml/quorbles/" + file;
        if (s3eFileList* folder = s3eFileListDirectory(path.c_str())) {
            s3eFileListClose(folder);
            continue;
        }
        creatureKinds[file.substr(0, file.size() - 4)] = QuorbleType(path);
    }
    s3eFileListClose(list);
}

MapData* Game::currentMapData() const { return play.currentMapData(); }

ScreenContext Game::screenContext()
{
    return ScreenContext{*this, progress, play, mapDownloader, creatureKinds};
}

void Game::ProgressLinks::drawSplash(int percent)
{
    // Start-up draws the splash before the packs are read, so it exists here.
    if (SplashScreen* splash = SplashScreen::existing())
        splash->draw(percent);
}

MapPacks* Game::downloadedPacks()
{
    return progress ? &progress->downloadedPacks() : nullptr;
}

void Game::afterStateUpdate() { mapDownloader.update(); }

Map* Game::currentMap() const
{
    auto* ingame = dynamic_cast<IngameState*>(currentState());
    return ingame ? &ingame->map : nullptr;
}

Menu* Game::currentMenu() const
{
    auto* menu = dynamic_cast<MenuState*>(currentState());
    return menu ? &menu->menu : nullptr;
}

void Game::beforeLoop()
{
    if (progress)
        progress->recalculateOnlineScore();
    // A batch the last session quit during left a pack that never got all its files.
    mapDownloader.removeUnfinishedPacks();
}

std::optional<bool> Game::storedFullscreen() const
{
    if (!progress)
        return std::nullopt;
    return progress->statistics().start_in_fullscreen;
}

void Game::storeFullscreen(bool fullscreen)
{
    if (!progress)
        return;
    progress->rememberFullscreen(fullscreen);
    progress->save();
}

void Game::onSuspend()
{
    if (progress) {
        MapPacks& packs = progress->mapPacks;
        if (packs.percentComplete() >= 10000)
            packs.revealNextPack();
    }
}

void Game::countClick()
{
    if (progress)
        progress->countButtonClicked();
}
