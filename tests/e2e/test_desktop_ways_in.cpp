// The ways into the pages nothing else leads to: the map-pack page ends with a
// download button (to the download page and its add button), the trophy page
// with a button to the egg page; both by keys and by mouse. And an address that
// cannot be opened is told in a banner.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/DrawScale.h"
#include "core/Game.h"
#include "core/LinkSettings.h"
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
    return menu ? menu->pageId : -1;
}

// The button of the current page that shows the menu picture sheet.
Button* buttonShowing(const char* sheet)
{
    Menu* menu = menurun::shownMenu();
    if (!menu || !menu->navigable)
        return nullptr;
    const gfx::Texture* picture = Drawable::loadImage(sheet, "menu");
    for (auto& button : *menu->navigable)
        if (picture && button->texture == picture)
            return button.get();
    return nullptr;
}

size_t indexOf(const Button* button)
{
    Menu* menu = menurun::shownMenu();
    for (size_t i = 0; menu && menu->navigable && i < menu->navigable->size(); ++i)
        if ((*menu->navigable)[i].get() == button)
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
        const size_t steps = (indexOf(button) + menu->navigable->size() - std::max(menu->selected, 0))
                             % menu->navigable->size();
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
        run.at(kMenuUpMs + 2400, [&] { stepBefore = Game::instance()->lastStepMs; });
        run.at(kMenuUpMs + 2800, [&] { stepDuring = Game::instance()->lastStepMs; });
        run.keyTap(kMenuUpMs + 2900, SDL_SCANCODE_ESCAPE, 60);
        run.at(kMenuUpMs + 3500, [&] { stepAfter = Game::instance()->lastStepMs; });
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
        counter = game->banner.counter;
        shown = game->banner.text ? game->banner.text : "";
        E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/opener_failed_banner.png");
    });
    int counterLater = -1;
    run.at(kMenuUpMs + 8000, [&] { counterLater = Game::instance()->banner.counter; });
    run.quitAt(kMenuUpMs + 8100);
    ASSERT_EQ(0, run.run());
    EXPECT_EQ(shown, kNotOpenedText);
    EXPECT_GT(counter, 0) << "the banner is up";
    EXPECT_EQ(counterLater, 0) << "and goes again after a few seconds";
}

} // namespace
