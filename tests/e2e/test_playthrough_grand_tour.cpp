// Korvane Meadows 18: every kind of level object in one level; its play-through
// and a screenshot of it in play.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "level/BombDoor.h"
#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

namespace {
// As a player gives it: the hints read, then steering from the first tick of play.
const Level kGrandTour{"map18.xml",
                       {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 8, 900}, {kJump, 66, 69}, {kJump, 225, 228}},
                       900};
// Ticks of play after the hints: to the shut door, back over the lever, then on.
const Level kGrandTourPlayed{"map18.xml",
                             {{kRight, 0, 120}, {kJump, 58, 61}, {kLeft, 120, 150}, {kRight, 150, 900},
                              {kJump, 225, 228}},
                             900};
}

TEST(PlaythroughGrandTour, TheWholeTourCanBePassed)
{
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    int bombDoors = -1;
    size_t mostCreatures = 0;
    const Outcome outcome = playLevel(kGrandTourPlayed, harness, [&](Map& map) {
        mostCreatures = std::max(mostCreatures, map.creatures.size());
        bombDoors = 0;
        for (auto& entity : map.entities) bombDoors += dynamic_cast<BombDoor*>(entity.get()) != nullptr;
    });
    expectPassed(outcome, kGrandTourPlayed);
    EXPECT_EQ(mostCreatures, 14u);   // the spawner's ten joined
    EXPECT_EQ(bombDoors, 0);         // the lever fired the bomb on the shelf
    EXPECT_EQ(outcome.trophy, "Starry Pebble");
}

TEST(PlaythroughGrandTour, ScreenshotsShowMostFamiliesAtOnce)
{
    E2EHarness harness;
    harness.setWindowSize(960, 640);
    // While the hint is up the level stands still, framed whole with the hint over
    // it; later, in play, the camera follows the crowd past spikes, the carried
    // key, the trophy and the no-jump zone.
    const std::string overview = E2EHarness::screenshotDir() + "/level_all_families.png";
    const std::string inPlay = E2EHarness::screenshotDir() + "/level_all_families_in_play.png";
    bool savedOverview = false;
    bool savedInPlay = false;
    std::set<std::string> kinds;
    harness.everyFrame([&] {
        const uint64_t t = harness.now();
        if (!savedOverview && t >= kLevelStartMs + 8 * kStepMs) savedOverview = E2EHarness::saveFrame(overview);
        if (!savedInPlay && t >= kLevelStartMs + 290 * kStepMs) savedInPlay = E2EHarness::saveFrame(inPlay);
    });
    // The tour's script, ten ticks later: the hint stays up a little longer.
    Level level = kGrandTour;
    for (KeyHold& hold : level.script) {
        hold.fromTick += 10;
        hold.toTick += 10;
    }
    level.maxTicks = 310;
    play(level, harness, [&kinds](Map& map, uint64_t) {
        for (auto& entity : map.entities) kinds.insert(typeid(*entity).name());
    });
    EXPECT_TRUE(savedOverview) << overview;
    EXPECT_TRUE(savedInPlay) << inPlay;
    EXPECT_GE(kinds.size(), 20u);
}
