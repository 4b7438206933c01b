// A change of the window's size keeps the player's place: every menu page with
// its focus and scroll, the intro's slide and moment, a level with its pause or
// level-end screen and that screen's focus. Each is laid out again for the new
// size, not built anew.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Collision.h"
#include "core/DrawableText.h"
#include "core/GameState.h"
#include "game/Game.h"
#include "level/Map.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "screens/Intro.h"
#include "screens/IntroState.h"
#include "screens/Menu.h"
#include "screens/MenuPage.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"

namespace {

using menurun::kMenuUpMs;

// Only the height changes, by 160 pixels, while the width stays, so the checks below look at
// vertical positions.
constexpr int kTallWidth = 960, kTallHeight = 800;   // from the harness's 960 x 640

// What the player sees of a menu page at one moment.
struct PageSeen {
    // Compared by address before and after the resize: the same pointer shows the state was kept
    // and not replaced.
    const GameState* state = nullptr;
    int page = -1;
    // The value -1 means not read; column and row stay -1 on a page not in grid mode, so list
    // pages still compare equal.
    int selected = -1, column = -1, row = -1;
    double offset = 0.0;
    // The back button's top edge, and where every page puts it for the window's
    // height; on the main page (no back button) the start button's.
    int anchorY = -1;
    int expectedAnchorY = -1;
    // The main page's statistics line (its last text), drawn at random.
    std::string statLine;
};

// Reads the shown menu from the live game; with no game or no menu it returns the defaults, whose
// anchorY of -1 is caught by the ASSERT_NE in the test.
PageSeen pageNow()
{
    PageSeen s;
    Game* game = Game::existing();
    Menu* menu = menurun::shownMenu();
    if (!game || !menu)
        return s;
    s.state = game->currentState();
    s.page = menu->pageId();
    s.selected = menu->selectedIndex();
    s.column = menu->gridMode() ? menu->gridColumn() : -1;
    s.row = menu->gridMode() ? menu->gridRow() : -1;
    s.offset = menu->pageScroll().offset;
    if (menu->backButton()) {
        // Both the button's top and its expected place are truncated the same way, so they compare
        // as whole pixels; a menu height of 640 gives 578, one of 800 gives 738.
        s.anchorY = truncateToInt(menu->backButton()->position.y);
        s.expectedAnchorY = truncateToInt(menu->height() - 62.0);
    } else if (s.page == MenuPage::Main && menu->navigable() && !menu->navigable()->empty()) {
        s.anchorY = truncateToInt(menu->navigable()->front()->position.y);
        // On the main page the start button sits 30 above the middle: a menu height of 640 gives
        // 290, one of 800 gives 370.
        s.expectedAnchorY = truncateToInt(menu->height() / 2.0 - 30.0);
        // Guarded, since back() on an empty text list would be undefined.
        if (!menu->texts().empty())
            s.statLine = menu->texts().back()->text;
    }
    return s;
}

// The image is only saved for a person to look at; nothing in the tests reads it back.
void saveShot(const std::string& name)
{
    E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/resize_" + name + ".png");
}

struct PageCase {
    int page;
    int rightTaps;   // moves the focus off where the page puts it
    const char* name;
};

// Each case below runs in a fresh harness of its own, so the page opened, the taps and the scroll
// of one case cannot carry over into the next.
TEST(ResizeKeepsPlace, EveryMenuPageKeepsItsFocusAndScrollAndIsLaidOutForTheNewSize)
{
    const PageCase cases[] = {
        {MenuPage::Main, 1, "main"},           {MenuPage::Options, 1, "options"},
        {MenuPage::MapPack, 2, "map_packs"},   {MenuPage::MapSelect, 9, "map_select"},
        {MenuPage::Achievement, 1, "achievements"}, {MenuPage::Trophy, 1, "trophies"},
        {MenuPage::Egg, 1, "eggs"},            {MenuPage::DownloadMaps, 1, "downloads"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        E2EHarness run;
        menurun::skipFirstStart(run);
        const uint64_t open = kMenuUpMs + 100;
        run.at(open, [page = c.page] {
            Game* game = Game::instance();
            // The map select page lists the maps of a chosen pack, so the first pack is chosen
            // before the page is opened.
            if (page == MenuPage::MapSelect)
                game->play.choosePack(game->progress->mapPacks.packs.front().get());
            menurun::openPage(page);
        });
        uint64_t t = open + 200;
        // Taps start 200 ms after the page opens and come 150 ms apart; for map select's 9 taps
        // the last is at open + 1400 and t ends at open + 1550.
        for (int i = 0; i < c.rightTaps; ++i, t += 150)
            run.keyTap(t, SDL_SCANCODE_RIGHT);
        const uint64_t resizeAt = t + 2000;   // the scroll has come to rest
        PageSeen before, after;
        run.at(resizeAt, [&] {
            before = pageNow();
            saveShot(std::string(c.name) + "_before");
        });
        run.resize(resizeAt, kTallWidth, kTallHeight);
        // The look after comes 300 ms later, so the new size has been handled and the page drawn
        // at it.
        run.at(resizeAt + 300, [&] {
            after = pageNow();
            saveShot(std::string(c.name) + "_after");
        });
        run.quitAt(resizeAt + 400);
        ASSERT_EQ(0, run.run());

        // An ASSERT, since comparing a page that never opened would say nothing about the resize.
        ASSERT_EQ(before.page, c.page);
        EXPECT_EQ(after.state, before.state) << "the menu is not built anew";
        EXPECT_EQ(after.page, before.page);
        EXPECT_EQ(after.selected, before.selected);
        EXPECT_EQ(after.column, before.column);
        EXPECT_EQ(after.row, before.row);
        EXPECT_NEAR(after.offset, before.offset, 0.5) << "the scroll stays";
        ASSERT_NE(before.anchorY, -1);
        // The check before shows the formula in pageNow matches this page; the one after shows the
        // page was laid out again for the new height.
        EXPECT_EQ(before.anchorY, before.expectedAnchorY);
        EXPECT_EQ(after.anchorY, after.expectedAnchorY) << "laid out for the new height";
        // The height changed, so an anchor in the same place would mean the layout was not redone.
        EXPECT_NE(after.anchorY, before.anchorY);
        // The statistics line is drawn at random, so the same line shows the main page was not
        // built again; on other pages both lines are empty.
        EXPECT_EQ(after.statLine, before.statLine) << "the same statistics line";
        if (c.page == MenuPage::Main) {
            EXPECT_NE(before.statLine, "");
        }
        if (c.page == MenuPage::MapSelect) {
            // Moving right scrolls the page to a negative offset, so more than 50 shows the scroll
            // was really kept and not just zero both times.
            EXPECT_LT(before.offset, -50.0) << "the walk to the right scrolled the page";
        }
    }
}

TEST(ResizeKeepsPlace, TheIntroGoesOnWithTheSameSlide)
{
    E2EHarness run;   // a first start opens the intro
    struct IntroSeen {
        const GameState* state = nullptr;
        size_t slides = 0;
        int32_t timer = 0, fade = 0;
        double frontScale = 0.0;
        bool skip = false;
        int storyY = -1;
    };
    // Returns the defaults, with a null state, when the current state is not an intro or holds no
    // intro.
    auto introNow = [] {
        IntroSeen s;
        Game* game = Game::existing();
        auto* state = game ? dynamic_cast<IntroState*>(game->currentState()) : nullptr;
        if (!state || !state->intro)
            return s;
        const Intro& intro = *state->intro;
        s.state = state;
        s.slides = intro.slides.size();
        s.timer = intro.timer;
        s.fade = intro.fade;
        s.frontScale = intro.slides.empty() ? 0.0 : intro.slides.front()->getScale();
        s.skip = intro.skipButton != nullptr;
        s.storyY = intro.storyText ? truncateToInt(intro.storyText->position.y) : -1;
        return s;
    };
    run.keyTap(1500, SDL_SCANCODE_SPACE);   // brings up the skip button
    IntroSeen before, after;
    run.at(2000, [&] {
        before = introNow();
        saveShot("intro_before");
    });
    run.resize(2000, kTallWidth, kTallHeight);
    // Only 40 ms after the resize, so the slide's timer can have moved little, which is what the
    // tolerance of 2 on it allows.
    run.at(2040, [&] {
        after = introNow();
        saveShot("intro_after");
    });
    run.quitAt(2100);
    ASSERT_EQ(0, run.run());
    ASSERT_NE(before.state, nullptr);
    EXPECT_EQ(after.state, before.state) << "the intro does not start again";
    EXPECT_EQ(after.slides, before.slides);
    EXPECT_NEAR(after.timer, before.timer, 2) << "the slide's moment goes on";
    EXPECT_EQ(after.fade, before.fade);
    // At least as large, since the front slide's scale may go on growing in the time between the
    // two looks.
    EXPECT_GE(after.frontScale, before.frontScale);
    EXPECT_TRUE(before.skip);
    EXPECT_TRUE(after.skip);
    // The window is taller, so the story line lies lower after the resize than before.
    EXPECT_GT(after.storyY, before.storyY) << "the story line moves to the new bottom edge";
}

// Ends the running level as passed: the level-end screen with "next", "exit" and "replay".
void passTheLevel()
{
    Game* game = Game::instance();
    auto* state = dynamic_cast<IngameState*>(game->currentState());
    Map* map = game->currentMap();
    const MapData* data = game->currentMapData();
    // Returns without acting when no level runs; the ASSERT on the screen's kind then fails the
    // case.
    if (!state || !map || !data)
        return;
    // The score is settled at exactly the points the map needs before the level-end screen is
    // asked for.
    map->settleScore(data->points_needed);
    state->showLevelEnd();
}

// A case with an empty open function opens its screen with openKey; one with a function does not
// use the key.
struct OverlayCase {
    const char* name;
    OverlayKind kind;
    int openKey;                       // opens the screen over the running level, or
    std::function<void()> open = {};   // this does
};

TEST(ResizeKeepsPlace, ALevelStaysInTheSameLevelWithItsScreenAndThatScreensFocus)
{
    // The level-end case has no key of its own, so its key is SDL_SCANCODE_UNKNOWN and its
    // function is used instead.
    const OverlayCase cases[] = {
        {"paused_level", overlaykind::Pause, SDL_SCANCODE_ESCAPE},
        {"level_end", overlaykind::LevelEnd, SDL_SCANCODE_UNKNOWN, passTheLevel},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        E2EHarness run;
        menurun::skipFirstStart(run);
        run.at(kMenuUpMs + 100, [] { E2EHarness::enterPackLevel(0, 0); });
        run.keyTap(kMenuUpMs + 700, SDL_SCANCODE_SPACE);   // closes the hint box
        if (c.open)
            run.at(kMenuUpMs + 1200, c.open);
        else
            run.keyTap(kMenuUpMs + 1200, c.openKey);
        run.keyTap(kMenuUpMs + 1500, SDL_SCANCODE_RIGHT);   // the focus to the second button
        struct LevelSeen {
            const GameState* state = nullptr;
            const Map* map = nullptr;
            bool shown = false;
            OverlayKind kind = -1;
            // Focus starts at 99 so that a look which found no level cannot pass the checks for
            // focus 1.
            size_t buttons = 0, focus = 99;
            int selected = -1;   // the one button drawn as focused
            int topY = -1;       // the first button's top edge
        };
        auto levelNow = [] {
            LevelSeen s;
            Game* game = Game::existing();
            auto* state = game ? dynamic_cast<IngameState*>(game->currentState()) : nullptr;
            if (!state)
                return s;
            s.state = state;
            s.map = game->currentMap();
            s.shown = state->overlay.isShown();
            s.kind = state->overlay.kind;
            s.buttons = state->overlay.buttons.size();
            s.focus = state->overlay.focus;
            for (size_t i = 0; i < s.buttons; ++i)
                if (state->overlay.buttons[i]->selected)
                    s.selected = s.selected == -1 ? static_cast<int>(i) : -2;
            if (s.buttons > 0)
                s.topY = truncateToInt(state->overlay.buttons.front()->position.y);
            return s;
        };
        LevelSeen before, after;
        // The resize comes 300 ms after the Right tap, so the focus has moved before the look
        // before it.
        const uint64_t resizeAt = kMenuUpMs + 1800;
        run.at(resizeAt, [&] {
            before = levelNow();
            saveShot(std::string(c.name) + "_before");
        });
        run.resize(resizeAt, kTallWidth, kTallHeight);
        run.at(resizeAt + 300, [&] {
            after = levelNow();
            saveShot(std::string(c.name) + "_after");
        });
        run.quitAt(resizeAt + 400);
        ASSERT_EQ(0, run.run());
        // These ASSERTs stop the case when the screen did not open or the focus did not move,
        // since the checks after the resize would then say nothing.
        ASSERT_TRUE(before.shown);
        ASSERT_EQ(before.kind, c.kind);
        ASSERT_GE(before.buttons, 2u);
        ASSERT_EQ(before.focus, 1u) << "Right moved the focus to the second button";
        EXPECT_EQ(after.state, before.state);
        EXPECT_EQ(after.map, before.map);
        EXPECT_TRUE(after.shown);
        EXPECT_EQ(after.kind, c.kind);
        // The window is taller, so the first button must move when the screen is laid out again.
        EXPECT_NE(after.topY, before.topY) << "laid out for the new height";
        EXPECT_EQ(after.buttons, before.buttons);
        EXPECT_EQ(after.focus, 1u) << "the focus stays on the second button";
        EXPECT_EQ(after.selected, 1) << "and is drawn there, on it alone";
    }
}

} // namespace
