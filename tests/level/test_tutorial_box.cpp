// The hint box a level may open with.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/Drawable.h"
#include "core/InputManager.h"
#include "game/Game.h"
#include "level/Map.h"
#include "level/TutorialBox.h"
#include "platform/s3eDevice.h"
#include "support/DrawingSetup.h"
#include "support/LevelGame.h"

namespace {

class TutorialBoxTest : public ::testing::Test {
protected:
    TutorialBoxTest() : level(true) {}
    TutorialBox& load(const std::string& tutorial)
    {
        level.loadText(levelWith(tutorial + "<Quorble type=\"quorble\"/>"));
        return *level.map().tutorialBox;
    }
    // One tick of the box with the confirm key held or not.
    void tick(TutorialBox& box, bool confirmDown)
    {
        level.key(SDL_SCANCODE_RETURN, confirmDown);
        s3eDeviceYield(0);
        level.game->inputManager().update();
        box.update(level.map().input());
    }
    void release(TutorialBox& box)
    {
        tick(box, false);
        tick(box, false);
    }
    LevelGame level;
};

TEST_F(TutorialBoxTest, EachConfirmPressShowsTheNextLineAndTheLastClosesTheBox)
{
    TutorialBox& box = load("<Tutorial><l text=\"one\"/><l text=\"two\"/><l text=\"three\"/></Tutorial>");
    ASSERT_TRUE(box.isActive());
    tick(box, false);
    ASSERT_NE(box.text, nullptr);
    EXPECT_EQ(box.text->text, "one");
    // Held down, the key advances one line only.
    for (int i = 0; i < 10; ++i) tick(box, true);
    EXPECT_EQ(box.text->text, "two");
    // A key counts on the tick it is released as well: let go for two ticks.
    release(box);
    tick(box, true);
    EXPECT_EQ(box.text->text, "three");
    release(box);
    tick(box, true);
    EXPECT_FALSE(box.isActive());
    EXPECT_EQ(box.text, nullptr);
}

TEST_F(TutorialBoxTest, WithoutLinesTheFirstPressClosesIt)
{
    TutorialBox& box = load("<Tutorial image_name=\"right\"/>");
    ASSERT_NE(box.sample, nullptr);
    tick(box, false);
    EXPECT_TRUE(box.isActive());
    box.draw(drawContextAsNow());
    tick(box, true);
    EXPECT_FALSE(box.isActive());
}

TEST_F(TutorialBoxTest, SamplesWithoutAUsableShapeAreNotDrawnAndDivideNothing)
{
    TutorialBox& box = load("<Tutorial><l text=\"hint\"/></Tutorial>");
    const Size16 frames[] = {{0, 64}, {0, 0}, {64, 32}, {32, 0}};
    for (const Size16 frame : frames) {
        auto sample = std::make_unique<Drawable>("environment", "world", 1, 0, 0, frame.w, frame.h, 0.0);
        box.setSample(std::move(sample));
        box.draw(drawContextAsNow());
        EXPECT_EQ(box.sample->drawSize.w, 0) << frame.w << "x" << frame.h;
    }
    // A tall sample keeps an integral aspect ratio over the screen height.
    box.setSample(std::make_unique<Drawable>("environment", "world", 1, 0, 0, 32, 100, 0.0));
    box.draw(drawContextAsNow());
    const int height = static_cast<int>(level.game->shortSide() / level.game->scale());
    EXPECT_EQ(box.sample->drawSize.h, height);
    EXPECT_EQ(box.sample->drawSize.w, height / 3);
}

} // namespace
