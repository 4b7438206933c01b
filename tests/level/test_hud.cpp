/*
 * Tests the head-up layer: hudLayout's control positions for each input method on a virtual
 * screen, and how a tap on the menu button interacts with the game step. In the tap case press and
 * release come in separate steps with a render between them, since the layer's draw scale comes
 * from drawing.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "core/Button.h"
#include "core/InputManager.h"
#include "game/Game.h"
#include "level/Hud.h"
#include "level/Map.h"
#include "screens/IngameState.h"
#include "support/DrawingSetup.h"
#include "support/LevelGame.h"
#include "support/platform_env.h"

namespace {

TEST(HudLayout, PlacesEachMethodsControlsOnTheVirtualScreen)
{
    // A 480 x 320 virtual screen.
    const auto touch = hudLayout(InputMethodTouch, 480.0, 320.0);
    // Touch yields six items, the last being the menu button at 226, 288; the first two sit at x
    // 48 and 368 along the bottom, at y 224.
    ASSERT_EQ(touch.size(), 6u);
    EXPECT_EQ(std::string(touch[0].sheet), "left");
    EXPECT_EQ(touch[0].x, 48);
    EXPECT_EQ(touch[0].y, 224);
    EXPECT_EQ(touch[1].x, 368);
    EXPECT_EQ(touch[2].x, 208);
    EXPECT_EQ(touch[2].y, 10);
    EXPECT_EQ(touch[3].y, 88) << "the strip ends 8 units above its button";
    EXPECT_EQ(touch[4].y, 88);
    EXPECT_TRUE(touch[5].button);
    EXPECT_EQ(touch[5].x, 226);
    EXPECT_EQ(touch[5].y, 288);

    const auto finger = hudLayout(InputMethodFinger, 480.0, 320.0);
    ASSERT_EQ(finger.size(), 2u);
    EXPECT_EQ(finger[0].x, 144) << "both from the short side";
    EXPECT_EQ(finger[0].y, 288);
    EXPECT_EQ(finger[1].y, 0);

    EXPECT_TRUE(hudLayout(InputMethodKeyboard, 480.0, 320.0).empty());
    // Keyboard adds no controls, the accelerometer a single one.
    ASSERT_EQ(hudLayout(InputMethodAccelerometer, 480.0, 320.0).size(), 1u);
    const auto pad = hudLayout(InputMethodGamePad, 533.0, 300.0);
    ASSERT_EQ(pad.size(), 3u);
    EXPECT_EQ(pad[0].x, 36);
    EXPECT_EQ(pad[1].x, 447) << "533 - 53.3 - 32, truncated";
    EXPECT_EQ(pad[2].x, 266 - 14) << "W / 2 is taken as a whole number first";
}

TEST(HudTap, ATapOnTheMenuButtonSkipsTheRestOfTheStep)
{
    LevelGame level(true);
    level.game->inputManager().setInputMethod(InputMethodTouch);
    level.loadText(levelWith("<Box x=\"0\" y=\"100\" width=\"128\" height=\"32\"/><Quorble x=\"10\" y=\"-900\"/>"));
    Map& map = level.map();
    ASSERT_EQ(map.hudButtons.size(), 1u);
    ASSERT_EQ(map.hudImages.size(), 5u);

    level.step();
    // Presses over the menu button one step before releasing there.
    testsupport::pushMouse(230, 300, true);
    level.step();
    const double y = map.creatures[0]->position.y;
    const double vy = map.creatures[0]->velocity.y;
    const uint64_t time = map.timeMs();
    ASSERT_GT(vy, 0.0) << "falling";
    testsupport::pushMouse(230, 300, false);
    level.state->render(drawContextAsNow());   // as the main loop draws between steps (the head-up layer's draw scale)
    level.step();            // the release completes the tap
    EXPECT_TRUE(map.hudButtons[0]->selected) << "the button was hit";
    // Each step advances the map clock by 33 ms.
    EXPECT_EQ(map.timeMs(), time + 33) << "time still advances";
    // The tap takes the whole step: the clock moves, physics does not.
    EXPECT_EQ(map.creatures[0]->position.y, y) << "no creature moves in that step";
    EXPECT_EQ(map.creatures[0]->velocity.y, vy);
    level.step();
    EXPECT_GT(map.creatures[0]->position.y, y) << "the next step runs again";

    level.game->inputManager().setInputMethod(InputMethodKeyboard);
    // Rebuilding for a keyboard clears both lists, matching its empty layout.
    map.buildHud();
    EXPECT_TRUE(map.hudButtons.empty());
    EXPECT_TRUE(map.hudImages.empty());
}

} // namespace
