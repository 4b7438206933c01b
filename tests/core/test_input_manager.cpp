/*
 * Tests InputManager by two routes. One route pushes SDL events into the platform queue, which
 * tick() drains. The other calls the static pointer and touch callbacks directly, so their effect
 * shows at once. Each test starts from cleared static touch slots and trackers, a keymap file in
 * the temporary data root, a new persistence store and InputCore over a fake pad, and a 960 by 640
 * screen at scale 2. Tests then check the per-tick queries (steering, axes, jump, confirm, back,
 * tap, drag) and the latches that keep one press from acting twice.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>

#include "core/InputCore.h"
#include "core/InputManager.h"
#include "core/storage/PersistenceStore.h"
#include "platform/s3eDevice.h"
#include "platform/s3ePointer.h"
#include "support/TempGameRoots.h"
#include "support/platform_env.h"

namespace {

// Pad source that is always available and treats only pad 0 as connected. input returns the value
// stored for a code in values, and 0 for an absent code or any other pad.
class FakePad : public PadSource {
public:
    bool available() override { return true; }
    void update() override {}
    bool isConnected(int32_t pad) override { return pad == 0; }
    double input(int32_t pad, int32_t code) override {
        auto it = values.find(code);
        return pad == 0 && it != values.end() ? it->second : 0.0;
    }
    // Analog reading for each input code, set directly by the tests; setting a code back to 0.0
    // has the same effect as a release.
    std::map<int32_t, double> values;
};

using testsupport::pushKey;

// Queues an SDL mouse-motion event; InputManager sees it only when the next tick yields to the
// platform.
void pushMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

// Slot 0 through the single-pointer callbacks, as a mouse feeds it.
void press(int x, int y) {
    // Calls onButtonEvent directly, so the state changes at once without a tick; press and release
    // differ only in the second field, 1 and 0.
    s3ePointerEvent event{0, 1, x, y};
    InputManager::onButtonEvent(&event, nullptr);
}
void moveTo(int x, int y) {
    s3ePointerMotionEvent event{x, y};
    InputManager::onMotionEvent(&event, nullptr);
}
void release(int x, int y) {
    s3ePointerEvent event{0, 0, x, y};
    InputManager::onButtonEvent(&event, nullptr);
}
// The id is cast to uint32_t as the platform event carries it; the slot is then found by id, as
// TouchSlots below exercises.
void touch(int32_t id, bool pressed, int x, int y) {
    s3ePointerTouchEvent event{uint32_t(id), pressed ? 1 : 0, x, y};
    InputManager::onTouchEvent(&event, nullptr);
}

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // touches and the three trackers are static and shared by every InputManager, so they must
        // be reset here or a press left from the previous test would carry over.
        for (TouchSlot& slot : InputManager::touches)
            slot = TouchSlot();
        InputManager::dragTracker = InputManager::swipeTracker = InputManager::steerTracker = PressTracker();
        // The keymap file is written before the store and the core are constructed on the
        // following lines.
        roots.writeData("xq_persistence/default_keymap.xml",
                        "<Persistence Key13=\"3\" Key15=\"4\" Key14=\"1\" Key16=\"2\" Key4=\"9\" Key8=\"9\" "
                        "Key1=\"10\" Key61=\"13\" Key64=\"14\" Key215=\"5\" Key216=\"6\" />");
        store = std::make_unique<PersistenceStore>();
        // The global points into store; TearDown nulls it before the unique_ptr destroys the
        // store.
        gPersistenceStore = store.get();
        core = std::make_unique<InputCore>(&pad);
        input.init(core.get());
        // A 960 x 640 window: UI scale 2.
        input.bindScreenMetrics(640, 960, 2.0);
    }
    void TearDown() override {
        // Unregisters the platform callbacks (see ShutdownUnregistersTheCallbacks), so SDL events
        // from later tests do not reach this destroyed instance.
        input.shutdown();
        gPersistenceStore = nullptr;
    }
    void tick() {
        // The yield lets the platform hand queued SDL events to the registered callbacks; update
        // must come after it to see them.
        s3eDeviceYield(33);
        input.update();
    }

    TempGameRoots roots;
    std::unique_ptr<PersistenceStore> store;
    FakePad pad;
    std::unique_ptr<InputCore> core;
    InputManager input;
};

TEST_F(InputManagerTest, StartsWithTheDesktopDefaults) {
    EXPECT_EQ(input.method, InputMethodKeyboard);
    EXPECT_TRUE(input.pointerVisible()) << "with the keyboard the pointer shows from the start";
    EXPECT_FALSE(input.alwaysShowPointer);
    EXPECT_EQ(input.accelExponent, 5.0);
    EXPECT_FALSE(InputManager::multiTouch);
}

TEST_F(InputManagerTest, PointerShowsAfterKeyUseAndHidesWhenIdle) {
    // Gamepad with idleTicks already at the cap hides the pointer; the key press on the next tick
    // resets the idle count and shows it again.
    input.setInputMethod(InputMethodGamePad);
    input.idleTicks = InputManager::kIdleCap;
    EXPECT_FALSE(input.pointerVisible());
    pushKey(SDL_SCANCODE_RIGHT, true);
    tick();
    EXPECT_EQ(input.steering(), 1.0);
    EXPECT_TRUE(input.pointerVisible());
    pushKey(SDL_SCANCODE_RIGHT, false);
    // After the key is released, the pointer stays visible through 9000 further updates and hides
    // on the 9001st.
    for (int i = 0; i < 9000; ++i)
        input.update();
    EXPECT_TRUE(input.pointerVisible());
    input.update();
    EXPECT_FALSE(input.pointerVisible());
    // Adds 1000 at a time until idleTicks reaches or passes the cap, so it can overshoot; the
    // update that follows must bring it back to exactly kIdleCap.
    for (int i = 0; i < 200000 && input.idleTicks < InputManager::kIdleCap; i += 1000)
        input.idleTicks += 1000;
    input.update();
    EXPECT_EQ(input.idleTicks, InputManager::kIdleCap) << "capped";

    // With the keyboard method the pointer shows whatever the idle count.
    input.setInputMethod(InputMethodKeyboard);
    EXPECT_TRUE(input.pointerVisible());
}

TEST_F(InputManagerTest, ConfirmKeyPressesOnceButPadAHolds) {
    pushKey(SDL_SCANCODE_RETURN, true);
    // Return reads as pressed on its first tick only and never as held; the pad's A below reads
    // pressed on every tick and held from the second tick on.
    const struct { bool pressed; bool held; } keyTicks[] = {{true, false}, {false, false}, {false, false}};
    for (const auto& t : keyTicks) {
        tick();
        EXPECT_EQ(input.confirmPressed(), t.pressed);
        EXPECT_EQ(input.confirmHeld(), t.held) << "a keyboard confirm never reports held";
    }
    pushKey(SDL_SCANCODE_RETURN, false);
    tick();
    tick();

    pad.values[PadA] = 1.0;
    const struct { bool pressed; bool held; } padTicks[] = {{true, false}, {true, true}, {true, true}};
    for (const auto& t : padTicks) {
        tick();
        EXPECT_EQ(input.confirmPressed(), t.pressed);
        EXPECT_EQ(input.confirmHeld(), t.held);
    }
    // Releasing A clears both held and confirmLatch on the same tick.
    pad.values[PadA] = 0.0;
    tick();
    EXPECT_FALSE(input.confirmHeld());
    EXPECT_FALSE(input.confirmLatch);
}

TEST_F(InputManagerTest, BackAndGiveUp) {
    // Pad Back counts on every tick it is held, pad B counts as back too, and Escape counts only
    // on its first tick.
    pad.values[PadBack] = 1.0;
    for (int i = 0; i < 3; ++i) {
        tick();
        EXPECT_TRUE(input.backPressed()) << "pad Back counts on every tick held";
    }
    pad.values[PadBack] = 0.0;
    pad.values[PadB] = 1.0;
    tick();
    EXPECT_TRUE(input.backPressed());
    pad.values[PadB] = 0.0;

    pushKey(SDL_SCANCODE_ESCAPE, true);
    tick();
    EXPECT_TRUE(input.backPressed());
    tick();
    EXPECT_FALSE(input.backPressed()) << "a back key counts on its first tick";
    pushKey(SDL_SCANCODE_ESCAPE, false);
    tick();

    // Give-up: the first key held, the second pressed this tick.
    pushKey(SDL_SCANCODE_F12, true);
    tick();
    EXPECT_FALSE(input.arcadeGiveUpPressed()) << "the second key alone";
    pushKey(SDL_SCANCODE_F12, false);
    pushKey(SDL_SCANCODE_F9, true);
    tick();
    tick();
    EXPECT_FALSE(input.arcadeGiveUpPressed()) << "the first key alone";
    // F9 is still down from the push above, so F12 going down now completes the pair and give-up
    // fires for this one tick.
    pushKey(SDL_SCANCODE_F12, true);
    tick();
    EXPECT_TRUE(input.arcadeGiveUpPressed());
    tick();
    EXPECT_FALSE(input.arcadeGiveUpPressed()) << "only on the tick the second key goes down";
}

TEST_F(InputManagerTest, KeyJumpAndItsLatch) {
    // Up reads as a jump on its first tick and on every held tick. A jumpLatch set by a consumer
    // then silences the key until everything is released.
    pushKey(SDL_SCANCODE_UP, true);
    tick();
    EXPECT_TRUE(input.keyJumpPressed());
    tick();
    EXPECT_TRUE(input.jumpRequested()) << "true on every tick the key is held";
    EXPECT_TRUE(input.jumpRequested()) << "asking twice gives the same answer";

    input.jumpLatch = true;   // the overlay used this press
    tick();
    EXPECT_FALSE(input.keyJumpPressed());
    EXPECT_TRUE(input.jumpLatch);
    pushKey(SDL_SCANCODE_UP, false);
    tick();
    EXPECT_FALSE(input.keyJumpPressed()) << "release tick: still held as far as actions go";
    // The tick after the release tick finds nothing held, so the latch clears here.
    tick();
    EXPECT_FALSE(input.keyJumpPressed());
    EXPECT_FALSE(input.jumpLatch) << "cleared once everything is released";

    // Pad A also counts as a key jump once the latch is clear.
    pad.values[PadA] = 1.0;
    tick();
    EXPECT_TRUE(input.keyJumpPressed());
}

TEST_F(InputManagerTest, DirectionHeldLatches) {
    // Left reads as -1 on the horizontal axis. directionHeld is false on the push's first tick, so
    // a menu moves once, and true from the second tick.
    pushKey(SDL_SCANCODE_LEFT, true);
    tick();
    EXPECT_EQ(input.horizontalAxis(), -1.0);
    EXPECT_FALSE(input.directionHeld()) << "first tick of a push: the menu moves";
    tick();
    EXPECT_TRUE(input.directionHeld());
    pushKey(SDL_SCANCODE_LEFT, false);
    tick();
    tick();
    EXPECT_FALSE(input.directionHeld());
    EXPECT_FALSE(input.directionLatch);

    // A stick short of 0.9 does not count as a push.
    core->keymap[PadLeftStickX] = {5};
    pad.values[PadLeftStickX] = 0.9;
    tick();
    tick();
    EXPECT_FALSE(input.directionHeld());
    EXPECT_FALSE(input.directionLatch);
}

TEST_F(InputManagerTest, AxesClampEachActionAndTheSum) {
    // Each action is clamped before summing and the sum is clamped again. Horizontal: right key 1
    // plus stick -0.5 gives 0.5. Vertical: up 1 plus stick 3.0 clamped to 1 gives 2, then clamped
    // to 1.
    pushKey(SDL_SCANCODE_RIGHT, true);
    pushKey(SDL_SCANCODE_UP, true);
    pad.values[PadLeftStickX] = -0.5;
    pad.values[PadLeftStickY] = 3.0;
    tick();
    EXPECT_DOUBLE_EQ(input.horizontalAxis(), 0.5);
    EXPECT_DOUBLE_EQ(input.verticalAxis(), 1.0);
    pushKey(SDL_SCANCODE_DOWN, true);
    tick();
    EXPECT_DOUBLE_EQ(input.verticalAxis(), 1.0) << "up 1 - down 1 + analog clamped to 1";
}

TEST_F(InputManagerTest, FingerSteering) {
    // The press point is the reference and only the horizontal offset counts. Up to 30 px reads 0,
    // and the reading grows linearly to full lock at 60 px, with the sign opposite the move.
    // Example: 45 px left gives (45 - 30) / 30 = 0.5, so -0.5.
    input.setInputMethod(InputMethodFinger);
    const struct { int pixels; double steering; } cases[] = {
        {0, 0.0}, {29, 0.0}, {30, 0.0}, {45, -0.5}, {60, -1.0}, {100, -1.0}, {101, -1.0},
        {-29, 0.0}, {-30, 0.0}, {-45, 0.5}, {-60, 1.0}, {-101, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        press(500, 300);
        EXPECT_EQ(input.steering(), 0.0) << "the press starts here";
        moveTo(500 - c.pixels, 320);
        EXPECT_DOUBLE_EQ(input.steering(), c.steering);
        release(500 - c.pixels, 320);
        EXPECT_EQ(input.steering(), 0.0);
    }
}

TEST_F(InputManagerTest, FingerSwipeJumps) {
    // Moving up from the press point must pass 50 px: 400 to 350 is exactly 50 and does not jump,
    // 349 does. After a release, a new press measures from its own point.
    input.setInputMethod(InputMethodFinger);
    press(300, 400);
    EXPECT_FALSE(input.jumpRequested());
    moveTo(300, 350);
    EXPECT_FALSE(input.jumpRequested()) << "exactly 50 px is not enough";
    moveTo(300, 349);
    EXPECT_TRUE(input.jumpRequested());
    release(300, 349);
    EXPECT_FALSE(input.jumpRequested());
    press(300, 349);
    EXPECT_FALSE(input.jumpRequested()) << "a new press starts where it is";
}

TEST_F(InputManagerTest, AccelerometerCurve) {
    // Readings under 50 in size give 0 and readings of 300 or more saturate at 1, with the sign
    // kept. In between, 50 gives about 0.00056 and 150 gives 0.09375, within the 5e-6 tolerance.
    const struct { int32_t reading; double steering; } cases[] = {
        {-301, -1.0}, {-300, -1.0}, {-49, 0.0}, {0, 0.0}, {49, 0.0}, {50, 0.00056}, {300, 1.0}, {301, 1.0},
        {-50, -0.00056}, {150, 0.09375},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(input.tiltSteering(c.reading), c.steering, 5e-6) << c.reading;

    // A desktop reads no tilt; any touch jumps.
    input.setInputMethod(InputMethodAccelerometer);
    EXPECT_EQ(input.steering(), 0.0);
    EXPECT_FALSE(input.jumpRequested());
    press(10, 10);
    EXPECT_TRUE(input.jumpRequested());
}

TEST_F(InputManagerTest, TouchRegions) {
    input.setInputMethod(InputMethodTouch);
    // Steering is -1 for x below 320 and +1 for x above 640, with 320 through 640 neutral. Jump
    // needs y at or below 425; 426 and below that screen height do not jump.
    const struct { int x, y; double steering; bool jump; } cases[] = {
        {0, 0, -1.0, true},        // upper left: jumps and steers left
        {319, 600, -1.0, false},   // left third (960 / 3 = 320)
        {320, 600, 0.0, false},
        {640, 426, 0.0, false},    // 640 is not beyond 960 / 1.5; 426 is the lower third's edge
        {641, 427, 1.0, false},
        {641, 425, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        touch(0, true, c.x, c.y);
        EXPECT_EQ(input.steering(), c.steering);
        EXPECT_EQ(input.jumpRequested(), c.jump);
        touch(0, false, c.x, c.y);
    }
    // A second finger counts too.
    touch(0, true, 500, 600);
    touch(3, true, 900, 600);
    EXPECT_EQ(input.steering(), 1.0);
}

TEST_F(InputManagerTest, OnScreenPadRegions) {
    input.setInputMethod(InputMethodGamePad);
    // Scale 2: left button below x 200, right button from 200 to 400.
    const struct { int x, y; double steering; bool jump; } cases[] = {
        {199, 600, -1.0, false},
        {200, 600, 0.0, false},
        {201, 600, 1.0, false},
        {400, 600, 1.0, false},
        {401, 600, 0.0, false},
        {641, 427, 0.0, true},     // lower right: jump
        {641, 426, 0.0, false},
        {640, 600, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        touch(0, true, c.x, c.y);
        EXPECT_EQ(input.steering(), c.steering);
        EXPECT_EQ(input.jumpRequested(), c.jump);
        touch(0, false, c.x, c.y);
    }
    // Steer with one finger and jump with another.
    touch(1, true, 900, 600);
    touch(2, true, 100, 600);
    EXPECT_EQ(input.steering(), -1.0);
    EXPECT_TRUE(input.jumpRequested());
}

TEST_F(InputManagerTest, KeysSteerInEveryMethod) {
    // setInputMethod runs before idleTicks is set, so it is the steering() query with the key held
    // that zeroes idleTicks, in all five methods.
    pushKey(SDL_SCANCODE_LEFT, true);
    tick();
    for (int32_t method : {0, 1, 2, 3, 4}) {
        input.setInputMethod(method);
        input.idleTicks = 500;
        EXPECT_EQ(input.steering(), -1.0) << method;
        EXPECT_EQ(input.idleTicks, 0);
    }
}

TEST_F(InputManagerTest, TouchSlots) {
    // A new id takes the highest free slot (slot 9 of ten), and asking again for the same id
    // returns the same slot.
    EXPECT_EQ(InputManager::touchSlotFor(0), &InputManager::touches[0]) << "id 0 always lands in slot 0";
    TouchSlot* seven = InputManager::touchSlotFor(7);
    EXPECT_EQ(seven, &InputManager::touches[9]) << "a new id takes the last free slot";
    EXPECT_EQ(InputManager::touchSlotFor(7), seven);

    for (int id = 100; id < 110; ++id)
        touch(id, true, id, id);
    EXPECT_EQ(InputManager::touchSlotFor(200), nullptr) << "all ten taken";
    // With no free slot the event is dropped: no slot ever carries id 200.
    touch(200, true, 1, 1);   // dropped
    for (const TouchSlot& slot : InputManager::touches)
        EXPECT_NE(slot.id, 200);

    // A release keeps the id in its slot with pressed false and the release position; a motion
    // event for a held id updates its position and leaves it pressed.
    touch(104, false, 5, 6);
    TouchSlot* freed = InputManager::touchSlotFor(104);
    ASSERT_NE(freed, nullptr);
    EXPECT_FALSE(freed->pressed);
    EXPECT_EQ(freed->x, 5);
    s3ePointerTouchMotionEvent motion{uint32_t(103), 40, 50};
    InputManager::onTouchMotion(&motion, nullptr);
    EXPECT_EQ(InputManager::touchSlotFor(103)->x, 40);
    EXPECT_TRUE(InputManager::touchSlotFor(103)->pressed);
}

TEST_F(InputManagerTest, DragDelta) {
    // Drag readings as the cases show: 0 with no press, and 0 for a purely vertical move. After
    // the move to x 90, the true reading gives the vertical 80 and the false reading gives the
    // horizontal -10. A release zeroes both, and the next press becomes the new origin.
    EXPECT_EQ(input.dragDelta(false), 0);
    press(100, 100);
    EXPECT_EQ(input.dragDelta(true), 0);
    moveTo(100, 180);
    EXPECT_EQ(input.dragDelta(true), 0) << "a purely vertical drag reads 0";
    moveTo(90, 180);
    EXPECT_EQ(input.dragDelta(true), 80);
    EXPECT_EQ(input.dragDelta(false), -10);
    release(90, 180);
    EXPECT_EQ(input.dragDelta(false), 0);
    press(50, 50);
    EXPECT_EQ(input.dragDelta(false), 0);
    moveTo(60, 50);
    EXPECT_EQ(input.dragDelta(false), 10) << "re-armed at the new press";
}

// Taps through the platform's pointer, as the mouse makes them.
TEST_F(InputManagerTest, TapNeedsPressAndReleaseClose) {
    // Scale 1: dx of 49 either way still taps and 50 does not, while y also moves by dx / 2.
    input.bindScreenMetrics(480, 720, 1.0);
    const struct { int dx; bool tap; } cases[] = {{0, true}, {49, true}, {50, false}, {-49, true}, {-50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        testsupport::pushMouse(200, 200, true);
        tick();
        // No tap is reported while the button is down or on the move tick; it comes on the release
        // tick only.
        EXPECT_EQ(input.tap().x, 0.0);
        pushMouseMotion(200 + c.dx, 200 + c.dx / 2);
        tick();
        EXPECT_EQ(input.tap().x, 0.0);
        testsupport::pushMouse(200 + c.dx, 200 + c.dx / 2, false);
        tick();
        const Vector2 tap = input.tap();
        if (c.tap) {
            EXPECT_EQ(tap.x, 200 + c.dx);
            EXPECT_EQ(tap.y, 200 + c.dx / 2);
        } else {
            EXPECT_EQ(tap.x, 0.0);
            EXPECT_EQ(tap.y, 0.0);
        }
        // pressPos is cleared after every release, whether or not it made a tap.
        EXPECT_EQ(input.pressPos.x, 0.0);
        tick();
        EXPECT_EQ(input.tap().x, 0.0) << "reported once";
    }
    // The mouse button also fed the touch table through the registered callbacks.
    testsupport::pushMouse(321, 123, true);
    tick();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(InputManager::touches[0].pressed);
    EXPECT_EQ(InputManager::touches[0].x, 321);
    testsupport::pushMouse(321, 123, false);
    tick();
    EXPECT_FALSE(input.pointerDown());
    EXPECT_FALSE(InputManager::touches[0].pressed);
}

TEST_F(InputManagerTest, TapRadiusFollowsTheScale) {
    // Scale 2: 99 px is still a tap.
    testsupport::pushMouse(300, 300, true);
    tick();
    // tap() is called here and on 435 to keep a tick's query pattern; each returns no tap while
    // the button is down.
    input.tap();
    pushMouseMotion(399, 300);
    tick();
    input.tap();
    testsupport::pushMouse(399, 300, false);
    tick();
    EXPECT_EQ(input.tap().x, 399.0);
    // Only positions seen while down count: a release far away taps where the pointer last was.
    testsupport::pushMouse(300, 300, true);
    tick();
    input.tap();
    // No motion event is pushed, so the release at x 900 is not a position seen while down and the
    // tap lands at 300.
    testsupport::pushMouse(900, 300, false);
    tick();
    EXPECT_EQ(input.tap().x, 300.0);
}

// The pointer is read once per tick: every query of the tick sees the same tap
// and down state, and a click whose press and release both fall between two
// ticks (a touchpad's tap-to-click) is one tap.
TEST_F(InputManagerTest, EveryQueryOfATickSeesTheSameSnapshot) {
    input.bindScreenMetrics(480, 720, 1.0);
    const struct {
        const char* name;
        bool releaseInSameTick;
    } cases[] = {{"press and release on separate ticks", false}, {"press and release inside one tick", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the same-tick case, press and release reach the callbacks in one yield, and update
        // still reports one tap at the press point.
        testsupport::pushMouse(120, 80, true);
        if (!c.releaseInSameTick) {
            tick();
            EXPECT_TRUE(input.pointerDown());
            EXPECT_EQ(input.tap().x, 0.0);
        }
        testsupport::pushMouse(122, 81, false);
        tick();
        for (int query = 0; query < 3; ++query) {
            SCOPED_TRACE(query);
            const Vector2 tap = input.tap();
            EXPECT_EQ(tap.x, 120.0) << "where it went down: the release is not seen while down";
            EXPECT_EQ(tap.y, 80.0);
            // pointerDown is true for the tick only when the press arrived in that same tick.
            EXPECT_EQ(input.pointerDown(), c.releaseInSameTick) << "down during the tick only when it was pressed in it";
            EXPECT_EQ(input.dragDelta(false), 0);
        }
        tick();
        EXPECT_EQ(input.tap().x, 0.0) << "the next tick has no tap";
        EXPECT_FALSE(input.pointerDown());
    }
    // A quick click far from where it went down is still no tap.
    testsupport::pushMouse(100, 100, true);
    pushMouseMotion(300, 100);
    testsupport::pushMouse(300, 100, false);
    tick();
    EXPECT_EQ(input.tap().x, 0.0);
    EXPECT_EQ(input.pressPos.x, 0.0) << "the press is forgotten with the release";
}

TEST_F(InputManagerTest, ShutdownUnregistersTheCallbacks) {
    input.shutdown();
    // The yield drains this press, but with the callbacks unregistered slot 0 stays up.
    testsupport::pushMouse(77, 88, true);
    s3eDeviceYield(33);
    EXPECT_FALSE(InputManager::touches[0].pressed);
    input.init(core.get());   // TearDown shuts down again
}

TEST_F(InputManagerTest, ResetLatchesClearsAll) {
    // resetLatches also clears alwaysShowPointer, not only the three action latches.
    input.jumpLatch = input.confirmLatch = input.directionLatch = input.alwaysShowPointer = true;
    input.resetLatches();
    EXPECT_FALSE(input.jumpLatch || input.confirmLatch || input.directionLatch || input.alwaysShowPointer);
}

} // namespace
