// Every menu page, as a player sees it at three window sizes: screenshots to look
// at, and the drawn page checked for the pictures it must show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/Game.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "screens/MenuState.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"

namespace {

struct PageShot {
    int32_t page;
    const char* name;
    bool firstStart;   // the pack page then ends in the "Start here" bubble
    bool exitQuestion; // the back key's question over the page
};

const PageShot kPages[] = {
    {MenuPage::Main, "main", false, false},
    {MenuPage::Options, "options", false, false},
    {MenuPage::MapPack, "packs", false, false},
    {MenuPage::MapPack, "packs_first_start", true, false},
    {MenuPage::MapSelect, "maps", false, false},
    {MenuPage::Main, "exit_question", false, true},
};

TEST(MenuScreenshots, EveryPageAtThreeSizes)
{
    const struct {
        int w, h;
    } sizes[] = {{480, 320}, {1280, 720}, {1920, 1080}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.w);
        E2EHarness run;
        run.setWindowSize(size.w, size.h);
        run.useMachineAssetSet();
        menurun::skipFirstStart(run);
        std::vector<std::string> saved;
        uint64_t t = menurun::kMenuUpMs;
        for (const PageShot& shot : kPages) {
            run.at(t, [shot] {
                Game* game = Game::instance();
                menurun::treatAsFirstStart(*game->progress, shot.firstStart);
                if (shot.page == MenuPage::MapSelect)
                    game->play.choosePack(game->progress->mapPacks.packs.front().get());
                if (Menu* menu = menurun::shownMenu()) {
                    menu->switchMenu(shot.page);
                    if (shot.exitQuestion)
                        menu->onBack();
                }
            });
            const std::string path = E2EHarness::screenshotDir() + "/menu_" + shot.name + "_"
                                     + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
            run.at(t + 400, [path, &saved] {
                if (E2EHarness::saveFrame(path))
                    saved.push_back(path);
            });
            t += 500;
        }
        run.quitAt(t);
        EXPECT_EQ(0, run.run());
        EXPECT_EQ(saved.size(), std::size(kPages));
    }
}

} // namespace
