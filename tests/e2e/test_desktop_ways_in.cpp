// The ways into the pages nothing else leads to: the map-pack page ends with a
// download button (to the download page and its add button), the trophy page
// with a button to the egg page; both by keys and by mouse. And an address that
// cannot be opened is told in a banner, also when the opener says so late; the
// game never waits for the opener.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

#include "core/Button.h"
#include "core/DrawScale.h"
#include "core/LinkSettings.h"
#include "game/Game.h"
#include "platform/Font.h"
#include "platform/s3eExt.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/Menu.h"
#include "screens/MenuPage.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

namespace {

using menurun::kMenuUpMs;

SDL_Point centreOf(const Button& button)
{
    const double scale = drawscale::interfaceScale();
    const Vector2 at = button.body->getPosition();
    const Vector2 size = button.body->getSize();
    return SDL_Point{static_cast<int>((at.x + size.x / 2) * scale), static_cast<int>((at.y + size.y / 2) * scale)};
}

int pageNow()
{
    Menu* menu = menurun::shownMenu();
    return menu ? menu->pageId() : -1;
}

// The button of the current page that shows the menu picture sheet.
Button* buttonShowing(const char* sheet)
{
    Menu* menu = menurun::shownMenu();
    if (!menu || !menu->navigable())
        return nullptr;
    const gfx::Texture* picture = Drawable::loadImage(sheet, "menu");
    for (auto& button : *menu->navigable())
        if (picture && button->texture == picture)
            return button.get();
    return nullptr;
}

size_t indexOf(const Button* button)
{
    Menu* menu = menurun::shownMenu();
    for (size_t i = 0; menu && menu->navigable() && i < menu->navigable()->size(); ++i)
        if ((*menu->navigable())[i].get() == button)
            return i;
    return 0;
}

enum class By { Keys, Mouse };

// Presses the button showing sheet by the player's means at ms: Right until it is
// selected and Return (without press: only the selection), or a click where it is drawn.
void pressButton(E2EHarness& run, uint64_t ms, const char* sheet, By by, bool press = true)
{
    run.at(ms, [&run, ms, sheet, by, press] {
        Button* button = buttonShowing(sheet);
        ASSERT_NE(button, nullptr);
        if (by == By::Mouse) {
            const SDL_Point p = centreOf(*button);
            run.mouseDown(ms + 1, p.x, p.y);
            run.mouseUp(ms + 50, p.x, p.y);
            return;
        }
        Menu* menu = menurun::shownMenu();
        const size_t steps = (indexOf(button) + menu->navigable()->size() - std::max(menu->selectedIndex(), 0))
                             % menu->navigable()->size();
        for (size_t i = 0; i < steps; ++i)
            run.keyTap(ms + 1 + 120 * i, SDL_SCANCODE_RIGHT, 60);
        if (press)
            run.keyTap(ms + 1 + 120 * steps + 300, SDL_SCANCODE_RETURN, 60);
    });
}

const char* name(By by) { return by == By::Keys ? "keys" : "mouse"; }

TEST(WaysIn, TheMapPackPageLeadsToTheDownloadPageAndItsAddButton)
{
    for (const By by : {By::Keys, By::Mouse}) {
        E2EHarness run;
        menurun::skipFirstStart(run);
        run.setWindowSize(480, 320);
        run.at(kMenuUpMs, [] { menurun::openPage(MenuPage::MapPack); });
        pressButton(run, kMenuUpMs + 300, "download", by);
        int reached = -1;
        run.at(kMenuUpMs + 2000, [&] { reached = pageNow(); });
        // The add button asks for an address in the game's own prompt: while it
        // is up the game takes no steps; Escape cancels it.
        uint64_t stepBefore = 0, stepDuring = 0, stepAfter = 0;
        run.at(kMenuUpMs + 2100, [&run, by] {
            Menu* menu = menurun::shownMenu();
            ASSERT_NE(menu, nullptr);
            ASSERT_FALSE(menu->page()->buttons.empty());
            const Button& add = *menu->page()->buttons.front();
            if (by == By::Mouse) {
                const SDL_Point p = centreOf(add);
                run.mouseDown(kMenuUpMs + 2101, p.x, p.y);
                run.mouseUp(kMenuUpMs + 2150, p.x, p.y);
            } else {
                run.keyTap(kMenuUpMs + 2101, SDL_SCANCODE_RETURN, 60);
            }
        });
        run.at(kMenuUpMs + 2400, [&] { stepBefore = Game::instance()->lastStepMs(); });
        run.at(kMenuUpMs + 2800, [&] { stepDuring = Game::instance()->lastStepMs(); });
        run.keyTap(kMenuUpMs + 2900, SDL_SCANCODE_ESCAPE, 60);
        run.at(kMenuUpMs + 3500, [&] { stepAfter = Game::instance()->lastStepMs(); });
        run.quitAt(kMenuUpMs + 3600);
        ASSERT_EQ(0, run.run());
        EXPECT_EQ(reached, MenuPage::DownloadMaps) << name(by);
        EXPECT_EQ(stepBefore, stepDuring) << name(by) << ": the add button's prompt holds the game";
        EXPECT_GT(stepAfter, stepDuring) << name(by) << ": Escape ends the prompt and the game goes on";
    }
}

TEST(WaysIn, TheTrophyPageLeadsToTheEggPage)
{
    // With no trophy found the egg button is the page's only button; with two
    // it follows them.
    for (const bool withTrophies : {false, true}) {
        for (const By by : {By::Keys, By::Mouse}) {
            E2EHarness run;
            menurun::skipFirstStart(run);
            run.setWindowSize(480, 320);
            run.at(kMenuUpMs, [withTrophies] {
                if (withTrophies) {
                    auto& list = Game::instance()->progress->trophyList;
                    for (size_t i = 0; i < 2 && i < list.size(); ++i)
                        list[i].found = true;
                }
                menurun::openPage(MenuPage::Trophy);
            });
            pressButton(run, kMenuUpMs + 300, "eggs", by);
            int reached = -1;
            run.at(kMenuUpMs + 2000, [&] { reached = pageNow(); });
            run.quitAt(kMenuUpMs + 2100);
            ASSERT_EQ(0, run.run());
            EXPECT_EQ(reached, MenuPage::Egg) << name(by) << (withTrophies ? " with trophies" : "");
        }
    }
}

// The two new buttons on their pages at the smallest and the largest window,
// for people to look at, and inside the window with nothing over them.
TEST(WaysIn, ScreenshotsOfTheNewButtons)
{
    for (const auto size : E2EHarness::screenshotSizes()) {
        E2EHarness run;
        menurun::skipFirstStart(run);
        run.setWindowSize(size.w, size.h);
        const std::string suffix = std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
        struct Shot {
            int32_t page;
            const char* sheet;   // the button's picture
            const char* file;
        };
        const Shot shots[] = {{MenuPage::MapPack, "download", "/ways_in_download_"},
                              {MenuPage::Trophy, "eggs", "/ways_in_eggs_"}};
        uint64_t t = kMenuUpMs;
        for (const Shot& shot : shots) {
            run.at(t, [shot] { menurun::openPage(shot.page); });
            // The download button is reached by keys, as the list scrolls to it.
            pressButton(run, t + 100, shot.sheet, By::Keys, false);
            run.at(t + 1500, [shot, suffix, size] {
                Button* button = buttonShowing(shot.sheet);
                ASSERT_NE(button, nullptr);
                const SDL_Point p = centreOf(*button);
                EXPECT_GT(p.x, 0);
                EXPECT_LT(p.x, size.w) << shot.file;
                EXPECT_LT(p.y, size.h) << shot.file;
                E2EHarness::saveFrame(E2EHarness::screenshotDir() + shot.file + suffix);
            });
            t += 2000;
        }
        run.quitAt(t);
        ASSERT_EQ(0, run.run());
    }
}

TEST(WaysIn, AnAddressThatCannotBeOpenedIsToldInABanner)
{
    testsupport::TempDir empty;
    testsupport::ScopedEnv env;
    env.set("PATH", empty.path());   // no xdg-open anywhere
    E2EHarness run;
    menurun::skipFirstStart(run);
    run.setWindowSize(480, 320);
    std::string shown;
    int counter = 0;
    run.at(kMenuUpMs, [&run] {
        // The guide button ("?"): the main page's second button, after start.
        const auto& items = menurun::shownMenu()->page()->buttons;
        ASSERT_GE(items.size(), 2u);
        const SDL_Point p = centreOf(*items[1]);
        run.mouseDown(kMenuUpMs + 1, p.x, p.y);
        run.mouseUp(kMenuUpMs + 50, p.x, p.y);
    });
    run.at(kMenuUpMs + 500, [&] {
        Game* game = Game::instance();
        counter = game->banner().counter;
        shown = game->banner().text ? game->banner().text : "";
        E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/opener_failed_banner.png");
    });
    int counterLater = -1;
    run.at(kMenuUpMs + 8000, [&] { counterLater = Game::instance()->banner().counter; });
    run.quitAt(kMenuUpMs + 8100);
    ASSERT_EQ(0, run.run());
    EXPECT_EQ(shown, kNotOpenedText);
    EXPECT_GT(counter, 0) << "the banner is up";
    EXPECT_EQ(counterLater, 0) << "and goes again after a few seconds";
}

// The opener's process id from the file its script writes first (bounded in
// real time); 0 when it never came.
pid_t openerPid(const std::string& pidFile)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        std::ifstream in(pidFile);
        long pid = 0;
        if (in >> pid && pid > 0)
            return static_cast<pid_t>(pid);
        if (std::chrono::steady_clock::now() > until)
            return 0;
        std::this_thread::yield();
    }
}

// True while pid runs (not ended, not a zombie waiting to be reaped).
bool running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The child runs on real time while the game runs on the virtual clock: the
// game's loop waits here, in real time and bounded, until the opener has ended.
void waitUntilEnded(pid_t pid)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pid > 0 && running(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

// Fake openers: one that fails at once, one that fails once told to (5 s of the
// game clock after the click), one that never ends. The game never waits for
// them: it keeps drawing, tells a failure when it comes, reaps what ended and
// leaves a running opener running when it ends; what they write never reaches
// the game's terminal.
TEST(WaysIn, TheLinkOpenerNeverHoldsTheGame)
{
    const struct {
        const char* name;
        int64_t goAfterMs;   // after the click: 0, it fails at once; < 0, never told to end
        bool fails;
    } cases[] = {
        {"fails at once", 0, true},
        {"fails after 5 s", 5000, true},
        {"never ends", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir bin;
        testsupport::ScopedEnv env;
        env.unset("QUORBLE_DEBUG");
        const std::string pidFile = bin.path() + "/pid", go = bin.path() + "/go";
        const std::string script = bin.path() + "/opener";
        // Bounded: a script never told to end gives up after a minute of real time.
        std::ofstream(script) << "#!/bin/sh\necho $$ > '" << pidFile << "'\necho opener-noise\necho opener-noise >&2\n"
                              << (c.goAfterMs == 0 ? std::string("exit 3\n")
                                                   : "n=0\nwhile [ ! -e '" + go
                                                         + "' ] && [ $n -lt 6000 ]; do sleep 0.01; n=$((n+1)); done\nexit 3\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);

        E2EHarness run;
        menurun::skipFirstStart(run);
        run.setWindowSize(480, 320);
        run.debugFromEnvironment();
        run.setLinkOpener(script);
        constexpr uint64_t kClick = kMenuUpMs + 50;
        run.at(kMenuUpMs, [&run] {
            // The guide button ("?"): the main page's second button, after start.
            const auto& items = menurun::shownMenu()->page()->buttons;
            ASSERT_GE(items.size(), 2u);
            const SDL_Point p = centreOf(*items[1]);
            run.mouseDown(kMenuUpMs + 1, p.x, p.y);
            run.mouseUp(kClick, p.x, p.y);
        });
        pid_t pid = 0;
        run.at(kClick + 100, [&] {
            pid = openerPid(pidFile);
            if (c.goAfterMs == 0)
                waitUntilEnded(pid);
        });
        uint64_t goAt = 0;   // when the opener was told to fail
        if (c.goAfterMs > 0) {
            run.at(kClick + 100 + static_cast<uint64_t>(c.goAfterMs), [&] {
                goAt = run.now();
                std::ofstream(go).flush();
                waitUntilEnded(pid);
            });
        }
        int framesAfterClick = 0;
        uint64_t toldAt = 0;
        bool shot = false;
        run.everyFrame([&] {
            if (run.now() > kClick)
                ++framesAfterClick;
        });
        font::setTextObserver([&](const font::TextDrawn& t) {
            if (t.text == kNotOpenedText && toldAt == 0) {
                toldAt = run.now();
            }
        });
        run.everyYield([&](uint64_t t) {
            if (toldAt != 0 && !shot && t > toldAt + 100 && c.goAfterMs > 0)
                shot = E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/opener_failed_late_banner.png");
        });
        constexpr uint64_t kWatched = 40000;
        run.quitAt(kClick + kWatched);
        ASSERT_EQ(0, run.run());
        font::setTextObserver({});

        ASSERT_GT(pid, 0) << "the opener started";
        EXPECT_GT(framesAfterClick, static_cast<int>(kWatched / 33 / 2)) << "the game kept drawing";
        EXPECT_EQ(toldAt != 0, c.fails) << "the banner " << (c.fails ? "told the failure" : "stayed away");
        if (c.fails) {
            EXPECT_GE(toldAt, goAt) << "told when the opener failed, not before";
            EXPECT_EQ(s3eOSExecRunningOpeners(), 0) << "the opener that ended was reaped";
            EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid))) << "no zombie is left";
        } else {
            EXPECT_TRUE(running(pid)) << "an opener still running is left to run when the game ends";
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        EXPECT_EQ(run.trace().find("opener-noise"), std::string::npos) << "the opener wrote on the terminal";
        EXPECT_EQ(run.output().find("opener-noise"), std::string::npos) << "the opener wrote on the terminal";
    }
}

} // namespace
