// A level reaches the game only through the services its map was handed: the
// creatures' kinds, the player's counters, sounds, the step and the vibration
// option all go to the handed services, objects touched by a creature act through
// the creature's map, and a map handed nothing answers neutrally.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SoundSlot.h"
#include "level/Bomb.h"
#include "level/Explosion.h"
#include "level/Home.h"
#include "level/LevelServices.h"
#include "level/Map.h"
#include "level/ObjectTestKit.h"
#include "level/PowerUp.h"
#include "level/QuorbleType.h"
#include "progress/PlayerProgress.h"
#include "support/LevelGame.h"

namespace {

// Records what the level asks; kinds are its own.
class RecordingServices : public LevelServices {
public:
    void playSound(int slot) const override { sounds.push_back(slot); }
    void countKilled() const override { ++killed; }
    void countSaved() const override { ++saved; }
    void countBombExploded() const override { ++bombs; }
    void countBurgerEaten() const override { ++burgers; }
    void addTimePlayed(int32_t s) const override { seconds += s; }
    void checkAchievements(uint32_t mask) const override { checks.push_back(mask); }
    int64_t stepMs() const override { return 50; }
    QuorbleType* kind(const std::string& key) const override { return &kinds[key]; }

    int soundsOf(int slot) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), slot)); }

    mutable std::vector<int> sounds;
    mutable std::vector<uint32_t> checks;
    mutable int killed = 0, saved = 0, bombs = 0, burgers = 0, seconds = 0;
    mutable std::map<std::string, QuorbleType> kinds;
};

using objecttest::addTo;

TEST(LevelServices, ObjectsReachTheServicesTheirMapWasHanded)
{
    LevelGame level;   // the platform and a running game beside the map under test
    RecordingServices services;
    services.kinds["quorble"].name = "quorble";
    {
        Map map;
        map.setServices(&services);

        Quorble* creature = map.addQuorble("quorble", 0, 0);
        EXPECT_EQ(creature->type, &services.kinds["quorble"]);

        // A power-up no map holds acts through the map of the creature that eats it.
        Burger burger(0, 0);
        burger.touch(*creature);
        EXPECT_EQ(creature->type, &services.kinds["fat"]);
        EXPECT_EQ(services.burgers, 1);

        Quorble* doomed = map.addQuorble("quorble", 50, 0);
        doomed->die();
        EXPECT_EQ(services.killed, 1);
        EXPECT_EQ(services.checks, std::vector<uint32_t>{1});
        EXPECT_EQ(services.soundsOf(doomed->type->soundDie), 1);

        Bomb* bomb = addTo(map, std::make_unique<Bomb>());
        bomb->lit = true;
        const int32_t timer = bomb->timer;
        bomb->update();
        EXPECT_EQ(bomb->timer, timer - 50) << "a lit bomb counts down by the handed step";
        bomb->explode();
        EXPECT_EQ(services.bombs, 1);
        EXPECT_EQ(services.soundsOf(kExplosionSound), 1);

        map.setTimeMs(2999);
    }
    EXPECT_EQ(services.seconds, 2) << "the map's end adds its whole seconds to the services that outlive it";
    EXPECT_EQ(level.progress->statistics().bombs_exploded, 0) << "nothing reached the running game";
    EXPECT_EQ(level.progress->statistics().burgers_eaten, 0);
}

TEST(LevelServices, TheRisingGoalSoundsEveryExplosionItThrows)
{
    LevelGame level;
    RecordingServices services;
    Map map;
    map.setServices(&services);
    bool levelEndPending = false;   // the level is won and its end screen is up
    map.addScore(100);   // a fresh map scores nothing yet
    Home* home = addTo(map, std::make_unique<Home>(0, 0, &levelEndPending));
    home->armedExplosions = 3;
    for (int i = 0; i < 200; ++i) home->update();

    EXPECT_EQ(objecttest::countOf<Explosion>(map), 3);
    EXPECT_EQ(services.soundsOf(kExplosionSound), 3);
}

TEST(LevelServices, AMapHandedNothingAnswersNeutrally)
{
    LevelGame level;
    const int32_t killedBefore = level.progress->statistics().quorbles_killed;
    Map map;
    EXPECT_EQ(&map.services(), &LevelServices::none());
    Quorble* creature = map.addQuorble("quorble", 0, 0);
    EXPECT_EQ(creature->type, &gDefaultQuorbleType);
    Bomb* bomb = addTo(map, std::make_unique<Bomb>());
    bomb->lit = true;
    const int32_t timer = bomb->timer;
    bomb->update();
    EXPECT_EQ(bomb->timer, timer - 33);
    creature->die();
    EXPECT_EQ(level.progress->statistics().quorbles_killed, killedBefore)
        << "the running game's counters are not the map's";
}

} // namespace
