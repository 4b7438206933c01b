#pragma once
// Answers the game's input questions (confirm, back, jump, steer, tap, drag,
// menu axes) the same way for every input method: pointer and touch positions
// are read according to the current method, and the key and pad actions of the
// InputCore work on top in every method.
#include <cstdint>

#include "core/Geometry.h"
#include "core/InputCore.h"

enum InputMethod : int32_t {
    InputMethodKeyboard = 0,
    InputMethodFinger = 1,         // drag steering, swipe jump
    InputMethodAccelerometer = 2,  // tilt steering
    InputMethodTouch = 3,          // screen regions
    InputMethodGamePad = 4,        // on-screen pad buttons
};

// One finger of the touch table, in screen pixels.
struct TouchSlot {
    int32_t x = 0;
    int32_t y = 0;
    bool pressed = false;
    int32_t id = 0;
};

// Where the current press started; re-armed when the finger lifts.
struct PressTracker {
    bool armed = true;
    int32_t startX = 0;
    int32_t startY = 0;
};

class InputManager {
public:
    static constexpr int kTouchSlots = 10;
    static constexpr int32_t kIdleCap = 99999;
    static constexpr int32_t kPointerHideTicks = 9000;

    // Adds section "keymap" to the core's key map, registers the pointer
    // callbacks and starts the accelerometer.
    void init(InputCore* inputCore = gInputCore);
    void shutdown();
    // Once per game tick, before the state's update. Takes the tick's one
    // snapshot of the pointer, which tap, pointerDown and dragDelta all answer from.
    void update();
    // The screen sides in pixels and the UI scale (long side / 480); the game
    // passes them on every loop turn, so a resize is seen at once.
    void bindScreenMetrics(int32_t shortSidePx, int32_t longSidePx, double uiScale);

    void setInputMethod(int32_t inputMethod);
    void resetLatches();
    // For a screen that has just appeared: only presses that begin from now on
    // count. The pointer's current press ends without a tap, and a confirm,
    // direction or pad back held now does nothing until it is let go.
    void onlyFreshPresses();

    bool pointerVisible() const;
    bool confirmPressed();
    bool confirmHeld();
    bool directionHeld();
    bool backPressed();
    bool arcadeGiveUpPressed() const;
    bool keyJumpPressed();
    bool jumpRequested();
    double horizontalAxis() const;   // right positive, -1..1
    double verticalAxis() const;     // up positive, -1..1
    double steering();               // the crowd's steering, -1..1
    // Steering of an accelerometer reading (300 is full tilt): a dead zone below
    // 50, then a smooth curve up to 1.
    double tiltSteering(int32_t reading) const;
    // The tick's tap, the same for every query of the tick. A press and release
    // inside one tick is a tap too. (0, 0): no tap.
    Vector2 tap();
    // Whether the pointer was down at any moment of the tick.
    bool pointerDown();
    int32_t dragDelta(bool vertical);

    bool jumpLatch = false;
    int32_t method = InputMethodGamePad;
    int32_t shortSide = 0;
    int32_t longSide = 0;
    double scale = 1.0;
    bool alwaysShowPointer = false;
    int32_t idleTicks = kIdleCap;
    bool confirmLatch = false;
    bool directionLatch = false;
    double accelExponent = 5.0;
    int32_t tapX = 0;
    int32_t tapY = 0;
    Vector2 pressPos;
    InputCore* core = nullptr;   // not owned

    // Module-wide pointer state, fed by the platform's pointer callbacks.
    static TouchSlot touches[kTouchSlots];
    static bool multiTouch;
    static PressTracker dragTracker;
    static PressTracker swipeTracker;
    static PressTracker steerTracker;
    // Where the first press since the last snapshot went down, and where the
    // pointer last was while down; fed by the pointer callbacks.
    static bool pressSinceSnapshot;
    static Vector2 pressSincePos;
    static Vector2 lastDownPos;

    // The slot of a touch id (the last free slot for a new id); null when all are taken.
    static TouchSlot* touchSlotFor(int32_t touchId);
    static int32_t onTouchEvent(void* systemData, void* userData);
    static int32_t onTouchMotion(void* systemData, void* userData);
    static int32_t onButtonEvent(void* systemData, void* userData);
    static int32_t onMotionEvent(void* systemData, void* userData);

private:
    void takePointerSnapshot();
    static void notePointer(bool pressedNow, bool wasPressed, int32_t x, int32_t y);

    Vector2 tapThisTick_;
    bool pointerDownThisTick_ = false;
    bool pointerHeld_ = false;     // down at the last snapshot
    bool staleTap_ = false;        // the current press began before the screen
    bool staleBack_ = false;       // pad Back or B held since before the screen

    PadSource* pad() const { return core ? core->boundPad() : nullptr; }
    bool padHeld(int32_t code) const;
    bool anyTouchPressed() const;
};
