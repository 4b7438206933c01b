// The options page as a player uses it, with mouse clicks: the check mark sits on
// the input method in force, from the options file at start and after every
// choice; a choice is in the options file at once, not only when the game ends;
// the sound toggles show the muted state and flip it into the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/InputManager.h"
#include "core/Settings.h"
#include "game/Game.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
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
    if (!menu || menu->pageId != MenuPage::Options)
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
