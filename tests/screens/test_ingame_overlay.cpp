// The level-information and pause screens: stars, buttons, focus moves, confirm,
// taps and the delay of the level-end buttons away from the desktop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/DrawableText.h"
#include "core/storage/PersistenceStore.h"
#include "game/Game.h"
#include "level/Explosion.h"
#include "level/Map.h"
#include "platform/Platform.h"
#include "platform/s3eDevice.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "support/LevelGame.h"
#include "support/platform_env.h"

using testsupport::pushMouse;

namespace {

// Buttons are told apart by their x position alone: the level-information screen shows play and
// guide, the pause screen play, exit and replay, and the level end exit and replay, so guide and
// replay can share 200 without being mixed up.
constexpr int kPlay = 290, kInfo = 200, kExit = 120, kReplay = 200;

// Loads the first pack's maps before taking maps.front(), so the reference has a map behind it. It
// returns that map so a test can set its difficulty, points or completion before the overlay is
// shown.
MapData& useFirstMap(LevelGame& g)
{
    MapPack* pack = g.progress->mapPacks.packs.front().get();
    pack->loadMaps(false);
    g.game->play.choosePack(pack);
    g.game->play.chooseMap(0);
    return *pack->maps.front();
}

// Positions are cut to whole pixels so they compare exactly with the constants above.
std::vector<int> buttonXs(const IngameOverlay& overlay)
{
    std::vector<int> xs;
    for (const auto& b : overlay.buttons) xs.push_back(static_cast<int>(b->position.x));
    return xs;
}

// at() throws on a focus past the end of the buttons, so a wrong focus fails the test instead of
// reading outside the vector.
int focusX(const IngameOverlay& overlay)
{
    return static_cast<int>(overlay.buttons.at(overlay.focus)->position.x);
}

// One tick of the in-game state as the loop runs it (events, input, state).
void tick(LevelGame& g)
{
    // A key or mouse event pushed by the test reaches the state only after these three steps have
    // run in this order; a test that skips a tick sees no input.
    s3eDeviceYield(0);
    g.game->inputManager().update();
    g.state->update();
}


// One expected sheet name per star, left to right, always five.
struct StarCase {
    int32_t difficulty;
    std::vector<const char*> sheets;
};

class DifficultyStars : public ::testing::TestWithParam<StarCase> {};

// Stars stand in one row, 16 pixels apart from x 192, so star 4 is at 256; all are at y 120.
TEST_P(DifficultyStars, FullHalfAndEmptyStarsInARow)
{
    LevelGame g;
    useFirstMap(g).difficulty = GetParam().difficulty;
    IngameOverlay& overlay = g.state->overlay;
    overlay.showLevelInfo(true);
    ASSERT_EQ(overlay.stars.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(overlay.stars[i]->texture, Drawable::loadImage(GetParam().sheets[i], "menu")) << "star " << i;
        EXPECT_EQ(static_cast<int>(overlay.stars[i]->position.x), 192 + 16 * static_cast<int>(i));
        EXPECT_EQ(static_cast<int>(overlay.stars[i]->position.y), 160 - 40);
    }
}

// E is the empty star. The cases show difficulty counted in half stars: 1 gives one half star, 2
// one full, and 7 three full and a half. Ten and more fill all five, and so does -3.
const char* const F = "star_full";
const char* const H = "star_half";
const char* const E = "star_full_white";
INSTANTIATE_TEST_SUITE_P(Difficulties, DifficultyStars,
                         ::testing::Values(StarCase{0, {E, E, E, E, E}}, StarCase{1, {H, E, E, E, E}},
                                           StarCase{2, {F, E, E, E, E}}, StarCase{7, {F, F, F, H, E}},
                                           StarCase{10, {F, F, F, F, F}}, StarCase{250, {F, F, F, F, F}},
                                           StarCase{-3, {F, F, F, F, F}}));

// The last text counts up from 0 to the map's points needed. Here 25 is reached within 30 ticks,
// while the map's clock stays at 0.
TEST(LevelInfo, ShowsTheMapAndCountsUpToThePointsNeeded)
{
    LevelGame g;
    MapData& data = useFirstMap(g);
    data.points_needed = 25;
    IngameOverlay& overlay = g.state->overlay;
    overlay.showLevelInfo(true);
    ASSERT_EQ(overlay.texts.size(), 4u);
    EXPECT_EQ(overlay.texts[0]->text, data.name);
    EXPECT_EQ(overlay.texts[1]->text, "difficulty");
    EXPECT_EQ(overlay.texts[2]->text, "Points needed");
    EXPECT_EQ(overlay.texts[3]->text, "0");
    EXPECT_EQ(buttonXs(overlay), (std::vector<int>{kPlay, kInfo}));
    EXPECT_EQ(focusX(overlay), kPlay);
    for (int i = 0; i < 30; ++i) tick(g);
    EXPECT_EQ(overlay.texts[3]->text, "25");
    EXPECT_EQ(g.map().timeMs(), 0u) << "the level stands still behind the screen";

    // Showing the screen again rebuilds its buttons, so the guide button goes away.
    overlay.showLevelInfo(false);
    EXPECT_EQ(buttonXs(overlay), (std::vector<int>{kPlay})) << "no guide button when shown without it";
}

TEST(LevelInfo, TheGuideButtonCanBeSwitchedOff)
{
    LevelGame g;
    useFirstMap(g);
    // The player's own section file comes before the shipped one.
    g.writeFile("xq_persistence/linux/menu.xml", "<?xml version=\"1.0\" ?>\n<Persistence enable_guide=\"0\" />\n");
    IngameOverlay overlay(g.state->context, g.map(), *g.state);   // built after the file was written
    overlay.showLevelInfo(true);
    // With enable_guide set to 0, only play is left, even though the screen was asked to show the
    // guide.
    EXPECT_EQ(buttonXs(overlay), (std::vector<int>{kPlay}));
}

TEST(PauseScreen, FocusMovesWithTheAxisAndConfirmPressesOnce)
{
    LevelGame g;
    useFirstMap(g);
    IngameOverlay& overlay = g.state->overlay;
    overlay.showPauseMenu();
    EXPECT_EQ(overlay.kind, overlaykind::Pause);
    ASSERT_EQ(buttonXs(overlay), (std::vector<int>{kPlay, kExit, kReplay}));
    EXPECT_EQ(focusX(overlay), kPlay);

    // Right, held over several ticks, moves once; each new push moves on, wrapping.
    const std::vector<std::pair<int, int>> pushes{
        {SDL_SCANCODE_RIGHT, kExit}, {SDL_SCANCODE_RIGHT, kReplay}, {SDL_SCANCODE_RIGHT, kPlay},
        {SDL_SCANCODE_LEFT, kReplay}, {SDL_SCANCODE_LEFT, kExit}};
    // Each push holds the key for four ticks, then releases it for two. Right from replay wraps to
    // play, and left from play wraps to replay. After every push exactly one button is marked
    // selected.
    for (const auto& [key, expected] : pushes) {
        g.key(key, true);
        for (int i = 0; i < 4; ++i) tick(g);
        g.key(key, false);
        tick(g);
        tick(g);
        EXPECT_EQ(focusX(overlay), expected);
        EXPECT_EQ(std::count_if(overlay.buttons.begin(), overlay.buttons.end(),
                                [](const auto& b) { return b->selected; }),
                  1);
    }

    // Back to "play", then confirm held down: the overlay closes once and the
    // level does not see the press as a jump.
    g.key(SDL_SCANCODE_LEFT, true);
    // One left push from exit is enough to reach play.
    tick(g);
    g.key(SDL_SCANCODE_LEFT, false);
    tick(g);
    ASSERT_EQ(focusX(overlay), kPlay);
    g.key(SDL_SCANCODE_RETURN, true);
    tick(g);
    EXPECT_FALSE(overlay.isShown());
    // The latch keeps the still-held return key from being taken as a jump by the level once the
    // overlay has closed.
    EXPECT_TRUE(g.game->inputManager().jumpLatch);
    // The screen is reopened while return is still down. Since no new push follows, confirm must
    // not press play again.
    overlay.showPauseMenu();
    for (int i = 0; i < 3; ++i) tick(g);
    EXPECT_TRUE(overlay.isShown()) << "a held confirm presses nothing more";
    g.key(SDL_SCANCODE_RETURN, false);
}

TEST(PauseScreen, ASizeChangeBringsBackThePauseScreen)
{
    LevelGame g;
    useFirstMap(g);
    g.state->overlay.showPauseMenu();
    // A size change rebuilds the pause screen with its three buttons in place.
    g.state->onScreenSizeChanged();
    EXPECT_EQ(g.state->overlay.kind, overlaykind::Pause);
    EXPECT_EQ(buttonXs(g.state->overlay), (std::vector<int>{kPlay, kExit, kReplay}));
    // An unknown kind falls back to the level-information screen on a size change.
    g.state->overlay.kind = 7;   // a kind this handler does not know: level information
    g.state->onScreenSizeChanged();
    EXPECT_EQ(g.state->overlay.kind, overlaykind::LevelInfo);
}

TEST(LevelEndButtons, AwayFromTheDesktopATapWaitsTwoSeconds)
{
    // The screen is 480 by 320, so the button row sits at c + 60 with c at 160, and the tap at y
    // 250 lands inside exit.
    LevelGame g(true, 480, 320);
    MapData& data = useFirstMap(g);
    data.points_needed = 10;
    g.map().settleScore(5);
    IngameOverlay& overlay = g.state->overlay;
    overlay.desktop = false;
    overlay.showLevelEnd();
    ASSERT_EQ(buttonXs(overlay), (std::vector<int>{kExit, kReplay}));
    // On the level end, focus starts on replay, not on the first button.
    EXPECT_EQ(focusX(overlay), kReplay);
    const int32_t clicks = g.progress->statistics().buttons_clicked;

    // On "exit" (120..184, c + 60 = 220..284) before the delay: selected, clicked, not pressed.
    pushMouse(150, 250, true);
    // Before the delay, the tap still selects exit and is counted in buttons_clicked, but it does
    // not press exit, so the overlay stays.
    tick(g);
    pushMouse(150, 250, false);
    tick(g);
    EXPECT_TRUE(overlay.isShown());
    EXPECT_TRUE(overlay.buttons[0]->selected);
    EXPECT_EQ(g.progress->statistics().buttons_clicked, clicks + 1);

    // A tap beside every button changes nothing.
    platform::advanceVirtualClock(IngameOverlay::kButtonDelayMs + 1);
    // The clock is past the delay, so buttons would react, but (20, 20) lies beside all of them.
    // Neither the state nor the click count changes.
    pushMouse(20, 20, true);
    tick(g);
    pushMouse(20, 20, false);
    tick(g);
    EXPECT_EQ(g.game->currentState(), g.state) << "still the same level";
    EXPECT_EQ(g.progress->statistics().buttons_clicked, clicks + 1);
}

TEST(TimeGates, OnlyTheLevelEndRevealsItsPartsInTurn)
{
    LevelGame g;
    useFirstMap(g);
    IngameOverlay& overlay = g.state->overlay;
    overlay.desktop = false;
    // Just after start-up, on a clock that starts with the program.
    overlay.showLevelInfo(true);
    // The level-information screen has no gates: its texts and buttons are live 100 ms after
    // start.
    for (size_t i = 0; i < overlay.texts.size(); ++i) EXPECT_TRUE(overlay.textShown(i, 100)) << i;
    EXPECT_TRUE(overlay.buttonsActive(100));

    overlay.showLevelEnd();
    const uint64_t t = overlay.shownAt;
    // Heading at 500 ms, the three lines at 1000, 1500 and 2000 ms, strictly after.
    const std::vector<std::pair<uint64_t, size_t>> shownBy{{500, 0}, {501, 1}, {1001, 2}, {1501, 3}, {2001, 4}};
    // A part shows only strictly after its time. At t + 500 nothing is shown yet, and at t + 2001
    // all four parts are.
    for (const auto& [after, count] : shownBy) {
        size_t shown = 0;
        for (size_t i = 0; i < overlay.texts.size(); ++i) shown += overlay.textShown(i, t + after);
        EXPECT_EQ(shown, count) << after << " ms";
    }
    // Buttons wake only strictly after kButtonDelayMs, the same rule as the texts.
    EXPECT_FALSE(overlay.buttonsActive(t + IngameOverlay::kButtonDelayMs));
    EXPECT_TRUE(overlay.buttonsActive(t + IngameOverlay::kButtonDelayMs + 1));
    overlay.desktop = true;
    EXPECT_TRUE(overlay.buttonsActive(t)) << "on the desktop at once";
}

TEST(PauseScreen, TheHeadUpMenuButtonOpensIt)
{
    LevelGame g;
    useFirstMap(g);
    // The head-up menu button is built only for some input methods, so the method is set before
    // buildHud.
    g.game->inputManager().setInputMethod(InputMethodTouch);   // a method that shows the button
    g.map().buildHud();
    ASSERT_FALSE(g.map().hudButtons.empty());
    g.map().hudButtons.back()->press();
    EXPECT_TRUE(g.state->overlay.isShown());
    EXPECT_EQ(g.state->overlay.kind, overlaykind::Pause);
}

TEST(LevelEndBackdrop, ObjectsKeepMovingWhileCreaturesAndTimeStandStill)
{
    LevelGame g;
    useFirstMap(g);
    g.loadText(levelWith("<Box x=\"-200\" y=\"64\" width=\"1200\" height=\"32\"/>"
                         "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/>"));
    // The explosion is added straight to the map's entities, so the test can follow its y and see
    // it removed.
    Entity* blast = g.map().addEntity(std::make_unique<Explosion>(Vector2(100, 0), Vector2(32, 32)));
    const double blastY = blast->position.y;
    g.state->overlay.showLevelEnd();
    const Vector2 creatureAt = g.map().creatures.front()->position;
    const uint64_t timeMs = g.map().timeMs();
    tick(g);
    EXPECT_LT(blast->position.y, blastY) << "the explosion rises behind the screen";
    // Ticks stop as soon as the entity list is empty, with at most 200 ticks tried.
    for (int i = 0; i < 200 && !g.map().entities.empty(); ++i) tick(g);
    EXPECT_EQ(std::count_if(g.map().entities.begin(), g.map().entities.end(),
                            [](const auto& e) { return dynamic_cast<Explosion*>(e.get()) != nullptr; }),
              0) << "a finished explosion is taken away";
    // The creature and the map clock must not move during these ticks, even though the explosion
    // did.
    EXPECT_EQ(g.map().creatures.front()->position.x, creatureAt.x);
    EXPECT_EQ(g.map().creatures.front()->position.y, creatureAt.y);
    EXPECT_EQ(g.map().timeMs(), timeMs);
}

} // namespace

namespace {
// Writes down what the overlay's buttons ask of the level they stand over.
struct RecordedLevel : LevelActions {
    // Names of the actions asked for, in the order the buttons asked.
    std::vector<std::string> asked;
    void restartLevel() override { asked.push_back("replay"); }
    void nextLevel() override { asked.push_back("next"); }
    void exitToMapPacks() override { asked.push_back("exit"); }
    void leaveForMenu() override { asked.push_back("menu"); }
};
} // namespace

TEST(OverlayButtons, EachAsksTheLevelItWasBuiltForItsOwnAction)
{
    LevelGame g;
    // A completed map makes the level end's first button "next" instead of "play".
    useFirstMap(g).completed = true;   // the level end offers "next"
    // The current state's own overlay is shown, so a test can check that pressing play on another
    // overlay does not hide it.
    g.state->overlay.showLevelInfo(true);
    const struct {
        bool levelEnd;
        std::vector<const char*> asked;   // per button; null: "play" hides the overlay
    } cases[] = {
        {false, {nullptr, "exit", "replay"}},
        {true, {"next", "exit", "replay"}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.asked.size(); ++i) {
            SCOPED_TRACE(std::string(c.levelEnd ? "level end" : "pause") + ", button " + std::to_string(i));
            // A fresh recorder for each button, so asked holds only that one press.
            RecordedLevel level;
            // The overlay stands over the real map but sends its actions to the recorder, so no
            // press can leave or restart the running level.
            IngameOverlay overlay(g.state->context, g.map(), level);   // not the current state's overlay
            if (c.levelEnd)
                overlay.showLevelEnd();
            else
                overlay.showPauseMenu();
            ASSERT_EQ(overlay.buttons.size(), c.asked.size());
            // The button is pressed directly, with no input events, so no ticks are needed.
            overlay.buttons[i]->press();
            if (c.asked[i]) {
                EXPECT_EQ(level.asked, std::vector<std::string>{c.asked[i]});
            } else {
                EXPECT_TRUE(level.asked.empty());
                EXPECT_FALSE(overlay.isShown());
                EXPECT_TRUE(g.state->overlay.isShown()) << "the current level's own screen stays";
            }
            EXPECT_EQ(g.game->currentState(), g.state) << "the current level is left alone";
        }
    }
}
