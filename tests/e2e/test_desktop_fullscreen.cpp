// Full screen at the desktop's size on a first start with a real window (SDL's
// offscreen driver stands in for a display), the game's choice without the
// desktop-resolution library, F11 and Alt+Enter on every screen, the next start
// opening as the last one ended, and a layout that follows the window's real
// size when the window system takes no switch.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Drawable.h"
#include "core/GameState.h"
#include "game/Game.h"
#include "platform/s3eExt.h"
#include "platform/s3eSurface.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "screens/MenuPage.h"
#include "support/E2EHarness.h"
#include "support/FrameSearch.h"
#include "support/MenuRun.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

namespace {

struct WindowSeen {
    bool available = false, fullscreen = false;
    int width = 0, height = 0;
};

// One short first start with a real window; what the window was at the end.
WindowSeen firstStart(E2EHarness& run, std::string& statistics)
{
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSeen seen;
    run.setWindowSize(480, 320);
    run.at(900, [&seen] {
        seen.available = s3eWindowAvailable();
        seen.fullscreen = s3eWindowIsFullscreen();
        seen.width = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
        seen.height = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    });
    run.quitAt(1000);
    EXPECT_EQ(0, run.run());
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    statistics = testsupport::readFile(run.userRoot() + "/xml/persistence/persistence.xml");
    return seen;
}

TEST(DesktopFullscreen, FirstStartWithARealWindowGoesFullScreenAtTheDesktopSize)
{
    E2EHarness run;
    std::string statistics;
    const WindowSeen seen = firstStart(run, statistics);
    ASSERT_TRUE(seen.available) << "a real window";
    EXPECT_TRUE(seen.fullscreen);
    EXPECT_EQ(seen.width, 1024) << "the surface takes the offscreen display's desktop mode";
    EXPECT_EQ(seen.height, 768);
    EXPECT_NE(statistics.find("start_in_fullscreen=\"1\""), std::string::npos) << statistics;
}

TEST(DesktopFullscreen, WithoutTheResolutionLibraryTheWindowStaysAndTheFlagIsCleared)
{
    testsupport::TempDir empty;
    E2EHarness run;
    run.setExtensionFolder(empty.path());
    std::string statistics;
    const WindowSeen seen = firstStart(run, statistics);
    ASSERT_TRUE(seen.available);
    EXPECT_FALSE(seen.fullscreen);
    EXPECT_EQ(seen.width, 480);
    EXPECT_NE(statistics.find("start_in_fullscreen=\"0\""), std::string::npos) << statistics;
    EXPECT_EQ(run.trace().find("error loading extension"), std::string::npos) << run.trace();
}

// What the window and the game's layout were at one moment.
struct Moment {
    bool fullscreen = false;
    int width = 0, height = 0;        // the surface
    int longSide = 0, shortSide = 0;  // what the game lays out for
    int state = -1;
    int page = -1;
};

Moment momentNow()
{
    Moment m;
    m.fullscreen = s3eWindowIsFullscreen();
    m.width = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
    m.height = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    if (Game* game = Game::existing()) {
        m.longSide = game->longSide();
        m.shortSide = game->shortSide();
        m.state = game->currentState() ? game->currentState()->type : -1;
        if (Menu* menu = game->currentMenu())
            m.page = menu->pageId();
    }
    return m;
}

void tapF11(E2EHarness& run, uint64_t ms)
{
    run.keyTap(ms, SDL_SCANCODE_F11);
}

// Alt held, Return pressed and let go, Alt let go.
void tapAltEnter(E2EHarness& run, uint64_t ms)
{
    run.at(ms, [] { testsupport::pushKey(SDL_SCANCODE_LALT, true, KMOD_LALT); });
    run.at(ms + 20, [] { testsupport::pushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT); });
    run.at(ms + 80, [] { testsupport::pushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT); });
    run.at(ms + 120, [] { testsupport::pushKey(SDL_SCANCODE_LALT, false); });
}

std::string statisticsOf(const E2EHarness& run)
{
    return testsupport::readFile(run.userRoot() + "/xml/persistence/persistence.xml");
}

constexpr int kWidth = 480, kHeight = 320;       // the window
constexpr int kDesktopWidth = 1024;              // the offscreen display's desktop mode

void expectWindowed(const Moment& m, const char* when)
{
    EXPECT_FALSE(m.fullscreen) << when;
    EXPECT_EQ(m.width, kWidth) << when;
    EXPECT_EQ(m.height, kHeight) << when;
    EXPECT_EQ(m.longSide, kWidth) << when << ": laid out for the window";
    EXPECT_EQ(m.shortSide, kHeight) << when;
}

void expectFullScreen(const Moment& m, const char* when)
{
    EXPECT_TRUE(m.fullscreen) << when;
    EXPECT_EQ(m.width, kDesktopWidth) << when;
    EXPECT_EQ(m.longSide, kDesktopWidth) << when << ": laid out for the desktop";
}

TEST(DesktopFullscreen, F11AndAltEnterSwitchOnEveryScreenAndTheNextStartOpensAsTheLastEnded)
{
    testsupport::ScopedEnv env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    E2EHarness run;
    menurun::skipFirstStart(run);
    run.setWindowSize(kWidth, kHeight);
    std::vector<Moment> seen;
    auto look = [&](uint64_t ms) { run.at(ms, [&] { seen.push_back(momentNow()); }); };

    // The first start goes full screen; F11 leaves it and Alt+Enter comes back,
    // on the main page (Alt+Enter confirms nothing there); in a level F11 leaves again.
    look(900);
    tapF11(run, 1000);
    look(1300);
    tapAltEnter(run, 1400);
    look(1800);
    run.at(1900, [] { E2EHarness::enterPackLevel(0, 0); });
    tapF11(run, 2500);
    look(2800);
    run.quitAt(3000);
    ASSERT_EQ(0, run.run());
    ASSERT_EQ(seen.size(), 4u);
    expectFullScreen(seen[0], "first start");
    expectWindowed(seen[1], "after F11 on the main page");
    EXPECT_EQ(seen[1].page, MenuPage::Main);
    expectFullScreen(seen[2], "after Alt+Enter");
    EXPECT_EQ(seen[2].page, MenuPage::Main) << "Alt+Enter is no confirm";
    expectWindowed(seen[3], "after F11 in a level");
    EXPECT_EQ(seen[3].state, GameState::INGAME);
    EXPECT_NE(statisticsOf(run).find("start_in_fullscreen=\"0\""), std::string::npos) << statisticsOf(run);

    // The next start stays in a window; Alt+Enter in it makes the one after full screen.
    seen.clear();
    look(900);
    tapAltEnter(run, 1000);
    look(1400);
    run.quitAt(1500);
    ASSERT_EQ(0, run.run());
    ASSERT_EQ(seen.size(), 2u);
    expectWindowed(seen[0], "second start");
    expectFullScreen(seen[1], "after Alt+Enter");
    EXPECT_NE(statisticsOf(run).find("start_in_fullscreen=\"1\""), std::string::npos) << statisticsOf(run);

    seen.clear();
    look(900);
    run.quitAt(1000);
    ASSERT_EQ(0, run.run());
    ASSERT_EQ(seen.size(), 1u);
    expectFullScreen(seen[0], "third start");
}

TEST(DesktopFullscreen, ASwitchTheWindowSystemDoesNotMakeLeavesTheLayoutAtTheWindowsSize)
{
    testsupport::ScopedEnv env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    E2EHarness run;
    menurun::skipFirstStart(run);
    run.setWindowSize(kWidth, kHeight);
    run.refuseFullscreen();   // and its event claims the desktop's size
    std::vector<Moment> seen;
    auto look = [&](uint64_t ms) { run.at(ms, [&] { seen.push_back(momentNow()); }); };
    const std::string menuArt = run.dataRoot() + "/gfx/1024/menu/";
    using framesearch::Picture;
    const std::vector<Picture> others = {
        {menuArt + "background.png"}, {menuArt + "foreground.png"}, {menuArt + "guide.png"},
        {menuArt + "options.png"},    {menuArt + "archievements.png"}, {menuArt + "introbutton.png"},
        {menuArt + "ogg.png"},        {run.dataRoot() + "/gfx/1024/world/clouds.png"}, {menuArt + "selected.png"}};
    const uint32_t startColour = framesearch::distinctColour({menuArt + "startbutton.png"}, others);
    ASSERT_NE(startColour, 0u);

    look(900);          // the start's own switch was not made
    tapF11(run, 1000);  // nor is this one
    look(1300);
    // The start button where the frame shows it, clicked there.
    bool found = false;
    run.at(1400, [&] {
        const auto spots = framesearch::findColourNow(startColour, 80, 12);
        found = !spots.empty();
        if (!found)
            return;
        const framesearch::Spot spot = spots.front();
        EXPECT_LT(spot.right, kWidth);
        EXPECT_LT(spot.bottom, kHeight);
        run.mouseDown(1401, spot.x, spot.y);
        run.mouseUp(1450, spot.x, spot.y);
    });
    look(1800);
    run.quitAt(1900);
    ASSERT_EQ(0, run.run());
    ASSERT_EQ(seen.size(), 3u);
    expectWindowed(seen[0], "a refused switch at start");
    expectWindowed(seen[1], "a refused F11");
    EXPECT_TRUE(found) << "the start button is drawn inside the window";
    EXPECT_EQ(seen[2].page, MenuPage::MapPack) << "the click where the button is drawn pressed it";
}

// A window system that takes no part in a switch: where it reports the switch
// done and does nothing, the window covers the display by itself (and leaves
// it again); where it moves and sizes nothing either, the window stays a
// window. Either way the next start is told what the player saw.
TEST(DesktopFullscreen, ASwitchNothingCarriesOutIsMadeByHandElseTheWindowStaysAndSaysSo)
{
    enum class WindowSystem { Ignores, Refuses };
    for (const WindowSystem system : {WindowSystem::Ignores, WindowSystem::Refuses}) {
        const bool ignores = system == WindowSystem::Ignores;
        SCOPED_TRACE(ignores ? "ignores the switch" : "refuses everything");
        testsupport::ScopedEnv env;
        env.set("SDL_VIDEODRIVER", "offscreen");
        E2EHarness run;
        menurun::skipFirstStart(run);   // a start that goes full screen
        run.setWindowSize(kWidth, kHeight);
        if (ignores)
            run.ignoreFullscreen();
        else
            run.refuseFullscreen();
        std::vector<Moment> seen;
        auto look = [&](uint64_t ms) { run.at(ms, [&] { seen.push_back(momentNow()); }); };
        look(900);
        tapF11(run, 1000);
        look(1300);
        tapAltEnter(run, 1400);
        look(1800);
        run.quitAt(1900);
        ASSERT_EQ(0, run.run());
        ASSERT_EQ(seen.size(), 3u);
        if (ignores) {
            expectFullScreen(seen[0], "the start's switch, made by hand");
            expectWindowed(seen[1], "after F11");
            expectFullScreen(seen[2], "after Alt+Enter");
        } else {
            expectWindowed(seen[0], "the start's switch");
            expectWindowed(seen[1], "after F11");
            expectWindowed(seen[2], "after Alt+Enter");
        }
        const char* stored = ignores ? "start_in_fullscreen=\"1\"" : "start_in_fullscreen=\"0\"";
        EXPECT_NE(statisticsOf(run).find(stored), std::string::npos) << statisticsOf(run);

        // The next start opens as this one was seen to end.
        seen.clear();
        look(900);
        run.quitAt(1000);
        ASSERT_EQ(0, run.run());
        ASSERT_EQ(seen.size(), 1u);
        if (ignores)
            expectFullScreen(seen[0], "the next start");
        else
            expectWindowed(seen[0], "the next start");
    }
}

} // namespace

namespace {

// A window of this start, not the whole display.
void windowedStart(const E2EHarness& run)
{
    testsupport::writeFile(run.userRoot() + "/xml/persistence/persistence.xml",
                           "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" "
                           "start_in_fullscreen=\"0\" persistence_version=\"1\" /></QuorblePersistence>\n");
}

} // namespace

// Leaving full screen gives back the window as the player had sized it, by
// F11 and by the options page's switch.
TEST(DesktopFullscreen, LeavingFullScreenGivesBackTheWindowsEarlierSize)
{
    enum class Way { F11, OptionsSwitch };
    for (const Way way : {Way::F11, Way::OptionsSwitch}) {
        SCOPED_TRACE(way == Way::F11 ? "F11" : "the options page's switch");
        testsupport::ScopedEnv env;
        env.set("SDL_VIDEODRIVER", "offscreen");
        E2EHarness run;
        windowedStart(run);
        run.setWindowSize(kWidth, kHeight);
        std::vector<Moment> seen;
        auto look = [&](uint64_t ms) { run.at(ms, [&] { seen.push_back(momentNow()); }); };
        auto toggle = [&](uint64_t ms) {
            if (way == Way::F11)
                tapF11(run, ms);
            else
                run.at(ms, [] {
                    Menu* menu = menurun::shownMenu();
                    ASSERT_TRUE(menu && menu->pageId() == MenuPage::Options);
                    for (const auto& button : menu->page()->buttons)
                        if (button->texture == Drawable::loadImage("screenmode", "menu"))
                            button->press();
                });
        };
        run.at(menurun::kMenuUpMs, [] { menurun::openPage(MenuPage::Options); });
        run.resize(800, 640, 500);   // the player drags the window's corner
        look(1000);
        toggle(1100);
        look(1500);
        toggle(1600);
        look(2000);
        run.quitAt(2100);
        ASSERT_EQ(0, run.run());
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_FALSE(seen[0].fullscreen);
        EXPECT_EQ(seen[0].width, 640);
        EXPECT_EQ(seen[0].height, 500);
        expectFullScreen(seen[1], "after the first switch");
        EXPECT_FALSE(seen[2].fullscreen);
        EXPECT_EQ(seen[2].width, 640) << "the width the player gave the window";
        EXPECT_EQ(seen[2].height, 500);
        EXPECT_EQ(seen[2].longSide, 640) << "laid out for the window";
    }
}
