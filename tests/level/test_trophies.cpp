// Trophies hidden in levels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "level/ObjectTestKit.h"
#include "level/TrophyEntity.h"
#include "platform/Draw2D.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "support/DrawingSetup.h"
#include "support/LevelGame.h"

using namespace objecttest;

namespace {

// Touching a trophy removes it and makes it the map's foundTrophy, so walking past two trophies
// leaves the second one there.
TEST(TrophyEntity, TheMapRemembersTheTrophyTouchedLast)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"-200\" y=\"64\" width=\"1200\" height=\"32\"/>"
                             "<Trophy x=\"150\" y=\"0\" name=\"Rubber Duck\"/>"
                             "<Trophy x=\"400\" y=\"0\" name=\"Golden Acorn\"/>"
                             "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/>"));
    Map& map = level.map();
    level.key(SDL_SCANCODE_RIGHT, true);
    // Steps until the first trophy is taken, giving up after 60 ticks.
    for (int i = 0; i < 60 && countOf<TrophyEntity>(map) > 1; ++i) level.step();
    ASSERT_NE(map.foundTrophy(), nullptr);
    EXPECT_EQ(map.foundTrophy()->name, "Rubber Duck");
    for (int i = 0; i < 60 && countOf<TrophyEntity>(map) > 0; ++i) level.step();
    ASSERT_EQ(countOf<TrophyEntity>(map), 0);
    EXPECT_EQ(map.foundTrophy()->name, "Golden Acorn");
    // Picking one up marks nothing yet: the level-end screen does.
    EXPECT_FALSE(map.foundTrophy()->found);
}

TEST(TrophyEntity, AFoundTrophyIsDrawnTranslucentAndCanBeTakenAgain)
{
    LevelGame level(true);
    Trophy* duck = level.progress->trophyList.find("Rubber Duck");
    ASSERT_NE(duck, nullptr);
    // The trophy is marked found in the player's progress before the level loads.
    duck->found = true;
    level.loadText(levelWith("<Trophy x=\"0\" y=\"0\" name=\"Rubber Duck\"/><Quorble type=\"quorble\" x=\"10\" y=\"0\"/>"));
    TrophyEntity& trophy = *find<TrophyEntity>(level.map());
    trophy.draw(drawContextAsNow());
    EXPECT_EQ(draw2d::getAlphaMode(), draw2d::ALPHA_NORMAL);
    level.step();
    // Even when already found, the trophy is taken again, and foundTrophy is the same Trophy
    // object from the progress list.
    EXPECT_EQ(level.map().foundTrophy(), duck);
    EXPECT_EQ(countOf<TrophyEntity>(level.map()), 0);
}

TEST(TrophyEntity, ASwitchTakesItAway)
{
    Trophy record;
    TrophyEntity trophy(0, 0, &record);
    // Any switch value marks the trophy for removal.
    trophy.switchAction(3);
    EXPECT_TRUE(trophy.remove);
}

} // namespace
