// The menu under a player's keys, end to end: a held direction moves the focus
// once; the list pages wrap from the last button to the first and back; the
// start button of a game set to start at once starts the first map of the first
// pack.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameState.h"
#include "game/Game.h"
#include "level/Map.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameState.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/platform_env.h"

namespace {

constexpr uint64_t kStep = menurun::kStepMs;

// The main page's focus as (column, row), or the list page's selection as (index, -1).
std::pair<int, int> focus()
{
    const Menu* menu = menurun::shownMenu();
    if (!menu)
        return {-9, -9};
    return menu->gridMode() ? std::make_pair(menu->gridColumn(), menu->gridRow()) : std::make_pair(menu->selectedIndex(), -1);
}

} // namespace

// Right held for a second moves the main page's focus one cell; let go and
// pressed again, one more. The same for left.
TEST(MenuKeys, AHeldDirectionMovesTheFocusOnce)
{
    const int keys[] = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT};
    for (int key : keys) {
        SCOPED_TRACE(SDL_GetScancodeName(static_cast<SDL_Scancode>(key)));
        E2EHarness run;
        run.setWindowSize(480, 320);
        menurun::skipFirstStart(run);
        std::vector<std::pair<int, int>> seen;   // at start, after the first hold, after the second press
        const uint64_t t0 = menurun::kMenuUpMs;
        const uint64_t holdMs = 30 * kStep;
        run.at(t0, [&seen] { seen.push_back(focus()); });
        run.keyDown(t0 + 2 * kStep, key);
        run.at(t0 + 2 * kStep + holdMs / 2, [&seen] { seen.push_back(focus()); });
        run.keyUp(t0 + 2 * kStep + holdMs, key);
        run.at(t0 + 4 * kStep + holdMs, [&seen] { seen.push_back(focus()); });
        run.keyTap(t0 + 6 * kStep + holdMs, key, 4 * kStep);
        run.at(t0 + 14 * kStep + holdMs, [&seen] {
            seen.push_back(focus());
            Game::instance()->quit();
        });
        EXPECT_EQ(run.run(), 0);
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_NE(seen[1], seen[0]) << "the press moved the focus";
        EXPECT_EQ(seen[2], seen[1]) << "holding on moved it again";
        EXPECT_NE(seen[3], seen[2]) << "a fresh press moves it again";
    }
}

// On the map-selection page of the first pack (a list of its maps), left from
// the first map selects the last and right from the last selects the first.
TEST(MenuKeys, TheListPageWrapsAtBothEnds)
{
    E2EHarness run;
    run.setWindowSize(480, 320);
    menurun::skipFirstStart(run);
    int maps = 0;
    std::vector<int> seen;
    uint64_t t = menurun::kMenuUpMs;
    run.at(t, [&] {
        openMapSelect(*menurun::shownMenu(), Game::instance()->progress->mapPacks.packs.front().get());
        maps = static_cast<int>(menurun::shownMenu()->page()->buttons.size());
        seen.push_back(focus().first);
    });
    const int moves[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT,
                         SDL_SCANCODE_LEFT};
    for (int key : moves) {
        run.keyTap(t + 4 * kStep, key, 3 * kStep);
        t += 10 * kStep;
        run.at(t, [&seen] { seen.push_back(focus().first); });
    }
    run.at(t + kStep, [] { Game::instance()->quit(); });
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(maps, 3);
    const int last = maps - 1;
    EXPECT_EQ(seen, (std::vector<int>{0, last, 0, 1, 0, last}));
}

// With the menu settings' start_immediately on, the start button starts the
// first built-in pack's first map at once; off, it shows the packs.
TEST(MenuKeys, TheStartButtonStartsTheFirstMapAtOnceWhenSetTo)
{
    for (bool immediately : {true, false}) {
        SCOPED_TRACE(immediately);
        E2EHarness run;
        run.setWindowSize(480, 320);
        menurun::skipFirstStart(run);
        // The player's copy of the desktop's menu settings, with the switch set.
        std::string settings = testsupport::readFile(run.dataRoot() + "/xq_persistence/linux/menu.xml");
        const std::string off = "start_immediately=\"0\"";
        ASSERT_NE(settings.find(off), std::string::npos) << settings;
        settings.replace(settings.find(off), off.size(),
                         immediately ? "start_immediately=\"1\"" : off);
        testsupport::writeFile(run.userRoot() + "/xq_persistence/linux/menu.xml", settings);

        int stateType = -1, page = -1;
        const MapPack* pack = nullptr;
        MapPack* firstPack = nullptr;
        int mapEntry = -9;
        bool levelLoaded = false;
        std::string mapFile, firstMapFile;
        run.keyTap(menurun::kMenuUpMs, SDL_SCANCODE_RETURN, 3 * kStep);
        run.at(menurun::kMenuUpMs + 20 * kStep, [&] {
            Game* game = Game::instance();
            stateType = game->currentState() ? game->currentState()->type : -1;
            if (const Menu* menu = menurun::shownMenu())
                page = menu->pageId();
            pack = game->play.pack();
            mapEntry = game->play.mapEntry();
            firstPack = game->progress->mapPacks.packs.front().get();
            firstMapFile = firstPack->loadMaps(false).front()->levelPath();
            levelLoaded = game->currentMap() != nullptr;
            if (const MapData* data = game->currentMapData())
                mapFile = data->levelPath();
            game->quit();
        });
        EXPECT_EQ(run.run(), 0);
        if (immediately) {
            EXPECT_EQ(stateType, GameState::INGAME);
            EXPECT_EQ(pack, firstPack);
            EXPECT_EQ(mapEntry, 0);
            EXPECT_TRUE(levelLoaded);
            EXPECT_EQ(mapFile, firstMapFile);
        } else {
            EXPECT_EQ(stateType, GameState::MENU);
            EXPECT_EQ(page, MenuPage::MapPack);
        }
    }
}
