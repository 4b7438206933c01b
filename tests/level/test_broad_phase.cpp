// The map asks only the objects near a creature whether they touch it. Levels
// played with that broad phase and without it (every creature asked about every
// object) must go exactly the same way: every creature and object the same after
// every step, bit for bit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Random.h"
#include "level/Collectable.h"
#include "level/Map.h"
#include "level/QuorbleType.h"
#include "progress/PlayerProgress.h"
#include "support/LevelGame.h"
#include "support/ShippedScripts.h"

namespace {

using playthrough::KeyHold;

// Everything of one step that play can change, flattened.
struct Snapshot {
    std::vector<double> values;
    std::vector<std::string> kinds;

    void add(double v) { values.push_back(v); }
    void addBody(const Entity& e)
    {
        add(e.position.x);
        add(e.position.y);
        add(e.remove);
        if (const auto* box = dynamic_cast<const CollisionBox*>(e.body.get())) {
            add(box->rect.x);
            add(box->rect.y);
            add(box->rect.width);
            add(box->rect.height);
        }
    }
};

Snapshot snapshot(const Map& map)
{
    Snapshot s;
    s.add(map.score());
    s.add(static_cast<double>(map.creatures.size()));
    s.add(static_cast<double>(map.entities.size()));
    for (const auto& c : map.creatures) {
        s.addBody(*c);
        for (double v : {c->velocity.x, c->velocity.y, c->carry.x, c->carry.y, c->breath, c->frame})
            s.add(v);
        for (bool f : {c->onGround, c->onWall, c->upsideDown, c->inWater, c->lost, c->noJump, c->carried != nullptr})
            s.add(f);
        s.add(c->animation);
        s.kinds.push_back(c->type->name);
    }
    for (const auto& e : map.entities) {
        s.addBody(*e);
        if (const auto* item = dynamic_cast<const Collectable*>(e.get())) s.add(item->carried);
    }
    if (map.water) s.addBody(*map.water);
    return s;
}

// What happened in a run, so that a test can tell it saw the cases it is about.
struct Events {
    int killed = 0;
    int saved = 0;
    size_t mostCreatures = 0;
    int objectsDeleted = 0;
    int stepsWithCarriedItems = 0;
};

struct Playing {
    std::vector<Snapshot> steps;
    Events events;
};

// Plays a level from a fresh game and the random generators' start state; the
// keys are held as the script says, tick by tick.
Playing play(const std::function<void(LevelGame&)>& load, const std::vector<KeyHold>& script, int ticks,
             bool broadPhase)
{
    seedRandomForTests();
    LevelGame level;
    load(level);
    Map& map = level.map();
    map.useBroadPhase(broadPhase);
    Playing run;
    size_t objects = map.entities.size();
    for (int tick = 0; tick < ticks && !map.creatures.empty(); ++tick) {
        for (const KeyHold& hold : script) {
            if (hold.fromTick == tick) level.key(hold.scancode, true);
            if (hold.toTick == tick) level.key(hold.scancode, false);
        }
        level.step();
        run.steps.push_back(snapshot(map));
        run.events.mostCreatures = std::max(run.events.mostCreatures, map.creatures.size());
        if (map.entities.size() < objects) run.events.objectsDeleted += static_cast<int>(objects - map.entities.size());
        objects = map.entities.size();
        for (const auto& c : map.creatures) {
            if (c->carried) {
                ++run.events.stepsWithCarriedItems;
                break;
            }
        }
    }
    run.events.killed = level.progress->statistics().quorbles_killed;
    run.events.saved = level.progress->statistics().quorbles_saved;
    return run;
}

// Where two runs first part, or empty when they never do.
std::string firstDifference(const Playing& with, const Playing& without)
{
    const size_t steps = std::min(with.steps.size(), without.steps.size());
    for (size_t i = 0; i < steps; ++i) {
        const Snapshot& a = with.steps[i];
        const Snapshot& b = without.steps[i];
        if (a.kinds != b.kinds) return "step " + std::to_string(i + 1) + ": the creatures' kinds differ";
        if (a.values.size() != b.values.size())
            return "step " + std::to_string(i + 1) + ": " + std::to_string(a.values.size()) + " values against "
                   + std::to_string(b.values.size());
        for (size_t v = 0; v < a.values.size(); ++v) {
            if (a.values[v] != b.values[v]) {
                std::ostringstream text;
                text.precision(17);
                text << "step " << i + 1 << ", value " << v << ": " << a.values[v] << " against " << b.values[v];
                return text.str();
            }
        }
    }
    if (with.steps.size() != without.steps.size()) {
        return "the level ran " + std::to_string(with.steps.size()) + " steps against "
               + std::to_string(without.steps.size());
    }
    return {};
}

struct ShippedLevel {
    int pack;
    std::string file;
};

class BroadPhaseShippedLevels : public ::testing::TestWithParam<ShippedLevel> {};

// The levels with movers, carried items, portals, spawners, bombs and water,
// played by their winning scripts.
TEST_P(BroadPhaseShippedLevels, PlayExactlyAsWithoutIt)
{
    const ShippedLevel& param = GetParam();
    const playthrough::Level& script = playthrough::shippedScript(param.pack, param.file);
    const std::string path = std::string("xml/maps/") + (param.pack == 0 ? "korvane1/" : "korvane2/") + param.file;
    auto load = [&](LevelGame& level) { level.load(path); };
    const Playing with = play(load, script.script, script.maxTicks, true);
    const Playing without = play(load, script.script, script.maxTicks, false);
    ASSERT_GT(with.steps.size(), 10u) << path << " was played";
    EXPECT_EQ(firstDifference(with, without), "") << path;
}

INSTANTIATE_TEST_SUITE_P(Levels, BroadPhaseShippedLevels,
                         ::testing::Values(ShippedLevel{0, "map05.xml"}, ShippedLevel{0, "map06.xml"},
                                           ShippedLevel{0, "map09.xml"}, ShippedLevel{0, "map11.xml"},
                                           ShippedLevel{0, "map12.xml"}, ShippedLevel{0, "map17.xml"},
                                           ShippedLevel{0, "map18.xml"}, ShippedLevel{1, "map01.xml"},
                                           ShippedLevel{1, "map11.xml"}, ShippedLevel{1, "map12.xml"}));

std::string at(int x, int y) { return " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\""; }

// Six walled arenas, two rows of three, crowded with creatures of every kind and
// with objects that move, carry, teleport, spawn, explode and disappear, all
// within reach: platforms riding back and forth and up and down, switches that
// move doors and platforms, blow up bombs, turn belts, close portals and raise
// the water, keys carried across the arena to locks, bombs carried until they go
// off, portals into the next arena, a spawner, hazards, a goal, water over the
// lower floors, an arena-wide no-jump zone and a zone of negative width.
std::string denseLevel()
{
    const char* kinds[] = {"quorble", "quorbella", "wheelie", "ghost", "pogo",
                           "fat", "diver", "evil", "inverted", "wheelquorble"};
    const char* powerUps[] = {"AirTank", "Alcohol", "Burger", "ClubMate", "Pogostick", "Salad", "SexUp"};
    const char* enemies[] = {"BanBan", "Shark", "HerpDerp"};
    constexpr int kPitch = 1056;
    std::string objects;
    std::string crowd;
    for (int arena = 0; arena < 6; ++arena) {
        const int col = arena % 3;
        const int row = arena / 3;
        const int ox = -3 * kPitch / 2 + col * kPitch;
        const int floorY = -700 + row * 700 + 600;
        const int feet = floorY - 32;
        const int nextOx = -3 * kPitch / 2 + ((col + 1) % 3) * kPitch;
        for (int i = 0; i < 10; ++i) objects += "<Box" + at(ox + 32 + i * 96, floorY) + " width=\"96\" height=\"32\"/>";
        objects += "<Box" + at(ox, floorY - 300) + " width=\"32\" height=\"332\"/>";
        objects += "<Box" + at(ox + 992, floorY - 300) + " width=\"32\" height=\"332\"/>";
        objects += "<Box" + at(ox + 300, floorY - 230) + " width=\"384\" height=\"32\"/>";
        objects += "<MovingBox" + at(ox + 100, floorY - 110) + " width=\"96\" height=\"32\" speed=\"2\"><p"
                   + at(ox + 100, floorY - 110) + "/><p" + at(ox + 420, floorY - 110) + "/></MovingBox>";
        objects += "<Key" + at(ox + 150, feet - 20) + " color=\"1\"/>";
        objects += "<Bomb" + at(ox + 250 + 20 * row, feet) + "/>";
        objects += "<Portal x1=\"" + std::to_string(ox + 340) + "\" y1=\"" + std::to_string(feet - 32) + "\" x2=\""
                   + std::to_string(nextOx + 200) + "\" y2=\"" + std::to_string(feet - 200) + "\"/>";
        objects += "<Spawner" + at(ox + 440, floorY - 100) + "/>";
        objects += "<Switch" + at(ox + 520, feet) + " dir=\"0\" value=\"1\" value2=\"0\">";
        objects += "<Door" + at(ox + 600, floorY - 64) + "/>";
        objects += "<MovingBox" + at(ox + 700, floorY - 90) + " width=\"64\" height=\"32\" speed=\"1\"><p"
                   + at(ox + 700, floorY - 90) + "/><p" + at(ox + 700, floorY - 280) + "/></MovingBox>";
        objects += "<Bomb" + at(ox + 760, floorY - 260) + "/>";
        objects += "<Accelerator" + at(ox + 40, feet) + " width=\"64\" speed=\"0.4\"/>";
        if (arena == 4)
            objects += "<Portal x1=\"" + std::to_string(ox + 900) + "\" y1=\"-3000\" x2=\"0\" y2=\"-3000\"/>";
        if (arena == 3) objects += "<Water y=\"560\"><waterlevel y=\"560\"/><waterlevel y=\"500\"/></Water>";
        objects += "</Switch>";
        objects += "<Trampoline" + at(ox + 570, feet) + " speed=\"0.9\"/>";
        objects += std::string("<") + powerUps[arena] + at(ox + 640, feet) + "/>";
        objects += std::string("<") + powerUps[(arena + 3) % 7] + at(ox + 680, feet) + "/>";
        objects += "<Spikes" + at(ox + 760, feet) + " width=\"64\"/>";
        objects += std::string("<") + enemies[arena % 3] + at(ox + 840, feet) + " range=\"80\"/>";
        objects += "<Firetrap" + at(ox + 900, floorY - 64) + "/>";
        objects += "<Lock" + at(ox + 960, floorY - 33) + " color=\"1\"/>";
        objects += "<BombDoor" + at(ox + 930, floorY - 96) + " width=\"32\" height=\"96\"/>";
        objects += "<GreenSlime" + at(ox + 480, feet) + " width=\"32\"/>";
        objects += "<NoJump" + at(ox + 200, feet - 32) + " width=\"-64\" height=\"64\"/>";
        objects += "<Trophy" + at(ox + 300, feet - 32) + " name=\"Golden Acorn\"/>";
        if (arena == 5) objects += "<NoJump" + at(ox + 32, floorY - 560) + " width=\"960\" height=\"528\"/>";
        if (arena == 1) objects += "<Goal" + at(ox + 620, floorY - 252) + "/>";
        for (int i = 0; i < 30; ++i) {
            crowd += "<Quorble type=\"" + std::string(kinds[(i + arena) % 10]) + "\"" + at(ox + 50 + i * 30, feet - 70)
                     + "/>";
        }
    }
    return "<Map name=\"dense\"><Entities>" + objects + crowd + "</Entities></Map>";
}

TEST(BroadPhase, ADenseLevelWithMoversPlaysExactlyAsWithoutIt)
{
    using namespace playthrough;
    const std::vector<KeyHold> script{{kRight, 0, 100}, {kJump, 40, 43}, {kJump, 90, 93},   {kLeft, 100, 180},
                                      {kJump, 150, 153}, {kRight, 180, 330}, {kJump, 250, 300}};
    const std::string xml = denseLevel();
    auto load = [&](LevelGame& level) { level.loadText(xml); };
    const Playing with = play(load, script, 400, true);
    const Playing without = play(load, script, 400, false);
    EXPECT_EQ(firstDifference(with, without), "");

    // The run went through what the broad phase must follow.
    EXPECT_GT(with.events.killed, 10);
    EXPECT_GT(with.events.saved, 0);
    EXPECT_GT(with.events.mostCreatures, 180u) << "the spawners added creatures";
    EXPECT_GT(with.events.objectsDeleted, 10);
    EXPECT_GT(with.events.stepsWithCarriedItems, 50);
}

// An item that notes the place of every creature that touches it, carried or not.
class Tally : public Collectable {
public:
    explicit Tally(std::vector<int>& touchedAt) : Entity("environment", "world", 1, 0, 0, 32, 32, 0.0), log_(touchedAt)
    {
        solid = false;
    }
    void touch(Quorble& creature) override { log_.push_back(truncateToInt(creature.position.x)); }

private:
    std::vector<int>& log_;
};

// A creature carries the item and is moved across the level (as a portal moves
// it) next to a second creature; in the next step its own update takes the item
// along, and the second creature, later in the list, touches it there.
std::vector<int> touchesOfACarriedItem(bool broadPhase)
{
    seedRandomForTests();
    LevelGame level;
    level.loadText(levelWith("<Box x=\"-200\" y=\"64\" width=\"1600\" height=\"32\"/>"
                             "<Box x=\"-200\" y=\"-400\" width=\"64\" height=\"32\"/>"
                             "<Quorble x=\"0\" y=\"0\"/><Quorble x=\"1000\" y=\"0\"/>"));
    Map& map = level.map();
    map.useBroadPhase(broadPhase);
    level.steps(3);
    std::vector<int> touchedAt;
    auto owned = std::make_unique<Tally>(touchedAt);
    Tally* item = owned.get();
    map.addEntity(std::move(owned));
    item->setPosition(0.0, -1000.0);
    Quorble& carrier = *map.creatures.at(0);
    EXPECT_TRUE(item->pickUp(carrier));
    level.step();
    carrier.setPosition(1000.0, carrier.position.y);
    level.steps(2);
    return touchedAt;
}

TEST(BroadPhase, ACarriedItemIsAskedWhereItsCarrierTookIt)
{
    const std::vector<int> with = touchesOfACarriedItem(true);
    const std::vector<int> without = touchesOfACarriedItem(false);
    EXPECT_EQ(with, without);
    EXPECT_EQ(std::count(without.begin(), without.end(), 1000), 2 * 3 * 2) << "both creatures, every pass, two steps";
}

// An object that notes each touch; the first touch of a layer puts another one
// over the same place into its level (as the water puts its splashes).
class Layer : public Entity {
public:
    Layer(std::vector<std::string>& log, std::string label, int layersLeft)
        : Entity("environment", "world", 1, 0, 0, 200, 200, 0.0), log_(log), label_(std::move(label)),
          layersLeft_(layersLeft)
    {
        solid = false;
        fixedBody = true;
    }
    void touch(Quorble& creature) override
    {
        log_.push_back(label_ + "@" + std::to_string(truncateToInt(creature.position.x)));
        if (layersLeft_ == 0) return;
        auto next = std::make_unique<Layer>(log_, label_ + "+", layersLeft_ - 1);
        next->setPosition(position.x, position.y);
        layersLeft_ = 0;
        map()->addEntity(std::move(next));
    }

private:
    std::vector<std::string>& log_;
    std::string label_;
    int layersLeft_;
};

std::vector<std::string> touchesOfAppendedObjects(bool broadPhase)
{
    seedRandomForTests();
    LevelGame level;
    level.loadText(levelWith("<Box x=\"-200\" y=\"64\" width=\"1600\" height=\"32\"/>"
                             "<Quorble x=\"0\" y=\"0\"/><Quorble x=\"1000\" y=\"0\"/>"));
    Map& map = level.map();
    map.useBroadPhase(broadPhase);
    level.steps(3);
    std::vector<std::string> log;
    auto first = std::make_unique<Layer>(log, "layer", 2);
    first->setPosition(-50.0, -50.0);
    map.addEntity(std::move(first));
    level.steps(2);
    return log;
}

TEST(BroadPhase, ObjectsAppendedDuringTheWalkAreAskedInTheSamePass)
{
    const std::vector<std::string> with = touchesOfAppendedObjects(true);
    const std::vector<std::string> without = touchesOfAppendedObjects(false);
    EXPECT_EQ(with, without);
    // Pass A of the first step touches the layer and each newcomer in turn.
    ASSERT_GE(without.size(), 3u);
    EXPECT_EQ(without[0], "layer@0");
    EXPECT_EQ(without[1], "layer+@0");
    EXPECT_EQ(without[2], "layer++@0");
}

} // namespace
