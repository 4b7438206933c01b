/*
 * Checks Button's hit testing, scaling, press dispatch and drawing, first on bare buttons whose
 * sheet is missing and then inside a WidgetGame with progress, sound and graphics. The ButtonTest
 * fixture sets the global interface scale to 1 before each test, and restores it afterwards,
 * because hitTest divides taps by that scale. In-game tests read the click counter in the player's
 * progress and the number of playing mixer channels. They also read screen pixels after
 * flushSprites to see the pointer sprite that marks a selected button.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/DrawScale.h"
#include "core/Button.h"
#include "core/Drawable.h"
#include "core/LayoutProbe.h"
#include "game/Game.h"
#include "core/TextureCache.h"
#include "platform/s3eSound.h"
#include "progress/PlayerProgress.h"
#include "core/SpriteBatcher.h"
#include "support/DrawingSetup.h"
#include "support/TempGameRoots.h"
#include "support/WidgetGame.h"

namespace {

// A still 64 by 64 button whose sheet does not exist: it behaves, it just draws nothing.
std::unique_ptr<Button> stillButton(Button::Callback action, int x, int y)
{
    // The trailing arguments are the per-tick speed 0.0, the action, x, y and silent false. With
    // speed 0 the phase never moves, so the button stays still.
    return std::make_unique<Button>("none", "menu", 1, 0, 0, 64, 64, 0.0, std::move(action), x, y, false);
}

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() { drawscale::setInterfaceScale(1.0); }
    // Restores the scale and clears cached textures, so a test that changed either leaves nothing
    // behind for the next test.
    ~ButtonTest() override
    {
        clearTextureCache();
        drawscale::setInterfaceScale(1.0);
    }
    // Holds temporary data and user roots for the whole test, so buttons and drawing read from
    // them rather than from real game files.
    TempGameRoots roots;
};

TEST_F(ButtonTest, HitTestDividesTheTapByTheInterfaceScaleAndCountsEdges)
{
    drawscale::setInterfaceScale(2.0);
    auto button = stillButton(nullptr, 100, 50);
    struct Case { double x, y; bool hit; const char* what; };
    const Case cases[] = {
        {329, 229, false, "just past the far corner"},
        {199, 150, false, "left of the box"},
        {200, 100, true, "top-left corner"},
        {328, 228, true, "bottom-right corner"},
        {264, 164, true, "inside"},
    };
    for (const Case& c : cases) {
        // Reset on each row, because a hit sets selected and a miss leaves it as it was.
        button->selected = false;
        EXPECT_EQ(button->hitTest(c.x, c.y), c.hit) << c.what;
        EXPECT_EQ(button->selected, c.hit) << c.what;
    }
    // A miss leaves an earlier selection in place.
    ASSERT_TRUE(button->hitTest(200, 100));
    EXPECT_FALSE(button->hitTest(10, 10));
    EXPECT_TRUE(button->selected);
}

TEST_F(ButtonTest, ScaleResizesTheBoxFromTheFrameSize)
{
    // The 1.5 before silent is the scale. A 64 by 32 frame becomes a 96 by 48 box from (10,20),
    // edges included, so x 106 hits and 107 misses. setScale(0.5) shrinks the box to 32 by 16.
    auto scaled = std::make_unique<Button>("none", "menu", 1, 0, 0, 64, 32, 0.0, nullptr, 10, 20, 1.5, false);
    EXPECT_EQ(scaled->getScale(), 1.5);
    EXPECT_TRUE(scaled->hitTest(10 + 96, 20 + 48));
    EXPECT_FALSE(scaled->hitTest(10 + 97, 20));
    scaled->setScale(0.5);
    EXPECT_FALSE(scaled->hitTest(10 + 33, 20));
    EXPECT_TRUE(scaled->hitTest(10 + 32, 20 + 16));
}

TEST_F(ButtonTest, PressCallsOnlyTheFirstActionSet)
{
    std::vector<std::string> calls;
    // Each row sets a different set of actions. press calls callback, else intCallback with
    // intArg, else intCallback2 with intArg2, and only that one; with none set it does nothing.
    struct Case { bool plain, withInt, withInt2; const char* expected; };
    const Case cases[] = {
        {true, true, true, "plain"},
        {false, true, true, "int 7"},
        {false, false, true, "int2 9"},
        {false, false, false, ""},
    };
    for (const Case& c : cases) {
        calls.clear();
        auto button = stillButton(nullptr, 0, 0);
        if (c.plain) button->callback = [&] { calls.push_back("plain"); };
        if (c.withInt) button->intCallback = [&](int32_t v) { calls.push_back("int " + std::to_string(v)); };
        if (c.withInt2) button->intCallback2 = [&](int32_t v) { calls.push_back("int2 " + std::to_string(v)); };
        // Both arguments are set in every row, so the recorded text shows which argument reached
        // which action.
        button->intArg = 7;
        button->intArg2 = 9;
        button->press();
        if (*c.expected) {
            ASSERT_EQ(calls.size(), 1u) << c.expected;
            EXPECT_EQ(calls[0], c.expected);
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(ButtonTest, ConstructorsBindTheirActionAndPlace)
{
    int got = 0;
    // The value 5 is bound to the int action and the last bool becomes silent. This constructor
    // takes no position, so the button sits at 0.
    Button withInt("none", "menu", 1, 0, 0, 64, 64, 0.0, [&](int32_t v) { got = v; }, 5, true);
    EXPECT_TRUE(withInt.silent);
    EXPECT_EQ(withInt.position.x, 0.0);
    withInt.press();
    EXPECT_EQ(got, 5);

    // The path constructor stores its int action as intCallback2 with the value in intArg2,
    // leaving intCallback empty.
    Button fromPath("gfx/1024/menu/none.png", 1, 0, 0, 64, 64, 0.0, [&](int32_t v) { got = v; }, 8, false);
    EXPECT_FALSE(fromPath.intCallback);
    EXPECT_EQ(fromPath.intArg2, 8);
    fromPath.press();
    EXPECT_EQ(got, 8);

    Button placed("none", "menu", 1, 0, 0, 64, 64, 0.0, [&] { got = -1; }, 30, 40, false);
    EXPECT_EQ(placed.position.x, 30.0);
    EXPECT_EQ(placed.position.y, 40.0);
    // A new button starts with phase 1.0, not selected, and on frame 0.
    EXPECT_EQ(placed.phase, 1.0);
    EXPECT_FALSE(placed.selected);
    EXPECT_EQ(placed.frame, 0.0) << "a still button starts at frame 0";
    placed.press();
    EXPECT_EQ(got, -1);
}

TEST_F(ButtonTest, AnActionMayDeleteItsOwnButton)
{
    // Run under the sanitizer build: press must touch nothing once the action ran.
    // The actions read their captures after the delete: the action object itself
    // must not have died with the button.
    std::unique_ptr<Button> owner;
    int calls = 0;
    // The action resets owner, destroying the Button while its press is still running.
    owner = stillButton([&] { owner.reset(); ++calls; }, 0, 0);
    owner->press();
    EXPECT_EQ(owner, nullptr);

    owner = std::make_unique<Button>("none", "menu", 1, 0, 0, 64, 64, 0.0,
                                     [&](int32_t) { owner.reset(); ++calls; }, 3, false);
    owner->press();
    EXPECT_EQ(owner, nullptr);
    // Both actions ran to their increment after their button was gone.
    EXPECT_EQ(calls, 2);
}

TEST_F(ButtonTest, DrawPulsesAroundThePhase)
{
    // 100 by 40 frames; with speed 0 the phase stays where it is put.
    Button button("none", "menu", 1, 0, 0, 100, 40, 0.0, nullptr, false);
    struct Case { double phase, scale; int16_t w, h; const char* what; };
    // Draw size is frame size times scale times (1 + 0.1 sin phase), with fractions dropped. At
    // phase 1, 100 times 1.084 gives 108 and 40 times 1.084 gives 43. At π/2 the factor 1.1 gives
    // 110 by 44, and at 3π/2 the factor 0.9 gives 90 by 36. At scale 2, 216.8 and 86.7 give 216
    // and 86.
    const Case cases[] = {
        {1.0, 1.0, 108, 43, "still button: 1 + 0.1 sin 1"},
        {M_PI / 2, 1.0, 110, 44, "largest"},
        {3 * M_PI / 2, 1.0, 90, 36, "smallest"},
        {1.0, 2.0, 216, 86, "scaled"},
    };
    for (const Case& c : cases) {
        button.phase = c.phase;
        button.setScale(c.scale);
        button.draw(drawContextAsNow());
        EXPECT_EQ(button.drawSize.w, c.w) << c.what;
        EXPECT_EQ(button.drawSize.h, c.h) << c.what;
        EXPECT_EQ(button.phase, c.phase) << c.what;
    }

    // An animated button moves its phase by its per-tick speed on every draw.
    Button animated("none", "menu", 2, 0, 0, 100, 40, 3.0, nullptr, false);
    for (int i = 0; i < 10; ++i) animated.draw(drawContextAsNow());
    // After ten draws the phase stands at 2.0; the tolerance allows for summed floating-point
    // steps.
    EXPECT_NEAR(animated.phase, 2.0, 1e-9);
}

TEST_F(ButtonTest, PositionPlacesTheBoxAndSyncBodyMovesItByTheScroll)
{
    auto button = stillButton(nullptr, 0, 0);
    button->setPosition(125, 50);
    EXPECT_EQ(button->position.x, 125.0);
    EXPECT_TRUE(button->hitTest(125, 50)) << "the box is placed at the position";
    EXPECT_FALSE(button->hitTest(124, 50));
    // syncBody places the box at the drawn position plus the scroll. With -40 it spans x 85..149,
    // so 84 misses, 85 hits, and 150 misses because it lies past 85+64.
    button->syncBody(Vector2(-40.0, 0.0));
    // The box moves to the drawn position plus the scroll: 125 - 40.
    EXPECT_FALSE(button->hitTest(84, 50));
    EXPECT_TRUE(button->hitTest(85, 50));
    EXPECT_FALSE(button->hitTest(150, 50));
}

TEST_F(ButtonTest, OptionsButtonCheckMarkFollowsTheButton)
{
    OptionsButton option("none", "menu", 1, 0, 0, 64, 64, 0.0, nullptr);
    EXPECT_FALSE(option.checked);
    EXPECT_FALSE(option.silent);
    // The check mark takes its image from sheet x 192 and follows the button's position on
    // setPosition.
    EXPECT_EQ(option.checkImage.sourceOrigin.x, 192);
    option.setPosition(40, 60);
    EXPECT_EQ(option.checkImage.position.x, 40.0);
    EXPECT_EQ(option.checkImage.position.y, 60.0);

    option.draw(drawContextAsNow());
    // The unchecked draw leaves the mark at its 64-pixel frame size.
    EXPECT_EQ(option.checkImage.drawSize.w, 64) << "unchecked: the mark is left alone";
    option.checked = true;
    option.draw(drawContextAsNow());
    EXPECT_EQ(option.checkImage.drawSize.w, option.drawSize.w);
    EXPECT_EQ(option.checkImage.drawSize.h, option.drawSize.h);
    // 64 times (1 + 0.1 sin 1) is 69.4, cut to 69. A checked mark copies the button's pulsing
    // size.
    EXPECT_EQ(option.drawSize.w, 69);
}

// ---- With a running game: the click counter and the click sound ---------------

class ButtonInGameTest : public ::testing::Test {
protected:
    WidgetGame env;   // UI scale 2
};

TEST_F(ButtonInGameTest, HitsCountInTheProgressAndClickUnlessSilent)
{
    env.roots.writeData("sfx/button.ogg", readTestData("sound/tone.ogg"));
    env.addProgress();
    env.addSoundManager();
    // Scale 1 makes the 64-pixel boxes at the origin cover the tap (10,10) but not (500,500).
    drawscale::setInterfaceScale(1.0);
    Button loud("none", "menu", 1, 0, 0, 64, 64, 0.0, nullptr, 0, 0, false);
    Button silent("none", "menu", 1, 0, 0, 64, 64, 0.0, nullptr, 0, 0, true);
    // The sound checks are skipped when the mixer has no free channel; the progress count is
    // checked either way.
    const bool audio = s3eSoundGetFreeChannel() != -1;
    EXPECT_TRUE(silent.hitTest(10, 10));
    EXPECT_EQ(Mix_Playing(-1), 0) << "a silent button makes no sound";
    EXPECT_TRUE(loud.hitTest(10, 10));
    if (audio) {
        EXPECT_EQ(Mix_Playing(-1), 1) << "the click";
    }
    EXPECT_TRUE(loud.hitTest(10, 10));
    EXPECT_FALSE(loud.hitTest(500, 500));
    if (audio) {
        EXPECT_EQ(Mix_Playing(-1), 2) << "one click per hit";
    }
    // Three hits, one on the silent button and two on the loud one; the silent button still
    // counts, and the miss adds nothing.
    EXPECT_EQ(env.progress->statistics().buttons_clicked, 3) << "two hits on one button count twice, misses not at all";
    // Stops the clicks so no channel is left playing after the test.
    s3eSoundStopAllChannels();
}

TEST_F(ButtonInGameTest, ASelectedButtonShowsThePointerWhileThePointerIsVisible)
{
    env.startGraphics();
    writeSolidPng(env.roots.dataRoot + "/gfx/1024/menu/half.png", 64, 64, 0x800000FF);      // half red
    writeSolidPng(env.roots.dataRoot + "/gfx/1024/menu/selected.png", 64, 64, 0xFF00FF00);  // green
    Button button("half", "menu", 1, 0, 0, 64, 64, 0.0, nullptr, 100, 200, false);
    // The button covers (100..169, 200..269); the pointer (149..213, 150..214).
    struct Case { bool selected; int32_t idleTicks; int red; bool pointer; const char* what; };
    // Half red over black reads about 128, and a second draw on top brings it to about 191. The
    // pixel (200,160) lies inside the pointer but above the button, so it is green only when the
    // pointer is drawn. An idleTicks of 0 shows the pointer; 99999 hides it.
    const Case cases[] = {
        {false, 0, 128, false, "not selected: drawn once"},
        {true, 0, 191, true, "selected: drawn twice, with the pointer"},
        {true, 99999, 128, false, "pointer hidden: drawn once, no pointer"},
    };
    for (const Case& c : cases) {
        env.clearScreen(0xFF000000);
        button.selected = c.selected;
        env.game->inputManager().idleTicks = c.idleTicks;
        button.draw(drawContextAsNow());
        flushSprites();
        EXPECT_NEAR(static_cast<int>(readScreenPixel(110, 210) & 0xFF), c.red, 3) << c.what;
        EXPECT_EQ(readScreenPixel(200, 160) == 0xFF00FF00, c.pointer) << c.what;
    }
}

TEST_F(ButtonInGameTest, TheContextDecidesTheFocusMarkerAndWhatIsReported)
{
    // A page under a box hands its buttons a context without focus and probe:
    // the selected button is drawn once, without its marker, and reports nothing.
    env.startGraphics();
    writeSolidPng(env.roots.dataRoot + "/gfx/1024/menu/half.png", 64, 64, 0x800000FF);      // half red
    writeSolidPng(env.roots.dataRoot + "/gfx/1024/menu/selected.png", 64, 64, 0xFF00FF00);  // green
    Button button("half", "menu", 1, 0, 0, 64, 64, 0.0, nullptr, 100, 200, false);
    button.selected = true;
    env.game->inputManager().idleTicks = 0;
    LayoutProbe probe;
    DrawContext shown = drawContextAsNow();
    shown.probe = &probe;
    // Dropping focus removes the second draw and the pointer marker but still reports the button.
    // Dropping the probe draws the same pixels but records nothing.
    struct Case { DrawContext ctx; int red; bool pointer; size_t buttons, markers; const char* what; };
    const Case cases[] = {
        {shown, 191, true, 1, 1, "focus and probe: marker drawn and both reported"},
        {shown.withoutProbe(), 191, true, 0, 0, "no probe: drawn alike, nothing reported"},
        {shown.withoutFocus(), 128, false, 1, 0, "no focus: no marker, the button still reported"},
        {shown.withoutFocus().withoutProbe(), 128, false, 0, 0, "covered page"},
    };
    for (const Case& c : cases) {
        env.clearScreen(0xFF000000);
        // Cleared on each row, so the counts cover this draw only.
        probe.clear();
        button.draw(c.ctx);
        flushSprites();
        EXPECT_NEAR(static_cast<int>(readScreenPixel(110, 210) & 0xFF), c.red, 3) << c.what;
        EXPECT_EQ(readScreenPixel(200, 160) == 0xFF00FF00, c.pointer) << c.what;
        EXPECT_EQ(probe.buttons.size(), c.buttons) << c.what;
        EXPECT_EQ(probe.markers.size(), c.markers) << c.what;
        // No context, not even one without focus, changes selected.
        EXPECT_TRUE(button.selected) << "drawing leaves the selection alone";
    }
}

} // namespace
