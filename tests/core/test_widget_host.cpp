#include <gtest/gtest.h>

#include <memory>

#include "core/Button.h"
#include "core/UIBox.h"
#include "core/WidgetHost.h"
#include "game/Game.h"
#include "progress/PlayerProgress.h"
#include "support/WidgetGame.h"

namespace {

// Widgets outlive the game now and then (a page torn down after it, a test's own
// button): while the game lives they reach it, afterwards they get the neutral
// answers and never the game that is gone.
TEST(WidgetHostTest, TheGameAnswersTheWidgetsOnlyWhileItLives)
{
    EXPECT_EQ(widgetHost().inputManager(), nullptr) << "no game yet";
    WidgetGame env;
    env.addProgress();
    auto button = std::make_unique<Button>("none", "menu", 1, 0, 0, 64, 64, 0.0, Button::Callback(), 0, 0, false);
    EXPECT_EQ(widgetHost().inputManager(), &env.game->inputManager());
    EXPECT_TRUE(button->hitTest(10, 10));
    EXPECT_EQ(env.progress->statistics().buttons_clicked, 1);

    Game::destroy();
    env.game = nullptr;
    EXPECT_EQ(widgetHost().inputManager(), nullptr) << "the game has gone";
    EXPECT_TRUE(button->hitTest(10, 10));
    EXPECT_EQ(env.progress->statistics().buttons_clicked, 1) << "counted by no game";
    closePopup();
    QuestionBox box;
    box.update();
}

} // namespace
