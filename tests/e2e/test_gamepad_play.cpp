// A player with a game pad: through the menu pages to the first level and through
// it, pad only, read by the real pad library from an SDL virtual pad; and the game
// without its extension libraries.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "core/GameState.h"
#include "game/Game.h"
#include "level/Map.h"
#include "progress/MapData.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/VirtualPad.h"
#include "support/platform_env.h"

namespace {

// The pad's buttons pressed and released on the virtual clock.
class PadPlayer {
public:
    explicit PadPlayer(E2EHarness& run) : run_(run)
    {
        run_.at(1, [this] { pad_ = std::make_unique<VirtualPad>(); });
    }
    ~PadPlayer() { pad_.reset(); }

    void press(uint64_t ms, SDL_GameControllerButton b, uint64_t holdMs = 99)
    {
        run_.at(ms, [this, b] { if (pad_) pad_->button(b, true); });
        run_.at(ms + holdMs, [this, b] { if (pad_) pad_->button(b, false); });
    }
    // The pad goes before the platform does: once the game is gone.
    void unplugAtEnd()
    {
        run_.everyYield([this](uint64_t) {
            gameSeen_ = gameSeen_ || Game::existing();
            if (gameSeen_ && !Game::existing())
                pad_.reset();
        });
    }

private:
    E2EHarness& run_;
    std::unique_ptr<VirtualPad> pad_;
    bool gameSeen_ = false;
};

int32_t menuPage()
{
    Menu* menu = menurun::shownMenu();
    return menu ? menu->pageId() : -1;
}

TEST(PadPlay, MenuPagesToTheFirstLevelAndThroughItWithThePadOnly)
{
    E2EHarness run;
    run.setWindowSize(480, 320);
    menurun::skipFirstStart(run);
    PadPlayer player(run);

    std::vector<int32_t> pages;
    auto notePage = [&pages] { pages.push_back(menuPage()); };
    // A on the main page's start button, on the first pack, on the first map.
    run.at(menurun::kMenuUpMs, notePage);
    player.press(700, SDL_CONTROLLER_BUTTON_A);
    run.at(1300, notePage);
    player.press(1400, SDL_CONTROLLER_BUTTON_A);
    run.at(2000, notePage);
    const std::string mapsShot = E2EHarness::screenshotDir() + "/pad_map_select.png";
    run.at(2000, [&mapsShot] { E2EHarness::saveFrame(mapsShot); });
    player.press(2100, SDL_CONTROLLER_BUTTON_A);
    // A again: the level's information gives way to play.
    player.press(3000, SDL_CONTROLLER_BUTTON_A);
    const std::string infoShot = E2EHarness::screenshotDir() + "/pad_level_info.png";
    run.at(2900, [&infoShot] { E2EHarness::saveFrame(infoShot); });

    // The d-pad steers once the pad check has found the pad (within five seconds).
    const uint64_t walkFrom = 5400;
    bool levelStarted = false, ended = false;
    int32_t score = -1;
    std::string startedLevel;
    double furthestX = -1e9, startX = 1e9;
    player.press(walkFrom, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 400 * 33);
    const std::string levelShot = E2EHarness::screenshotDir() + "/pad_level_walking.png";
    bool levelShotSaved = false;
    run.everyYield([&](uint64_t t) {
        Game* game = Game::existing();
        Map* map = game ? game->currentMap() : nullptr;
        if (!map || ended)
            return;
        if (!levelStarted) {
            levelStarted = true;
            startedLevel = game->currentMapData() ? game->currentMapData()->file : "";
        }
        for (const auto& creature : map->creatures) {
            startX = std::min(startX, creature->position.x);
            furthestX = std::max(furthestX, creature->position.x);
        }
        if (!levelShotSaved && t > walkFrom + 1500)
            levelShotSaved = E2EHarness::saveFrame(levelShot);
        if (map->creatures.empty() && !map->levelEndPending) {
            ended = true;
            score = map->score();
            game->quit();
        }
    });
    player.unplugAtEnd();
    run.quitAt(walkFrom + 420 * 33);
    EXPECT_EQ(0, run.run());

    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], MenuPage::Main);
    EXPECT_EQ(pages[1], MenuPage::MapPack) << "A pressed the start button, and only it";
    EXPECT_EQ(pages[2], MenuPage::MapSelect) << "A chose the first pack";
    EXPECT_TRUE(levelStarted) << "A chose the first map";
    EXPECT_EQ(startedLevel, "map01.xml");
    EXPECT_GT(furthestX, startX + 100) << "the d-pad walked the crowd";
    EXPECT_TRUE(ended) << "the crowd reached the goal";
    EXPECT_GT(score, 0);
    EXPECT_EQ(run.trace().find("error loading extension"), std::string::npos) << run.trace();
}

TEST(PadPlay, WithoutTheLibrariesThereIsNoPadAndNoMessage)
{
    testsupport::TempDir empty;
    E2EHarness run;
    run.setWindowSize(480, 320);
    run.setExtensionFolder(empty.path());
    menurun::skipFirstStart(run);
    PadPlayer player(run);
    std::vector<int32_t> pages;
    player.press(700, SDL_CONTROLLER_BUTTON_A);
    run.at(1300, [&pages] { pages.push_back(menuPage()); });
    player.press(5400, SDL_CONTROLLER_BUTTON_A);
    run.at(6000, [&pages] { pages.push_back(menuPage()); });
    player.unplugAtEnd();
    run.quitAt(6100);
    EXPECT_EQ(0, run.run());
    EXPECT_EQ(pages, (std::vector<int32_t>{MenuPage::Main, MenuPage::Main})) << "the pad reads nothing";
    EXPECT_EQ(run.trace().find("error loading extension"), std::string::npos) << run.trace();
}

} // namespace
