/*
 * Drives `NotificationBox` popups and `Notification` banners through a `WidgetGame` with a virtual
 * pad and keyboard. A box is built from a title, a message and whether no, yes and later are
 * shown. It lays itself out around the screen's middle, starts with focus on yes, and moves focus
 * past hidden buttons. Each tick, `step` runs the game and then the shown popup's update. Held
 * sticks and keys act once per push, and a press that closes the box deletes it inside its own
 * update or click. Banners count down per tick, keep the caller's transform and draw text at a
 * fixed page size.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "core/Button.h"
#include "game/Game.h"
#include "core/Notification.h"
#include "core/ScreenMetrics.h"
#include "core/UIBox.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "support/DrawingSetup.h"
#include "support/platform_env.h"
#include "progress/PlayerProgress.h"
#include "support/WidgetGame.h"

namespace {

using testsupport::pushKey;

// The menu's quit box: no and yes shown, later hidden.
std::unique_ptr<NotificationBox> exitBox()
{
    // The three flags are no, yes and later, in that order.
    return std::make_unique<NotificationBox>("EXIT?", "", true, true, false);
}

class UIBoxTest : public ::testing::Test {
protected:
    // Shows box as the game's popup and counts presses of each button.
    NotificationBox* showCounting(std::unique_ptr<NotificationBox> box)
    {
        // The raw pointer is taken before ownership moves to the game. The counting callbacks are
        // then set on the buttons of the box that is actually shown.
        NotificationBox* shown = box.get();
        env.game->showPopup(std::move(box));
        shown->yesButton->callback = [this] { ++yesPresses; };
        shown->noButton->callback = [this] { ++noPresses; };
        shown->laterButton->callback = [this] { ++laterPresses; };
        return shown;
    }
    // One tick of the game with the popup's update.
    void step()
    {
        env.tick();
        // The popup may have closed during the tick, so it is looked up afresh.
        if (env.game->currentPopup()) env.game->currentPopup()->update();
    }

    WidgetGame env;
    int yesPresses = 0, noPresses = 0, laterPresses = 0;
};

const char* focusName(const QuestionBox& box)
{
    // Compares against the box's focus pointer; any other value reads as "?".
    if (box.focused == box.yesButton.get()) return "yes";
    if (box.focused == box.noButton.get()) return "no";
    if (box.focused == box.laterButton.get()) return "later";
    return "?";
}

// Buttons sit left to right as later (100), yes (200) and no (300). The back button is no, so back
// presses no.
TEST_F(UIBoxTest, LaysOutAroundTheVerticalMiddle)
{
    // 960 by 640 pixels: UI scale 2, middle at 320 / 2 = 160 virtual units.
    auto box = exitBox();
    EXPECT_EQ(box->backdrop.position.x, 80.0);
    EXPECT_EQ(box->backdrop.position.y, 59.0);
    EXPECT_EQ(box->titleText.position.y, 72.0);
    EXPECT_EQ(box->messageText.position.y, 98.0);
    EXPECT_EQ(box->titleText.text, "EXIT?");
    EXPECT_EQ(box->titleText.boxSize.w, 480);
    EXPECT_EQ(box->titleText.boxSize.h, 10);
    EXPECT_EQ(box->messageText.alignment, 1);
    EXPECT_EQ(box->laterButton->position.x, 100.0);
    EXPECT_EQ(box->yesButton->position.x, 200.0);
    EXPECT_EQ(box->noButton->position.x, 300.0);
    EXPECT_EQ(box->yesButton->position.y, 185.0);
    EXPECT_TRUE(box->yesButton->selected);
    EXPECT_EQ(box->backButton, box->noButton.get());
    EXPECT_FALSE(box->laterVisible);
}

TEST_F(UIBoxTest, FocusMovesPassOverHiddenButtons)
{
    struct Case { bool showNo, showYes, showLater; const char* moves; const char* expected; };
    // n: focusNext, p: focusPrevious; expected: the focus after each move.
    const Case cases[] = {
        {true, true, false, "nnn", "no yes no"},       // the quit box, pushing right
        {true, true, false, "ppp", "no yes no"},       // pushing left from yes skips later
        {true, true, true, "nnn", "no later yes"},
        {true, true, true, "ppp", "later no yes"},
        {false, true, true, "nn", "later yes"},
        {false, false, true, "np", "later later"},
        {false, false, false, "np", "yes yes"},        // nothing shown: the move ends
    };
    for (const Case& c : cases) {
        NotificationBox box("", "", c.showNo, c.showYes, c.showLater);
        std::string got;
        for (const char* move = c.moves; *move; ++move) {
            if (*move == 'n') box.focusNext(); else box.focusPrevious();
            got += std::string(got.empty() ? "" : " ") + focusName(box);
            const Button* buttons[] = {box.yesButton.get(), box.noButton.get(), box.laterButton.get()};
            for (const Button* b : buttons) EXPECT_EQ(b->selected, b == box.focused) << c.moves;
        }
        EXPECT_EQ(got, c.expected) << c.showNo << c.showYes << c.showLater << " " << c.moves;
    }
}

TEST_F(UIBoxTest, HoldingTheStickMovesTheFocusOnce)
{
    QuestionBox* box = showCounting(exitBox());
    env.pad.values[PadLeftStickX] = 1.0;
    for (int i = 0; i < 5; ++i) step();
    EXPECT_STREQ(focusName(*box), "no");
    env.pad.values[PadLeftStickX] = 0.0;
    step();
    env.pad.values[PadLeftStickX] = 1.0;
    step();
    EXPECT_STREQ(focusName(*box), "yes") << "a second push moves again, skipping later";
    env.pad.values[PadLeftStickX] = -0.95;
    step();
    EXPECT_STREQ(focusName(*box), "yes") << "the stick did not come back to rest";
    env.pad.values[PadLeftStickX] = 0.5;
    step();
    env.pad.values[PadLeftStickX] = -0.95;
    step();
    EXPECT_STREQ(focusName(*box), "no");

    // The arrow keys move it the same way.
    env.pad.values[PadLeftStickX] = 0.0;
    step();
    pushKey(SDL_SCANCODE_RIGHT, true);
    for (int i = 0; i < 4; ++i) step();
    EXPECT_STREQ(focusName(*box), "yes");
    EXPECT_EQ(yesPresses + noPresses + laterPresses, 0);
}

// Focus starts on yes, so Return held for five ticks presses yes once. After Return is released,
// pad A held for five ticks presses it exactly once more.
TEST_F(UIBoxTest, AHeldConfirmPressesTheFocusedButtonOnce)
{
    showCounting(exitBox());
    pushKey(SDL_SCANCODE_RETURN, true);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(yesPresses, 1);
    pushKey(SDL_SCANCODE_RETURN, false);
    step();
    env.pad.values[PadA] = 1.0;
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(yesPresses, 2) << "pad A held";
    EXPECT_EQ(noPresses, 0);
}

TEST_F(UIBoxTest, BackPressesTheBackButton)
{
    showCounting(exitBox());
    pushKey(SDL_SCANCODE_ESCAPE, true);
    step();
    EXPECT_EQ(noPresses, 1);
    EXPECT_EQ(yesPresses, 0);
}

// Each way of pressing closes the box. Back presses no, Return presses yes, and a tap at pixel
// (610, 440), which is virtual (305, 220) inside no, presses no.
TEST_F(UIBoxTest, EveryButtonOfANotificationBoxClosesIt)
{
    // Run under the sanitizer build: the box is deleted inside its own update or click.
    env.game->showPopup(exitBox());
    pushKey(SDL_SCANCODE_ESCAPE, true);
    step();
    EXPECT_EQ(env.game->currentPopup(), nullptr) << "back pressed no";
    pushKey(SDL_SCANCODE_ESCAPE, false);
    step();

    env.game->showPopup(exitBox());
    pushKey(SDL_SCANCODE_RETURN, true);
    step();
    EXPECT_EQ(env.game->currentPopup(), nullptr) << "confirm pressed yes";

    env.game->showPopup(exitBox());
    env.game->currentPopup()->click(2 * 300 + 10, 2 * 215 + 10);
    EXPECT_EQ(env.game->currentPopup(), nullptr) << "a tap on no";
    pushKey(SDL_SCANCODE_RETURN, false);
    step();

    // Every key at once: the update must end with the press that closed the box.
    env.game->showPopup(exitBox());
    // With every input held at once, the box closes on the first tick. Once A is released, B and
    // the stick are still held, and they close the next box on its first tick.
    env.pad.values[PadA] = 1.0;
    env.pad.values[PadB] = 1.0;
    env.pad.values[PadLeftStickX] = 1.0;
    step();
    EXPECT_EQ(env.game->currentPopup(), nullptr) << "confirm, back and the stick together";
    env.pad.values[PadA] = 0.0;
    step();
    env.game->showPopup(exitBox());
    step();
    EXPECT_EQ(env.game->currentPopup(), nullptr) << "back and the stick together";
}

// The progress record lets the test see that a hit increments `buttons_clicked`.
TEST_F(UIBoxTest, ClickTestsShownButtonsInOrderAndStopsAtTheFirstHit)
{
    env.addProgress();
    QuestionBox* box = showCounting(exitBox());
    // Taps are in pixels: UI scale 2.
    box->click(2 * 100 + 10, 2 * 215 + 10);
    EXPECT_EQ(laterPresses, 0) << "later is hidden";
    EXPECT_EQ(env.progress->statistics().buttons_clicked, 0);
    EXPECT_FALSE(box->laterButton->selected);

    // No moved on top of yes: a tap there presses yes and never tests no.
    box->noButton->setPosition(200, 215);
    // Yes is tested before no, and the first hit ends the click, so only yes is pressed.
    box->click(2 * 200 + 10, 2 * 215 + 10);
    EXPECT_EQ(yesPresses, 1);
    EXPECT_EQ(noPresses, 0);
    EXPECT_FALSE(box->noButton->selected);
    EXPECT_EQ(env.progress->statistics().buttons_clicked, 1);

    // A tap that hits no button presses nothing.
    box->click(5, 5);
    EXPECT_EQ(yesPresses + noPresses + laterPresses, 1);
}

TEST_F(UIBoxTest, ABoxWithEveryButtonHiddenStillUpdates)
{
    // With every button hidden, stick moves in both directions change nothing, and focus stays on
    // yes.
    NotificationBox* box = showCounting(std::make_unique<NotificationBox>("", "", false, false, false));
    env.pad.values[PadLeftStickX] = -1.0;
    step();
    env.pad.values[PadLeftStickX] = 1.0;
    step();
    EXPECT_EQ(box->focused, box->yesButton.get());
}

TEST(NotificationTest, TicksDownToZero)
{
    Notification banner;
    banner.counter = 3;
    // The counter stops at 0 instead of going below it.
    for (int expected : {2, 1, 0, 0}) {
        banner.tick();
        EXPECT_EQ(banner.counter, expected);
    }
}

TEST_F(UIBoxTest, NotificationDrawKeepsTheTransform)
{
    Notification banner;
    banner.text = "HELLO";
    draw2d::Matrix scaled = draw2d::Matrix::scaled(2.0);
    scaled.tx = 7;
    // Both the shown (3) and the finished (0) banner must leave the scale and translation as they
    // found them.
    for (int counter : {3, 0}) {
        banner.counter = counter;
        draw2d::setTransform(scaled);
        banner.draw(drawContextAsNow());
        EXPECT_EQ(draw2d::getTransform().m00, scaled.m00) << counter;
        EXPECT_EQ(draw2d::getTransform().tx, 7) << counter;
    }
}

TEST_F(UIBoxTest, ABannerShowsWhileItsCounterLasts)
{
    env.startGraphics();
    Notification banner;
    banner.text = "HELLO";
    banner.counter = 3;
    // 960 by 640: the veil runs along the top edge, centred, clear of the
    // bottom where the pages keep their buttons; the text sits on it.
    std::string frames;
    for (int frame = 0; frame < 5; ++frame) {
        env.clearScreen(0xFFFFFFFF);
        banner.draw(drawContextAsNow());
        gfx::flush();
        const uint32_t veil = readScreenPixel(480, 1);
        const uint32_t aside = readScreenPixel(5, 1);
        // The low byte of the top-centre pixel tells whether the veil darkened it. Counters 3, 2
        // and 1 show it, while 0 twice does not. The left edge, middle and bottom rows stay white
        // each frame.
        frames += (veil & 0xFF) < 128 ? 'v' : '-';
        EXPECT_EQ(aside, 0xFFFFFFFFu);
        for (int y : {320, 605, 639})
            EXPECT_EQ(readScreenPixel(480, y), 0xFFFFFFFFu) << y;
        banner.tick();
    }
    EXPECT_EQ(frames, "vvv--");
}

TEST_F(UIBoxTest, ABannerTextHasThePagesSizeWhateverWasDrawnBefore)
{
    env.startGraphics();
    Notification banner;
    banner.text = "The page could not be opened in a web browser.";
    banner.counter = 3;
    std::vector<font::TextDrawn> drawn;
    font::setTextObserver([&drawn](const font::TextDrawn& t) { drawn.push_back(t); });
    const double scale = screenMetrics().scale;
    // The font scale is in 4096 fixed point, here 0.1, 1 and 6, as left over from earlier drawing.
    // The banner's text must come out at 24 * 0.5 * UI scale pixels regardless, kept inside the
    // 960-wide screen and within two text heights of the top.
    for (double leftOver : {0.1, 1.0, 6.0}) {
        SCOPED_TRACE(leftOver);
        drawn.clear();
        font::setScale(static_cast<int32_t>(leftOver * 4096.0));
        banner.draw(drawContextAsNow());
        ASSERT_EQ(drawn.size(), 1u);
        const font::TextDrawn& t = drawn.front();
        EXPECT_EQ(t.pixelSize, static_cast<int32_t>(24 * 0.5 * scale)) << "a page's text of scale 1";
        EXPECT_GE(t.left, 0);
        EXPECT_LE(t.right, 960);
        EXPECT_GE(t.top, 0);
        EXPECT_LT(t.bottom, t.pixelSize * 2) << "on the veil along the top";
    }
    // Clears the observer so it does not keep capturing the local vector after the test.
    font::setTextObserver({});
}

} // namespace
