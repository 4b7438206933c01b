// A player's way through the menu into a level, driven only through SDL events:
// with the keys, with mouse clicks where the buttons are seen in the frame, and
// dragging and flinging the map page.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/UIBox.h"
#include "game/Game.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "screens/MenuState.h"
#include "support/E2EHarness.h"
#include "support/FrameSearch.h"
#include "support/MenuRun.h"

using namespace menurun;

namespace {

// What the run went through: the menu pages in the order shown, and the level started.
struct Journey {
    std::vector<int32_t> pages;
    bool exitQuestion = false;
    bool levelStarted = false;
    bool firstMapOfFirstPack = false;
    uint64_t endMs = 0;

    void watch(E2EHarness& run)
    {
        run.everyYield([this](uint64_t t) {
            endMs = t;
            Game* game = Game::existing();
            if (!game || !game->currentState())
                return;
            if (game->currentState()->type == GameState::INGAME && !levelStarted) {
                levelStarted = true;
                firstMapOfFirstPack = game->progress && !game->progress->mapPacks.packs.empty()
                                      && game->play.pack() == game->progress->mapPacks.packs.front().get()
                                      && game->play.mapEntry() == 0 && game->currentMap() != nullptr;
            }
            if (Menu* menu = menurun::shownMenu()) {
                if (pages.empty() || pages.back() != menu->pageId())
                    pages.push_back(menu->pageId());
                if (auto* box = dynamic_cast<QuestionBox*>(game->currentPopup()))
                    exitQuestion = exitQuestion || box->titleText.text == "EXIT?";
            }
        });
    }
};

// Which of the patches found: the largest, the one nearest the top left corner,
// or the lowest in the right or left half of the screen.
// LowestOfLeftmost: the lowest of the patches furthest left; its lower edge is clicked.
enum class Pick { Largest, TopLeft, LowestRight, LowestLeft, LowestOfLeftmost };

// Clicks at the patch of the colour that pick chooses from the frame shown at
// ms; found tells whether there was one. windowWidth: the run's window width.
void clickColour(E2EHarness& run, uint64_t ms, uint32_t colour, bool& found, Pick pick = Pick::Largest,
                 int windowWidth = 960)
{
    run.at(ms, [&run, ms, colour, &found, pick, windowWidth] {
        auto spots = framesearch::findColourNow(colour, 80, 12);
        // Thin bands of the colour (the sky behind the frame's edge) are no button.
        std::erase_if(spots, [](const framesearch::Spot& s) { return s.right - s.left < 10 || s.bottom - s.top < 10; });
        found = !spots.empty();
        if (!found)
            return;
        const int middle = windowWidth / 2;
        const framesearch::Spot* chosen = pick == Pick::Largest ? &spots.front() : nullptr;
        for (const auto& s : spots) {
            if (pick == Pick::TopLeft && s.pixels * 2 < spots.front().pixels)
                continue;   // a sliver of the colour elsewhere
            const bool right = s.x > middle;
            const bool better
                = !chosen
                  || (pick == Pick::TopLeft && s.left + s.top < chosen->left + chosen->top)
                  || ((pick == Pick::LowestRight || pick == Pick::LowestLeft) && s.top > chosen->top)
                  || (pick == Pick::LowestOfLeftmost
                      && (s.left < chosen->left - 5 || (std::abs(s.left - chosen->left) <= 5 && s.top > chosen->top)));
            const bool allowed = (pick != Pick::LowestRight || right) && (pick != Pick::LowestLeft || !right);
            if (allowed && better)
                chosen = &s;
        }
        found = chosen != nullptr;
        if (!found)
            return;
        const framesearch::Spot spot = *chosen;
        // The lower edge of the picture: where a button below it could reach over it.
        const int y = pick == Pick::LowestOfLeftmost ? spot.bottom - 4 : spot.y;
        run.mouseDown(ms + 1, spot.x, y);
        run.mouseUp(ms + 50, spot.x, y);
    });
}

// A picture of the game's art, or a square of it from left when size is given.
framesearch::Picture menuArt(const E2EHarness& run, const std::string& gamePath, int left = 0, int size = 0)
{
    return framesearch::Picture{run.dataRoot() + "/" + gamePath, left, 0, size, size};
}

// What the menu's scene shows behind every page, for colours no button may share.
std::vector<framesearch::Picture> menuScene(const E2EHarness& run)
{
    const std::string environment = run.dataRoot() + "/gfx/1024/world/environment.png";
    return {menuArt(run, "gfx/1024/menu/background.png"), menuArt(run, "gfx/1024/menu/foreground.png"),
            framesearch::Picture{environment, 1, 725, 510, 299}, framesearch::Picture{environment, 513, 687, 492, 191},
            framesearch::Picture{environment, 0, 0, 116, 116}, menuArt(run, "gfx/1024/world/clouds.png"),
            menuArt(run, "gfx/1024/menu/selected.png")};
}

TEST(MenuJourney, KeysLeadIntoALevelAndBackOutToTheQuitQuestion)
{
    {
        E2EHarness run;
        skipFirstStart(run);
        Journey journey;
        journey.watch(run);
        run.keyTap(kMenuUpMs + 100, SDL_SCANCODE_RETURN);   // start: the map packs
        run.keyTap(kMenuUpMs + 300, SDL_SCANCODE_RETURN);   // the first pack: its maps
        run.keyTap(kMenuUpMs + 500, SDL_SCANCODE_RETURN);   // the first map
        run.quitAt(kMenuUpMs + 900);
        EXPECT_EQ(0, run.run());
        EXPECT_EQ(journey.pages, (std::vector<int32_t>{MenuPage::Main, MenuPage::MapPack, MenuPage::MapSelect}));
        EXPECT_TRUE(journey.levelStarted);
        EXPECT_TRUE(journey.firstMapOfFirstPack);
    }
    {
        E2EHarness run;
        skipFirstStart(run);
        Journey journey;
        journey.watch(run);
        run.keyTap(kMenuUpMs + 100, SDL_SCANCODE_RETURN);
        run.keyTap(kMenuUpMs + 300, SDL_SCANCODE_RETURN);
        run.keyTap(kMenuUpMs + 500, SDL_SCANCODE_ESCAPE);   // maps -> packs
        run.keyTap(kMenuUpMs + 700, SDL_SCANCODE_ESCAPE);   // packs -> main
        run.keyTap(kMenuUpMs + 900, SDL_SCANCODE_ESCAPE);   // main -> "EXIT?"
        run.keyTap(kMenuUpMs + 1100, SDL_SCANCODE_RETURN);  // yes
        const uint64_t giveUp = kMenuUpMs + 3000;
        run.quitAt(giveUp);
        EXPECT_EQ(0, run.run()) << "yes ends the program with exit code 0";
        EXPECT_EQ(journey.pages, (std::vector<int32_t>{MenuPage::Main, MenuPage::MapPack, MenuPage::MapSelect,
                                                        MenuPage::MapPack, MenuPage::Main}));
        EXPECT_TRUE(journey.exitQuestion);
        EXPECT_FALSE(journey.levelStarted);
        EXPECT_LT(journey.endMs, kMenuUpMs + 1300) << "the game ended on yes, not at the test's own quit";
    }
}

// A player with only a mouse leaves through the main page's quit button: it
// asks the quit question; yes ends the game, no leaves the main page as it was.
TEST(MenuJourney, TheQuitButtonAsksAndYesEndsTheGame)
{
    for (const bool yes : {true, false}) {
        const std::string answer = yes ? "yes" : "no";
        E2EHarness run;
        skipFirstStart(run);
        Journey journey;
        journey.watch(run);
        // Each button by its own main colour, the largest patch of it: the quit
        // button's raspberry is its own; while the question is up, its answer
        // buttons are the largest patches of their green and red (the start
        // button lies under the box, the intro button is smaller).
        auto colourOf = [&run](const std::string& name) {
            return framesearch::mainColour(run.dataRoot() + "/gfx/1024/menu/" + name + ".png");
        };
        const uint32_t quitColour = colourOf("quit");
        const uint32_t answerColour = colourOf(answer);
        ASSERT_NE(quitColour, 0u);
        ASSERT_NE(answerColour, 0u) << answer;

        bool foundQuit = false, foundAnswer = false, askedOnce = false, boxAfterNo = true;
        int32_t pageAfterNo = -1;
        uint64_t t = kMenuUpMs + 100;
        clickColour(run, t, quitColour, foundQuit);
        run.at(t += 300, [&] {
            auto* box = dynamic_cast<QuestionBox*>(Game::instance()->currentPopup());
            askedOnce = box && box->titleText.text == "EXIT?";
        });
        clickColour(run, t += 100, answerColour, foundAnswer);
        run.at(t += 400, [&] {
            boxAfterNo = Game::instance()->currentPopup() != nullptr;
            if (Menu* menu = menurun::shownMenu())
                pageAfterNo = menu->pageId();
        });
        const uint64_t testEnd = t + 1000;
        run.quitAt(testEnd);
        EXPECT_EQ(0, run.run()) << answer;

        EXPECT_TRUE(foundQuit && foundAnswer) << answer << ": " << foundQuit << foundAnswer;
        EXPECT_TRUE(askedOnce) << answer << ": the click opened the quit question";
        EXPECT_TRUE(journey.exitQuestion) << answer;
        EXPECT_EQ(journey.pages, std::vector<int32_t>{MenuPage::Main}) << answer;
        if (yes) {
            EXPECT_LT(journey.endMs, testEnd - 1000) << "the game ended on yes, not at the test's own quit";
        } else {
            EXPECT_GE(journey.endMs, testEnd) << "no: the game goes on";
            EXPECT_FALSE(boxAfterNo) << "no closes the question";
            EXPECT_EQ(pageAfterNo, MenuPage::Main);
        }
    }
}

TEST(MenuJourney, ClicksWhereTheButtonsAreSeenLeadIntoALevelAndSaveAnOption)
{
    E2EHarness run;
    skipFirstStart(run);
    Journey journey;
    journey.watch(run);
    // Each button is looked for by a colour of its own picture that nothing
    // else on its page (nor the scene behind it) shows.
    using framesearch::Picture;
    auto art = [&run](const std::string& gamePath, int left = 0, int width = 0) {
        return menuArt(run, gamePath, left, width);
    };
    const std::vector<Picture> scene = menuScene(run);
    auto distinct = [&scene](const Picture& target, std::vector<Picture> others) {
        others.insert(others.end(), scene.begin(), scene.end());
        return framesearch::distinctColour(target, others);
    };
    const std::vector<Picture> mainPage = {art("gfx/1024/menu/startbutton.png"), art("gfx/1024/menu/guide.png"),
                                           art("gfx/1024/menu/options.png"), art("gfx/1024/menu/archievements.png"),
                                           art("gfx/1024/menu/introbutton.png"), art("gfx/1024/menu/ogg.png"),
                                           art("gfx/1024/menu/quit.png")};
    const Picture effects = art("gfx/1024/menu/optionbuttons.png", 256, 64);
    auto without = [](std::vector<Picture> list, size_t index) {
        list.erase(list.begin() + static_cast<long>(index));
        return list;
    };
    const uint32_t optionsColour = distinct(mainPage[2], without(mainPage, 2));
    // The two sound toggles and the back button share their colours: the effects
    // toggle is the lower one on the right, the back button the lower one on the left.
    const uint32_t effectsColour = framesearch::mainColour(effects.path, effects.left, 0, 64, 64);
    const uint32_t backColour = effectsColour;
    const uint32_t startColour = distinct(mainPage[0], without(mainPage, 0));
    const uint32_t packColour = distinct(art("xml/maps/korvane1/1024/mappack.png"), {art("gfx/1024/menu/back.png")});
    // Unlocked squares are blue, like the sky: the square's own main blue is
    // deeper than any sky, so the first square is the top left patch of it.
    const uint32_t squareColour = framesearch::mainColour(run.dataRoot() + "/gfx/1024/menu/square.png");
    const uint32_t colours[] = {optionsColour, effectsColour, backColour, startColour, packColour, squareColour};
    for (size_t i = 0; i < std::size(colours); ++i)
        ASSERT_NE(colours[i], 0u) << "every button has a colour of its own: " << i;

    bool foundOptions = false, foundEffects = false, foundBack = false;
    bool foundStart = false, foundPack = false, foundSquare = false;
    std::string optionsFile;
    uint64_t t = kMenuUpMs + 100;
    clickColour(run, t, optionsColour, foundOptions);
    clickColour(run, t += 300, effectsColour, foundEffects, Pick::LowestRight);
    run.at(t += 200, [&] {
        std::ifstream in(run.userRoot() + "/xml/persistence/config.xml");
        std::stringstream text;
        text << in.rdbuf();
        optionsFile = text.str();
    });
    clickColour(run, t += 100, backColour, foundBack, Pick::LowestLeft);
    clickColour(run, t += 300, startColour, foundStart);
    clickColour(run, t += 300, packColour, foundPack);
    clickColour(run, t += 300, squareColour, foundSquare, Pick::TopLeft);
    run.quitAt(t += 400);
    EXPECT_EQ(0, run.run());

    EXPECT_TRUE(foundOptions && foundEffects && foundBack && foundStart && foundPack && foundSquare)
        << foundOptions << foundEffects << foundBack << foundStart << foundPack << foundSquare;
    EXPECT_NE(optionsFile.find("sfx_muted=\"1\""), std::string::npos) << optionsFile;
    EXPECT_EQ(journey.pages, (std::vector<int32_t>{MenuPage::Main, MenuPage::Options, MenuPage::Main,
                                                    MenuPage::MapPack, MenuPage::MapSelect}));
    EXPECT_TRUE(journey.levelStarted);
    EXPECT_TRUE(journey.firstMapOfFirstPack) << "the top left square is the first map";
}

// On a wide full-HD window the back buttons no longer reach over the page:
// clicks where the game-pad option and map 2 are seen reach them.
TEST(MenuJourney, ClicksOnAWideWindowReachTheGamePadOptionAndTheSecondMap)
{
    const int width = 1920, height = 1080;
    E2EHarness run;
    run.setWindowSize(width, height);
    skipFirstStart(run);
    Journey journey;
    journey.watch(run);
    using framesearch::Picture;
    auto art = [&run](const std::string& gamePath, int left = 0, int size = 0) {
        return menuArt(run, gamePath, left, size);
    };
    const std::string options = "gfx/1024/menu/optionbuttons.png";
    std::vector<Picture> scene = menuScene(run);
    scene.push_back(art("gfx/1024/menu/back.png"));
    auto with = [&scene](std::vector<Picture> others) {
        others.insert(others.end(), scene.begin(), scene.end());
        return others;
    };
    const uint32_t optionsColour = framesearch::distinctColour(
        art("gfx/1024/menu/options.png"),
        with({art("gfx/1024/menu/startbutton.png"), art("gfx/1024/menu/guide.png"), art("gfx/1024/menu/archievements.png"),
              art("gfx/1024/menu/introbutton.png"), art("gfx/1024/menu/ogg.png"), art("gfx/1024/menu/quit.png")}));
    // The input method buttons share their blue; the game pad's is the lower one on the left.
    const uint32_t padColour = framesearch::mainColour(run.dataRoot() + "/" + options, 512, 0, 64, 64);
    const uint32_t backColour = framesearch::mainColour(run.dataRoot() + "/gfx/1024/menu/back.png");
    const uint32_t startColour = framesearch::distinctColour(art("gfx/1024/menu/startbutton.png"),
                                                             with({art("gfx/1024/menu/options.png")}));
    const uint32_t packColour =
        framesearch::distinctColour(art("xml/maps/korvane1/1024/mappack.png"), {art("gfx/1024/menu/back.png")});
    // A new player's first two maps are open: map 2 is the lower square of the first column.
    const uint32_t squareColour = framesearch::mainColour(run.dataRoot() + "/gfx/1024/menu/square.png");
    for (uint32_t c : {optionsColour, padColour, backColour, startColour, packColour, squareColour})
        ASSERT_NE(c, 0u);

    bool foundOptions = false, foundPad = false, foundBack = false, foundStart = false, foundPack = false,
         foundMap = false;
    int32_t methodAfterPad = -1;
    bool secondMapReached = false;
    uint64_t t = kMenuUpMs + 100;
    clickColour(run, t, optionsColour, foundOptions, Pick::Largest, width);
    clickColour(run, t += 300, padColour, foundPad, Pick::LowestLeft, width);
    run.at(t += 250, [&] { methodAfterPad = Game::instance()->inputManager().method; });
    clickColour(run, t += 50, backColour, foundBack, Pick::LowestLeft, width);
    clickColour(run, t += 300, startColour, foundStart, Pick::Largest, width);
    clickColour(run, t += 300, packColour, foundPack, Pick::Largest, width);
    clickColour(run, t += 400, squareColour, foundMap, Pick::LowestOfLeftmost, width);
    run.at(t += 400, [&] {
        const Game* game = Game::instance();
        secondMapReached = game->currentState() && game->currentState()->type == GameState::INGAME && game->play.mapEntry() == 1;
    });
    run.quitAt(t += 100);
    EXPECT_EQ(0, run.run());

    EXPECT_TRUE(foundOptions && foundPad && foundBack && foundStart && foundPack && foundMap)
        << foundOptions << foundPad << foundBack << foundStart << foundPack << foundMap;
    EXPECT_EQ(methodAfterPad, InputMethodGamePad) << "the click chose the game pad";
    EXPECT_TRUE(secondMapReached) << "the click on map 2's lower edge started it, not the back button";
    EXPECT_EQ(journey.pages, (std::vector<int32_t>{MenuPage::Main, MenuPage::Options, MenuPage::Main,
                                                    MenuPage::MapPack, MenuPage::MapSelect}));
}

TEST(MenuJourney, DragAndFlingScrollTheMapPage)
{
    E2EHarness run;
    skipFirstStart(run);
    const uint32_t squareColour = framesearch::mainColour(run.dataRoot() + "/gfx/1024/menu/square_locked.png");
    run.at(kMenuUpMs, [] {
        Game* game = Game::instance();
        openMapSelect(*menurun::shownMenu(), game->progress->mapPacks.packs.front().get());
    });
    // The leftmost locked square's left edge, as seen in the frame, and the
    // page's scroll offset, at a few moments.
    std::vector<int> edges;
    std::vector<double> offsets;
    auto look = [&](uint64_t ms) {
        run.at(ms, [&] {
            int left = 100000;
            for (const auto& spot : framesearch::findColourNow(squareColour, 150))
                left = std::min(left, spot.left);
            edges.push_back(left);
            Menu* menu = menurun::shownMenu();
            offsets.push_back(menu ? menu->pageScroll().offset : 0.0);
        });
    };
    const uint64_t t = kMenuUpMs + 1500;   // the page has settled
    look(t);
    // A slow drag of 200 pixels to the left, held still for a while before letting go.
    run.mouseDown(t + 10, 700, 300);
    for (int i = 1; i <= 10; ++i)
        run.mouseMove(t + 10 + 33 * i, 700 - 20 * i, 300);
    look(t + 500);
    run.mouseUp(t + 600, 500, 300);
    // A quick fling to the left: 150 pixels in three ticks, released while moving.
    const uint64_t f = t + 1000;
    look(f);
    run.mouseDown(f + 10, 700, 300);
    for (int i = 1; i <= 3; ++i)
        run.mouseMove(f + 10 + 33 * i, 700 - 50 * i, 300);
    run.mouseUp(f + 10 + 33 * 3 + 5, 550, 300);
    look(f + 200);
    look(f + 600);
    run.quitAt(f + 800);
    EXPECT_EQ(0, run.run());

    ASSERT_EQ(edges.size(), 5u);
    EXPECT_NEAR(offsets[1] - offsets[0], -100.0, 1.0) << "the page follows the drag (200 px = 100 units)";
    EXPECT_NEAR(edges[1] - edges[0], -200, 8) << "and so do the squares on screen";
    EXPECT_LT(offsets[3], offsets[2] - 75.0) << "the fling carries the page past the drag";
    EXPECT_LT(offsets[4], offsets[3]) << "and it keeps going after the release";
}

} // namespace
