/*
 * Builds an in-game state on the shipped data without running the main loop, so tests can load
 * levels and advance the map one turn at a time. The constructor installs a persistence store and
 * input core as globals before it reaches the game, attaches a PlayerProgress and enters an
 * IngameState. The destructor destroys the game first, then clears each global before freeing what
 * it pointed to. step repeats one loop turn: device yield, input update, map update, release of
 * replaced objects, then a flush of the player files.
 */
#include "support/LevelGame.h"

#include <SDL.h>

#include <cstdlib>

#include "core/InputCore.h"
#include "core/storage/PersistenceStore.h"
#include "core/TextureCache.h"
#include "game/Game.h"
#include "level/Map.h"
#include "platform/s3eDevice.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameState.h"
#include "support/platform_env.h"

namespace {
std::string shippedDataRoot()
{
    return testsupport::shippedDataRoot();
}
} // namespace

LevelGame::LevelGame(bool graphics, int width, int height) : env(graphics, shippedDataRoot(), width, height)
{
    // Sheets an earlier game of the same test run asked for without graphics
    // never loaded: with graphics now, they are asked for afresh.
    clearTextureCache();
    store = std::make_unique<PersistenceStore>();
    // The globals are set before Game::instance is reached below.
    gPersistenceStore = store.get();
    inputCore = std::make_unique<InputCore>();
    gInputCore = inputCore.get();
    game = Game::instance();
    progress = std::make_unique<PlayerProgress>(&game->playerFiles(), game->progressServices);
    game->progress = progress.get();
    state = game->changeState(std::make_unique<IngameState>(game->screenContext()));
}

LevelGame::~LevelGame()
{
    // The game is destroyed first, while the progress, input core and store still exist.
    Game::destroy();
    progress.reset();
    gInputCore = nullptr;
    inputCore.reset();
    gPersistenceStore = nullptr;
    store.reset();
}

Map& LevelGame::map() { return state->map; }

void LevelGame::writeFile(const std::string& gamePath, const std::string& text) const
{
    testsupport::writeFile(env.userRoot() + "/" + gamePath, text);
}

void LevelGame::loadText(const std::string& xml)
{
    // Every loadText overwrites the same file in the user folder, so only the latest text is kept.
    writeFile("levels/test.xml", xml);
    load("levels/test.xml");
}

void LevelGame::load(const std::string& gamePath) { state->loadLevel(gamePath); }

void LevelGame::key(int scancode, bool down) { testsupport::pushKey(scancode, down); }

void LevelGame::step()
{
    s3eDeviceYield(0);
    game->inputManager().update();
    state->map.update();
    game->releaseReplaced();
    // The step's saves are on the disk (or failed and told) before a test looks.
    game->playerFiles().flush();
}

void LevelGame::steps(int count)
{
    for (int i = 0; i < count; ++i) step();
}

std::string levelWith(const std::string& entities)
{
    // The entities are inserted as given between the Entities tags; the map's name and its
    // points_needed of 10 are fixed.
    return "<?xml version=\"1.0\" ?>\n<Map name=\"test\" points_needed=\"10\">\n<Entities>\n" + entities
           + "\n</Entities>\n</Map>\n";
}

LevelGame::FirstMap LevelGame::playFirstMap(int pointsNeeded)
{
    // front() needs at least one pack to be present.
    MapPack& pack = *progress->mapPacks.packs.front();
    auto& maps = pack.loadMaps(false);
    game->play.choosePack(&pack);
    game->play.chooseMap(0);
    // The required points are set on the loaded first map after it is chosen.
    maps[0]->points_needed = pointsNeeded;
    return FirstMap{pack, maps, *maps[0]};
}
