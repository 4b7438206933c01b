// The options page as a player uses it, with mouse clicks: the check mark sits on
// the input method in force, from the options file at start and after every
// choice; a choice is in the options file at once, not only when the game ends;
// the sound toggles show the muted state and flip it into the file; the switch
// between full screen and the window switches and is kept for the next start.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Drawable.h"
#include "core/LayoutProbe.h"
#include "core/InputManager.h"
#include "core/storage/Settings.h"
#include "game/Game.h"
#include "platform/s3eExt.h"
#include "platform/s3eSurface.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

namespace {

using testsupport::pushMouse;

// The method buttons' places on the 480 x 320 page (this platform's menu settings
// leave the accelerometer out), and the toggles' (music, then effects).
struct Place {
    int32_t method;
    int x, y;
};
const Place kMethods[] = {
    {InputMethodAccelerometer, 140, 30}, {InputMethodTouch, 70, 80}, {InputMethodFinger, 140, 135},
    {InputMethodGamePad, 70, 180},       {InputMethodKeyboard, 210, 80},
};
const Place kMusic{-1, 350, 100};
const Place kEffects{-1, 350, 175};

std::string optionsFile(int32_t method, bool musicMuted, bool effectsMuted)
{
    return "<?xml version=\"1.0\" ?>\n<QuorbleConfig>\n    <General input_method=\"" + std::to_string(method)
           + "\" vibration_enabled=\"1\" />\n    <Sound sfx_muted=\"" + std::to_string(effectsMuted ? 1 : 0)
           + "\" bgm_muted=\"" + std::to_string(musicMuted ? 1 : 0) + "\" bgm_volume=\"100\" />\n</QuorbleConfig>\n";
}

// What the page shows: the method of each checked button, and the toggles' frames.
struct PageShown {
    std::vector<int32_t> checked;
    double musicFrame = -1, effectsFrame = -1;
};

PageShown pageShown()
{
    PageShown shown;
    Menu* menu = menurun::shownMenu();
    if (!menu || menu->pageId() != MenuPage::Options)
        return shown;
    for (const auto& item : menu->page()->buttons) {
        if (const auto* option = dynamic_cast<const OptionsButton*>(item.get())) {
            for (const Place& place : kMethods)
                if (option->checked && option->position.x == place.x && option->position.y == place.y)
                    shown.checked.push_back(place.method);
        } else if (shown.musicFrame < 0) {
            shown.musicFrame = item->frame;
        } else {
            shown.effectsFrame = item->frame;
        }
    }
    return shown;
}

// Pixels of the check mark's green in the 64 x 64 square at a place on the frame.
int checkGreenPixels(const Place& place)
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!E2EHarness::grabFrame(pixels, w, h))
        return -1;
    const auto near = [](uint32_t value, int want) { return std::abs(static_cast<int>(value & 0xFF) - want) <= 12; };
    int count = 0;
    for (int y = place.y; y < place.y + 64 && y < h; ++y)
        for (int x = place.x; x < place.x + 64 && x < w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
            count += near(p, 67) && near(p >> 8, 194) && near(p >> 16, 90);
        }
    return count;
}

// A player who has started the game before, in a 480 x 320 window (the game
// would otherwise take the whole screen).
void windowedReturningPlayer(E2EHarness& run)
{
    run.setWindowSize(480, 320);
    testsupport::writeFile(run.userRoot() + "/xml/persistence/persistence.xml",
                           "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" "
                           "start_in_fullscreen=\"0\" persistence_version=\"1\" /></QuorblePersistence>\n");
}

} // namespace

TEST(OptionsPage, TheCheckMarkFollowsTheChoiceAndEveryChoiceIsSavedAtOnce)
{
    const struct {
        const char* name;
        bool musicMuted, effectsMuted;
        size_t first, second;     // indexes into kMethods, clicked in turn
    } cases[] = {
        {"game pad, then keyboard", false, false, 3, 4},
        {"touch, then finger, music muted", true, false, 1, 2},
        {"finger, then game pad, effects muted", false, true, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        E2EHarness run;
        windowedReturningPlayer(run);
        testsupport::writeFile(run.userRoot() + "/" + Settings::kFileName,
                               optionsFile(InputMethodKeyboard, c.musicMuted, c.effectsMuted));
        struct Seen {
            PageShown page;
            std::string file;
            int marks[std::size(kMethods)] = {};   // check-mark pixels in each method's square
        };
        Seen seen[3];
        const size_t checkedIndex[3] = {4, c.first, c.second};   // the keyboard is in force at start
        uint64_t t = menurun::kMenuUpMs;
        run.at(t, [] { menurun::openPage(MenuPage::Options); });
        for (int step = 0; step < 3; ++step) {
            if (step > 0) {
                const Place& target = kMethods[step == 1 ? c.first : c.second];
                run.mouseDown(t + 100, target.x + 32, target.y + 32);
                run.mouseUp(t + 200, target.x + 32, target.y + 32);
            }
            t += 400;
            run.at(t, [&, step] {
                seen[step].page = pageShown();
                seen[step].file = testsupport::readFile(run.userRoot() + "/" + Settings::kFileName);
                for (size_t i = 0; i < std::size(kMethods); ++i)
                    seen[step].marks[i] = checkGreenPixels(kMethods[i]);
                E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/options_check_" + std::to_string(c.first)
                                      + std::to_string(c.second) + "_" + std::to_string(step) + ".png");
            });
        }
        run.at(t + 100, [] { Game::instance()->quit(); });
        EXPECT_EQ(run.run(), 0);

        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(step);
            const int32_t method = kMethods[checkedIndex[step]].method;
            EXPECT_EQ(seen[step].page.checked, std::vector<int32_t>{method});
            // The mark is seen on the method's square (about 170 pixels of its green) and on no other.
            for (size_t i = 0; i < std::size(kMethods); ++i) {
                if (i == checkedIndex[step]) {
                    EXPECT_GT(seen[step].marks[i], 100) << "square " << i;
                } else {
                    EXPECT_LT(seen[step].marks[i], 20) << "square " << i;
                }
            }
            EXPECT_EQ(seen[step].page.musicFrame, c.musicMuted ? 1.0 : 0.0);
            EXPECT_EQ(seen[step].page.effectsFrame, c.effectsMuted ? 1.0 : 0.0);
            if (step > 0) {
                EXPECT_EQ(seen[step].file, optionsFile(method, c.musicMuted, c.effectsMuted))
                    << "the choice is in the file while the game still runs";
            }
        }
    }
}

// A toggle shows the muted state and a click flips it, into the file at once.
TEST(OptionsPage, SoundTogglesShowTheirStateAndFlipIntoTheFile)
{
    const struct {
        const char* name;
        bool musicMuted, effectsMuted;
        bool clickMusic;
    } cases[] = {
        {"music muted, unmuted", true, false, true},
        {"effects on, muted", false, false, false},
        {"effects muted, unmuted", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        E2EHarness run;
        windowedReturningPlayer(run);
        testsupport::writeFile(run.userRoot() + "/" + Settings::kFileName,
                               optionsFile(InputMethodKeyboard, c.musicMuted, c.effectsMuted));
        PageShown before, after;
        std::string savedBeforeExit;
        run.at(menurun::kMenuUpMs, [] { menurun::openPage(MenuPage::Options); });
        run.at(menurun::kMenuUpMs + 300, [&] { before = pageShown(); });
        const Place& target = c.clickMusic ? kMusic : kEffects;
        run.mouseDown(menurun::kMenuUpMs + 400, target.x + 32, target.y + 32);
        run.mouseUp(menurun::kMenuUpMs + 500, target.x + 32, target.y + 32);
        run.at(menurun::kMenuUpMs + 800, [&] {
            after = pageShown();
            savedBeforeExit = testsupport::readFile(run.userRoot() + "/" + Settings::kFileName);
            Game::instance()->quit();
        });
        EXPECT_EQ(run.run(), 0);
        const bool music = c.clickMusic ? !c.musicMuted : c.musicMuted;
        const bool effects = c.clickMusic ? c.effectsMuted : !c.effectsMuted;
        EXPECT_EQ(before.musicFrame, c.musicMuted ? 1.0 : 0.0);
        EXPECT_EQ(before.effectsFrame, c.effectsMuted ? 1.0 : 0.0);
        EXPECT_EQ(after.musicFrame, music ? 1.0 : 0.0);
        EXPECT_EQ(after.effectsFrame, effects ? 1.0 : 0.0);
        EXPECT_EQ(after.checked, std::vector<int32_t>{InputMethodKeyboard});
        EXPECT_EQ(savedBeforeExit, optionsFile(InputMethodKeyboard, music, effects));
    }
}

namespace {

// The options page's switch between full screen and the window, as drawn in
// the frame: its hit area in window pixels, and the frame its picture shows.
struct ScreenModeSeen {
    bool shown = false;
    LayoutProbe::Box area;
    double frame = -1;
};

// Installs a probe on the running game for the next frame; read with screenModeSeen.
class ControlProbe {
public:
    void install()
    {
        probe_.clear();
        if (Game* game = Game::existing())
            game->reportLayoutTo(&probe_);
    }
    ScreenModeSeen seen() const
    {
        ScreenModeSeen s;
        const gfx::Texture* picture = Drawable::loadImage("screenmode", "menu");
        for (const LayoutProbe::Control& c : probe_.buttons)
            if (c.button && c.button->texture == picture) {
                s.shown = true;
                s.area = c.hitArea;
                s.frame = c.button->frame;
            }
        return s;
    }
    ~ControlProbe()
    {
        if (Game* game = Game::existing(); game && game->layoutProbe() == &probe_)
            game->reportLayoutTo(nullptr);
    }

private:
    LayoutProbe probe_;
};

// Pixels of the switch's orange face inside a box of the frame.
int facePixels(const LayoutProbe::Box& box)
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!E2EHarness::grabFrame(pixels, w, h))
        return -1;
    const auto near = [](uint32_t value, int want) { return std::abs(static_cast<int>(value & 0xFF) - want) <= 24; };
    int count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, h); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, w); ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
            count += near(p, 0xff) && near(p >> 8, 0x9d) && near(p >> 16, 0x2e);
        }
    return count;
}

std::string statisticsFile(const E2EHarness& run)
{
    return testsupport::readFile(run.userRoot() + "/xml/persistence/persistence.xml");
}

} // namespace

// With a real window (SDL's offscreen driver stands in for a display), a click
// on the page's switch makes the window fill the screen and a second click
// gives the window back; each click is kept for the next start at once, and
// the picture shows the state the window is in.
TEST(OptionsPage, TheScreenModeSwitchTakesTheWindowToFullScreenAndBackAndIsKept)
{
    testsupport::ScopedEnv env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    E2EHarness run;
    windowedReturningPlayer(run);
    ControlProbe probe;
    struct Moment {
        ScreenModeSeen control;
        int facePixels = 0;
        bool fullscreen = false;
        int width = 0, height = 0;
        std::string statistics;
    };
    std::vector<Moment> seen;
    auto look = [&](uint64_t ms) {
        run.at(ms - 100, [&] { probe.install(); });
        run.at(ms, [&] {
            const ScreenModeSeen control = probe.seen();
            seen.push_back({control, facePixels(control.area), s3eWindowIsFullscreen(),
                            s3eSurfaceGetInt(S3E_SURFACE_WIDTH), s3eSurfaceGetInt(S3E_SURFACE_HEIGHT),
                            statisticsFile(run)});
        });
    };
    // Clicks the control where the last look saw it.
    int x = 0, y = 0;
    auto click = [&](uint64_t ms) {
        run.at(ms, [&] {
            ASSERT_FALSE(seen.empty());
            const LayoutProbe::Box& a = seen.back().control.area;
            x = (a.left + a.right) / 2;
            y = (a.top + a.bottom) / 2;
            pushMouse(x, y, true);
        });
        run.at(ms + 100, [&] { pushMouse(x, y, false); });
    };
    run.at(menurun::kMenuUpMs, [] { menurun::openPage(MenuPage::Options); });
    look(1000);
    run.at(1050, [] { E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/options_screen_mode_window.png"); });
    click(1100);
    look(1600);
    for (int ms : {1250, 1400, 1550, 1650})
        run.at(ms, [ms] { E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/options_screen_mode_full" + std::to_string(ms) + ".png"); });
    click(1700);
    look(2200);
    run.quitAt(2300);
    ASSERT_EQ(run.run(), 0);

    ASSERT_EQ(seen.size(), 3u);
    const char* when[] = {"at start", "after the first click", "after the second click"};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(when[i]);
        const LayoutProbe::Box& a = seen[i].control.area;
        EXPECT_GT(seen[i].facePixels * 20, (a.right - a.left) * (a.bottom - a.top))
            << "the switch's face is drawn, in either state";
        const bool full = i == 1;
        EXPECT_TRUE(seen[i].control.shown);
        EXPECT_EQ(seen[i].fullscreen, full);
        EXPECT_EQ(seen[i].control.frame, full ? 1.0 : 0.0);
        EXPECT_EQ(seen[i].width, full ? 1024 : 480);
        EXPECT_EQ(seen[i].height, full ? 768 : 320);
        EXPECT_NE(seen[i].statistics.find(full ? "start_in_fullscreen=\"1\"" : "start_in_fullscreen=\"0\""),
                  std::string::npos)
            << "kept at once: " << seen[i].statistics;
    }

    // The next start opens as the last click left it.
    seen.clear();
    run.at(menurun::kMenuUpMs, [] { menurun::openPage(MenuPage::Options); });
    look(1000);
    run.quitAt(1100);
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].fullscreen);
    EXPECT_EQ(seen[0].width, 480);
}

// Without a window of its own (SDL's dummy driver) there is nothing to switch
// and the page shows no switch.
TEST(OptionsPage, NoScreenModeSwitchWithoutAWindow)
{
    E2EHarness run;
    windowedReturningPlayer(run);
    ControlProbe probe;
    ScreenModeSeen seen;
    run.at(menurun::kMenuUpMs, [] { menurun::openPage(MenuPage::Options); });
    run.at(900, [&] { probe.install(); });
    run.at(1000, [&] { seen = probe.seen(); });
    run.quitAt(1100);
    ASSERT_EQ(run.run(), 0);
    EXPECT_FALSE(seen.shown);
}
