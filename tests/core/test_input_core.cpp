/*
 * Tests InputCore, which loads key bindings from persistence sections into a per-key-code list of
 * action indices and, on each update, turns held keys and pad inputs into summed action values.
 * Each fixture test writes keymap XML into temporary game roots, installs a fresh PersistenceStore
 * as the global one, queues SDL key events, and ticks by yielding to the platform before calling
 * update. A fake pad source sets plug state and input values to check the five-second connection
 * check and polling. IntervalTimer is tested at the end against the virtual clock.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/InputCore.h"
#include "core/IntervalTimer.h"
#include "core/storage/PersistenceStore.h"
#include "platform/KeyCodes.h"
#include "platform/Platform.h"
#include "platform/s3eDevice.h"
#include "support/TempGameRoots.h"
#include "support/platform_env.h"

namespace {

// A pad whose plug and inputs the test sets.
class FakePad : public PadSource {
public:
    // available reports whether the pad extension is bound; isConnected and input answer only for
    // pad 0, and input is zero while unplugged.
    bool available() override { return bound; }
    // Counts polls so tests can see when the core updates the pad.
    void update() override { ++polls; }
    bool isConnected(int32_t pad) override { return pad == 0 && plugged; }
    double input(int32_t pad, int32_t code) override {
        if (pad != 0 || !plugged)
            return 0.0;
        auto it = values.find(code);
        return it == values.end() ? 0.0 : it->second;
    }
    bool bound = true;
    bool plugged = false;
    int polls = 0;
    std::map<int32_t, double> values;
};

using testsupport::pushKey;

std::string keymapXml(const std::string& attributes) {
    // Each KeyN attribute in the element binds key code N to an action index.
    return "<?xml version=\"1.0\" ?>\n<Persistence " + attributes + " />\n";
}

class InputCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<PersistenceStore>();
        // InputCore reads sections through this global, so it is set before a core is built and
        // cleared in TearDown, before the store is freed.
        gPersistenceStore = store.get();
    }
    void TearDown() override { gPersistenceStore = nullptr; }

    // One game tick: the platform gathers events, then the core reads them.
    void tick(InputCore& core, int32_t ms = 33) {
        // Yielding first lets the platform turn queued SDL events into key state before update
        // reads it.
        s3eDeviceYield(ms);
        core.update();
    }

    TempGameRoots roots;
    std::unique_ptr<PersistenceStore> store;
};

TEST_F(InputCoreTest, KeysAddToEveryBoundAction) {
    roots.writeData("xq_persistence/default_keymap.xml",
                    keymapXml("Key13=\"3\" Key15=\"4\" Key30=\"4\" Key214=\"4\" Key8=\"19\" Key1=\"-1\" Key4=\"18\""));
    // Left is bound to left and to the horizontal analog too, from the second map.
    roots.writeData("xq_persistence/keymap.xml", keymapXml("Key13=\"5\""));
    // nullptr means there is no pad source.
    InputCore core(nullptr);
    // Loading a second section appends to the bindings from the default map instead of replacing
    // them.
    core.loadKeymap("keymap");
    EXPECT_EQ(core.keymap[s3eKeyLeft], (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(core.keymap[214], (std::vector<int32_t>{4}));
    EXPECT_TRUE(core.keymap[s3eKeySpace].empty()) << "action 19 does not exist";
    EXPECT_TRUE(core.keymap[s3eKeyEsc].empty()) << "negative actions do not exist";
    EXPECT_EQ(core.keymap[s3eKeyEnter], (std::vector<int32_t>{18}));

    // Right and D are both bound to action 4, and Space only to the dropped action 19.
    pushKey(SDL_SCANCODE_LEFT, true);
    pushKey(SDL_SCANCODE_RIGHT, true);
    pushKey(SDL_SCANCODE_D, true);
    pushKey(SDL_SCANCODE_SPACE, true);
    tick(core);
    EXPECT_EQ(core.actions[3], 1.0);
    EXPECT_EQ(core.actions[5], 1.0);
    EXPECT_EQ(core.actions[4], 2.0) << "two held keys on one action add up; code 214 adds nothing";
    double total = 0;
    for (double a : core.actions)
        total += a;
    // 1 + 1 + 2: nothing else reached any action.
    EXPECT_EQ(total, 4.0);
}

TEST_F(InputCoreTest, ReleaseTickStillCounts) {
    roots.writeData("xq_persistence/default_keymap.xml", keymapXml("Key4=\"9\""));
    InputCore core(nullptr);

    pushKey(SDL_SCANCODE_RETURN, true);
    tick(core);
    EXPECT_EQ(core.actions[9], 1.0);
    EXPECT_TRUE(core.pressed(9));
    // pressed is true only on the tick an action rises compared with the previous tick.
    tick(core);
    EXPECT_EQ(core.actions[9], 1.0);
    EXPECT_FALSE(core.pressed(9)) << "held, not pressed again";
    pushKey(SDL_SCANCODE_RETURN, false);
    tick(core);
    EXPECT_EQ(core.actions[9], 1.0) << "the tick of the release still counts";
    tick(core);
    EXPECT_EQ(core.actions[9], 0.0);

    // Pressed and released between two ticks: seen once.
    pushKey(SDL_SCANCODE_RETURN, true);
    pushKey(SDL_SCANCODE_RETURN, false);
    tick(core);
    // Both events are handled in one tick, so the key counts as down for that tick only.
    EXPECT_TRUE(core.pressed(9));
    tick(core);
    EXPECT_EQ(core.actions[9], 0.0);
}

TEST_F(InputCoreTest, TwoUpdatesInOneTick) {
    roots.writeData("xq_persistence/default_keymap.xml", keymapXml("Key13=\"3\""));
    InputCore core(nullptr);
    pushKey(SDL_SCANCODE_LEFT, true);
    s3eDeviceYield(33);
    core.update();
    EXPECT_TRUE(core.pressed(3));
    // update moves actions into previousActions, so a second update within the tick makes a held
    // key look held, not newly pressed.
    core.update();   // e.g. the arcade prompt's own loop
    EXPECT_EQ(core.previousActions[3], 1.0);
    EXPECT_EQ(core.actions[3], 1.0) << "still down";
    EXPECT_FALSE(core.pressed(3));
}

TEST_F(InputCoreTest, KeymapSectionIsNamedByTheInputSection) {
    roots.writeData("xq_persistence/input.xml", keymapXml("keymapfile=\"my_keys\""));
    roots.writeData("xq_persistence/my_keys.xml", keymapXml("Key27=\"3\""));
    roots.writeData("xq_persistence/default_keymap.xml", keymapXml("Key13=\"3\""));
    // input.xml names the keymap section; the test expects that section loaded and the default
    // map, which binds Left, left out.
    InputCore core(nullptr);
    EXPECT_EQ(core.keymap[s3eKeyA], (std::vector<int32_t>{3}));
    EXPECT_TRUE(core.keymap[s3eKeyLeft].empty());
    EXPECT_TRUE(store->sections.empty()) << "every section is unloaded after use";
}

TEST_F(InputCoreTest, MissingSectionsBindNothing) {
    InputCore core(nullptr);
    core.loadKeymap("keymap");
    for (const auto& bindings : core.keymap)
        EXPECT_TRUE(bindings.empty());
    // The map always has one entry per key code, even with nothing loaded.
    EXPECT_EQ(core.keymap.size(), size_t(InputCore::kKeyCodeCount));
    tick(core);
    for (double a : core.actions)
        EXPECT_EQ(a, 0.0);
}

TEST_F(InputCoreTest, PadInputsFeedTheirActions) {
    roots.writeData("xq_persistence/default_keymap.xml",
                    keymapXml("Key215=\"5\" Key216=\"6\" Key219=\"5\" Key223=\"9\" Key231=\"4\""));
    FakePad pad;
    pad.plugged = true;
    // Actions sum every bound input: action 5 gets the stick's -0.25 plus the d-pad's -1.0, giving
    // -1.25.
    pad.values = {{PadLeftStickX, -0.25}, {PadLeftStickY, 0.5}, {PadDPadX, -1.0}, {PadA, 1.0},
                  {PadLeftTrigger, 0.75}, {PadB, 1.0}};
    InputCore core(&pad);
    // The constructor checks for a pad at once, so a plugged pad is connected before the first
    // tick.
    EXPECT_TRUE(core.padConnected);
    tick(core);
    EXPECT_DOUBLE_EQ(core.actions[5], -1.25);
    EXPECT_DOUBLE_EQ(core.actions[6], 0.5);
    EXPECT_DOUBLE_EQ(core.actions[9], 1.0);
    EXPECT_DOUBLE_EQ(core.actions[4], 0.75);
    EXPECT_EQ(core.actions[10], 0.0) << "B is not bound";
}

TEST_F(InputCoreTest, PadCheckEveryFiveSeconds) {
    roots.writeData("xq_persistence/default_keymap.xml", keymapXml("Key223=\"9\""));
    FakePad pad;
    pad.values = {{PadA, 1.0}};
    InputCore core(&pad);
    EXPECT_FALSE(core.padConnected);

    // Without a pad: neither polled nor read until five seconds have gone.
    pad.plugged = true;
    // At 100 ms per tick the five-second check comes after about 50 ticks; the bounds allow one
    // tick either way.
    int ticks = 0;
    while (!core.padConnected && ticks < 1000) {
        tick(core, 100);
        ++ticks;
    }
    EXPECT_TRUE(core.padConnected);
    EXPECT_GE(ticks, 49);
    EXPECT_LE(ticks, 51);
    // The pad is polled once, on the tick it is found, and read in that same tick.
    EXPECT_EQ(pad.polls, 1) << "no polling while none is connected";
    EXPECT_EQ(core.actions[9], 1.0) << "read on the tick it was found";

    // Connected: polled every tick.
    for (int i = 0; i < 10; ++i)
        tick(core, 100);
    EXPECT_EQ(pad.polls, 11);

    // Unplugged: zeros until the next check notices.
    pad.plugged = false;
    // The connected flag stays set until the next check, but the fake pad reads zero once
    // unplugged.
    tick(core, 100);
    EXPECT_TRUE(core.padConnected);
    EXPECT_EQ(core.actions[9], 0.0);
    // 60 ticks of 100 ms cover more than one five-second period.
    for (int i = 0; i < 60 && core.padConnected; ++i)
        tick(core, 100);
    EXPECT_FALSE(core.padConnected);
}

TEST_F(InputCoreTest, UnboundPadExtensionStaysQuiet) {
    FakePad pad;
    // With the extension unbound, the core never connects, polls or exposes the pad, even though
    // the fake reports it as plugged.
    pad.bound = false;
    pad.plugged = true;
    InputCore core(&pad);
    EXPECT_FALSE(core.padConnected);
    for (int i = 0; i < 100; ++i)
        tick(core, 100);
    EXPECT_FALSE(core.padConnected);
    EXPECT_EQ(pad.polls, 0);
    EXPECT_EQ(core.boundPad(), nullptr);
    EXPECT_NE(gamePadExtension(), nullptr) << "the game reads its pad through the extension bindings";
}

// The key map the game ships: a desktop player's keys.
TEST_F(InputCoreTest, ShippedKeymapSuitsTheKeyboard) {
    const std::string dataDir = testsupport::shippedDataRoot();
    // Copies the three shipped sections into the temporary data root so the real files are the
    // ones loaded.
    for (const char* name : {"input.xml", "default_keymap.xml", "keymap.xml"}) {
        std::ifstream in(std::filesystem::path(dataDir) / "xq_persistence" / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::ostringstream text;
        text << in.rdbuf();
        roots.writeData(std::string("xq_persistence/") + name, text.str());
    }
    InputCore core(nullptr);
    core.loadKeymap("keymap");
    const struct { int32_t key; std::vector<int32_t> actions; } expected[] = {
        {s3eKeyLeft, {3}}, {s3eKeyA, {3}}, {s3eKeyRight, {4}}, {s3eKeyD, {4}},
        {s3eKeyUp, {1}}, {s3eKeyW, {1}}, {s3eKeyDown, {2}}, {s3eKeyS, {2}},
        {s3eKeySpace, {9}}, {s3eKeyEnter, {9}}, {s3eKeyNumPadEnter, {9}},
        {s3eKeyEsc, {10}}, {s3eKeyBackspace, {10}},
        {s3eKeyF9, {13}}, {s3eKeyF12, {14}},
        {PadLeftStickX, {5}}, {PadLeftStickY, {6}}, {PadDPadX, {5}}, {PadDPadY, {6}}, {PadStart, {9}},
    };
    size_t bound = 0;
    for (const auto& e : expected) {
        EXPECT_EQ(core.keymap[e.key], e.actions) << "key code " << e.key;
        bound += e.actions.size();
    }
    size_t total = 0;
    for (const auto& b : core.keymap)
        total += b.size();
    // Comparing totals catches any binding the table does not list.
    EXPECT_EQ(total, bound) << "no other bindings";
}

TEST(IntervalTimerTest, CountsDownAndRestarts) {
    TempGameRoots roots;
    IntervalTimer timer;
    // The interval is in seconds: the virtual clock advances in milliseconds, and 1000 ms takes
    // 1.0 off remaining.
    timer.setInterval(5.0);
    EXPECT_EQ(timer.remaining, 5.0);
    timer.start();
    const double startedAt = timer.lastTime;
    platform::advanceVirtualClock(1000);
    timer.start();   // a second start changes nothing
    EXPECT_EQ(timer.lastTime, startedAt);

    EXPECT_FALSE(timer.expired());
    // expired recomputes remaining from the clock.
    EXPECT_NEAR(timer.remaining, 4.0, 1e-9);
    platform::advanceVirtualClock(4500);
    EXPECT_TRUE(timer.expired());
    EXPECT_NEAR(timer.remaining, -0.5, 1e-9);
    const double expiredAt = timer.lastTime;
    platform::advanceVirtualClock(2000);
    EXPECT_TRUE(timer.expired());
    // Once expired, lastTime no longer moves, so remaining stays at -0.5.
    EXPECT_EQ(timer.lastTime, expiredAt) << "an expired timer stops counting";
    EXPECT_NEAR(timer.remaining, -0.5, 1e-9);

    timer.restart(false);   // the overshoot shortens the next period
    // restart(false) starts from 5 - 0.5 = 4.5, while restart(true) starts a full interval.
    EXPECT_NEAR(timer.remaining, 4.5, 1e-9);
    timer.restart(true);
    EXPECT_EQ(timer.remaining, 5.0);
}

} // namespace
