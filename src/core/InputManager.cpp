/*
 * Builds the game's high-level input on top of InputCore. Static pointer callbacks fill the static
 * touch slots and press records. Each update() snapshots the pointer into this tick's tap state,
 * ticks the core and advances the idle counter. Queries such as jumpRequested, steering and
 * backPressed mix keyboard and pad actions with touch gestures, depending on the current input
 * method. The latches make the "held" queries true only from the second consecutive call. init
 * must run before update, and shutdown unregisters the callback pair that init chose from
 * multiTouch.
 */
#include "core/InputManager.h"

#include <algorithm>
#include <cmath>

#include "core/storage/PersistenceStore.h"
#include "platform/s3eAccelerometer.h"
#include "platform/s3eDevice.h"
#include "platform/s3ePointer.h"

// These are static because the pointer callbacks are plain functions with no instance to write to.
TouchSlot InputManager::touches[InputManager::kTouchSlots];
bool InputManager::multiTouch = false;
PressTracker InputManager::dragTracker;
PressTracker InputManager::swipeTracker;
PressTracker InputManager::steerTracker;
bool InputManager::pressSinceSnapshot = false;
Vector2 InputManager::pressSincePos;
Vector2 InputManager::lastDownPos;

namespace {

const std::string kSettingsSection = "inputmanager";

// The section is not loaded by anyone, so these read their defaults.
bool setting(const std::string& key, bool fallback) {
    // Without a store, the fallback is returned.
    return gPersistenceStore ? gPersistenceStore->getBoolOr(kSettingsSection, key, fallback) : fallback;
}

bool accelerometerEnabled() {
    return setting("accelerometer", true);
}

double clampUnit(double value) {
    return std::clamp(value, -1.0, 1.0);
}

bool isDesktop(int32_t osId) {
    // These OS ids make init start with the keyboard method; any other id starts with the game pad
    // method.
    return osId == 3 || osId == 5 || osId == 13 || osId == 25;
}

// Starts a press at the slot's position the first time it is seen pressed.
void track(PressTracker& tracker, const TouchSlot& slot) {
    // armed means no start is recorded yet. The start is taken on the first pressed sighting only,
    // so later calls measure against it. Callers set armed again when the slot is released.
    if (tracker.armed) {
        tracker.startX = slot.x;
        tracker.startY = slot.y;
        tracker.armed = false;
    }
}

} // namespace

void InputManager::init(InputCore* inputCore) {
    core = inputCore;
    if (core)
        core->loadKeymap("keymap");

    jumpLatch = false;
    confirmLatch = false;
    directionLatch = false;
    alwaysShowPointer = false;
    // The counter starts at the cap; only the keyboard method resets it to 0 further down.
    idleTicks = kIdleCap;
    method = isDesktop(s3eDeviceGetInt(S3E_DEVICE_OS)) ? InputMethodKeyboard : InputMethodGamePad;
    accelExponent = 5.0;
    pressPos = Vector2();
    pressSinceSnapshot = false;
    tapThisTick_ = Vector2();
    pointerDownThisTick_ = false;

    // The callback pair chosen here decides which pair shutdown unregisters.
    multiTouch = s3ePointerGetInt(S3E_POINTER_MULTI_TOUCH_AVAILABLE) != 0;
    if (multiTouch) {
        s3ePointerRegister(S3E_POINTER_TOUCH_EVENT, &InputManager::onTouchEvent, nullptr);
        s3ePointerRegister(S3E_POINTER_TOUCH_MOTION_EVENT, &InputManager::onTouchMotion, nullptr);
    } else {
        s3ePointerRegister(S3E_POINTER_BUTTON_EVENT, &InputManager::onButtonEvent, nullptr);
        s3ePointerRegister(S3E_POINTER_MOTION_EVENT, &InputManager::onMotionEvent, nullptr);
    }

    if (accelerometerEnabled())
        s3eAccelerometerStart();
    if (PadSource* p = pad())
        p->update();
    if (method == InputMethodKeyboard)
        idleTicks = 0;
    alwaysShowPointer = setting("always_show_pointer", false);
}

void InputManager::shutdown() {
    if (accelerometerEnabled())
        s3eAccelerometerStop();
    if (multiTouch) {
        s3ePointerUnRegister(S3E_POINTER_TOUCH_EVENT, &InputManager::onTouchEvent);
        s3ePointerUnRegister(S3E_POINTER_TOUCH_MOTION_EVENT, &InputManager::onTouchMotion);
    } else {
        s3ePointerUnRegister(S3E_POINTER_BUTTON_EVENT, &InputManager::onButtonEvent);
        s3ePointerUnRegister(S3E_POINTER_MOTION_EVENT, &InputManager::onMotionEvent);
    }
}

void InputManager::bindScreenMetrics(int32_t shortSidePx, int32_t longSidePx, double uiScale) {
    shortSide = shortSidePx;
    longSide = longSidePx;
    scale = uiScale;
}

void InputManager::update() {
    // The snapshot comes first, so the tap state reflects the events delivered before this tick.
    takePointerSnapshot();
    if (core)
        core->update();
    // min keeps the counter from growing without bound; alwaysShowPointer pins it at 0, which
    // keeps pointerVisible true.
    idleTicks = std::min(idleTicks + 1, kIdleCap);
    if (alwaysShowPointer)
        idleTicks = 0;
    if (PadSource* p = pad())
        p->update();
}

void InputManager::setInputMethod(int32_t inputMethod) {
    method = inputMethod;
    if (method == InputMethodKeyboard)
        idleTicks = 0;
}

void InputManager::resetLatches() {
    jumpLatch = false;
    // This also clears alwaysShowPointer, which init read from the settings.
    alwaysShowPointer = false;
    confirmLatch = false;
    directionLatch = false;
}

bool InputManager::pointerVisible() const {
    return idleTicks <= kPointerHideTicks;
}

bool InputManager::padHeld(int32_t code) const {
    PadSource* p = pad();
    return p && p->input(0, code) != 0.0;
}

bool InputManager::anyTouchPressed() const {
    return std::any_of(std::begin(touches), std::end(touches), [](const TouchSlot& s) { return s.pressed; });
}

bool InputManager::confirmPressed() {
    // The keyboard counts only on its first tick down, but a held pad A counts on every call.
    const bool found = (core && core->pressed(InputActionConfirm)) || padHeld(PadA);
    if (found)
        idleTicks = 0;
    return found;
}

// For example, with pad A held, the first call sets the latch and returns false, and the second
// returns true. Any call without a press clears the latch.
bool InputManager::confirmHeld() {
    if (!confirmPressed()) {
        confirmLatch = false;
        return false;
    }
    if (!confirmLatch) {
        confirmLatch = true;
        return false;
    }
    return true;
}

bool InputManager::directionHeld() {
    // Either axis past 0.9 counts as a direction; the latch then works like confirmHeld.
    if (!(std::fabs(horizontalAxis()) > 0.9 || std::fabs(verticalAxis()) > 0.9)) {
        directionLatch = false;
        return false;
    }
    if (!directionLatch) {
        directionLatch = true;
        return false;
    }
    return true;
}

bool InputManager::backPressed() {
    const bool padBack = padHeld(PadBack) || padHeld(PadB);
    // staleBack_ survives only while back or B stays held since onlyFreshPresses marked it. After
    // a release it clears, so the next press counts.
    staleBack_ = staleBack_ && padBack;
    if (padBack && !staleBack_) {
        idleTicks = 0;
        return true;
    }
    // Otherwise the result is the keyboard back edge or a quit request from the device.
    return (core && core->pressed(InputActionBack)) || s3eDeviceCheckQuitRequest();
}

bool InputManager::arcadeGiveUpPressed() const {
    // The hold action must be non-zero while the press action changes from zero this tick.
    return core && clampUnit(core->actions[InputActionGiveUpHold]) != 0.0
           && core->pressed(InputActionGiveUpPress);
}

bool InputManager::keyJumpPressed() {
    const bool found = (core && (clampUnit(core->actions[InputActionUp]) != 0.0
                                 || clampUnit(core->actions[InputActionConfirm]) != 0.0))
                       || padHeld(PadA);
    // Releasing every jump input clears the latch; while something is held, the result is the
    // inverse of the latch.
    if (!found) {
        jumpLatch = false;
        return false;
    }
    idleTicks = 0;
    return !jumpLatch;
}

bool InputManager::jumpRequested() {
    // For example, shortSide 480 gives 320. With the touch method, any pressed touch with y below
    // 320 jumps.
    const int32_t lowerThird = static_cast<int32_t>(shortSide * 2.0 / 3.0);
    if (method == InputMethodTouch) {
        for (const TouchSlot& s : touches)
            if (s.pressed && s.y < lowerThird)
                return true;
    }
    if (keyJumpPressed())
        return true;
    if (method == InputMethodFinger) {
        const TouchSlot& finger = touches[0];
        if (finger.pressed) {
            track(swipeTracker, finger);
            // This is an upward swipe of more than 50 px. For example, a start at y 400 and a
            // finger now at 340 gives 390 < 400, so it jumps.
            if (finger.y + 50 < swipeTracker.startY)
                return true;
        } else {
            swipeTracker.armed = true;
        }
    }
    if (method == InputMethodAccelerometer && anyTouchPressed())
        return true;
    if (method == InputMethodGamePad) {
        // For example, longSide 800 gives about 533.3. A pressed touch with y above lowerThird and
        // x above that jumps.
        const double rightThird = longSide - longSide / 3.0;
        for (const TouchSlot& s : touches)
            if (s.pressed && s.y > lowerThird && s.x > rightThird)
                return true;
    }
    return false;
}

double InputManager::horizontalAxis() const {
    if (!core)
        return 0.0;
    const double* a = core->actions;
    // Each input is clamped before summing, then the sum is clamped again. For example, two right
    // keys give 2, clamped to 1; left 0 and analog 0.5 make 1.5, which becomes 1.
    return clampUnit(clampUnit(a[InputActionRight]) - clampUnit(a[InputActionLeft])
                     + clampUnit(a[InputActionHorizontalAnalog]));
}

double InputManager::verticalAxis() const {
    if (!core)
        return 0.0;
    const double* a = core->actions;
    return clampUnit(clampUnit(a[InputActionUp]) - clampUnit(a[InputActionDown])
                     + clampUnit(a[InputActionVerticalAnalog]));
}

double InputManager::steering() {
    if (method == InputMethodTouch) {
        for (const TouchSlot& s : touches) {
            if (!s.pressed)
                continue;
            // longSide / 3 is an integer division, for example 800 gives 266; longSide / 1.5 gives
            // about 533.3. A touch between the two is passed over.
            if (s.x < longSide / 3)
                return -1.0;
            if (s.x > longSide / 1.5)
                return 1.0;
        }
    }

    const double h = horizontalAxis();
    // A non-zero keyboard or pad axis wins over every touch and tilt method below.
    if (h != 0.0) {
        idleTicks = 0;
        return h;
    }

    if (method == InputMethodFinger) {
        const TouchSlot& finger = touches[0];
        if (!finger.pressed) {
            steerTracker.armed = true;
        } else {
            track(steerTracker, finger);
            // Full deflection 60 px from where the finger went down.
            const int32_t d = steerTracker.startX - finger.x;
            if (std::abs(d) < 30)
                return 0.0;
            // For example, d = 45 gives (30 - 45) / 30 = -0.5, and d = -45 gives 0.5.
            if (d > 30)
                return d > 100 ? -1.0 : std::max(-1.0, (30 - d) / 30.0);
            if (d < -30)
                return d < -100 ? 1.0 : std::min(1.0, (-d - 30) / 30.0);
        }
    }

    if (method == InputMethodAccelerometer && accelerometerEnabled())
        return tiltSteering(s3eAccelerometerGetX());

    if (method == InputMethodGamePad) {
        const double s = scale;
        // For example, scale 1.5 gives b = 150. A touch at x < 150 steers -1, one above 150 up to
        // 300 steers +1, and one above 300 is skipped.
        const int32_t b = static_cast<int32_t>(s * 100.0);
        for (const TouchSlot& t : touches) {
            if (!t.pressed)
                continue;
            if (t.x < b)
                return -1.0;
            if (t.x > s * 200.0)
                continue;
            if (t.x > b)
                return 1.0;
        }
    }
    return 0.0;
}

double InputManager::tiltSteering(int32_t reading) const {
    if (reading < -300)
        return -1.0;
    if (reading > 300)
        return 1.0;
    if (reading > -50 && reading < 50)
        return 0.0;
    // The curve reaches 1 at u = 1, so it meets the clamped range at 300. For example, reading 150
    // with k = 5 gives 0.5^5 * (5 - 4 * 0.5) = 0.09375.
    const double u = std::abs(reading) / 300.0;
    const double k = accelExponent;
    const double value = std::pow(u, k) * (k - (k - 1.0) * u);
    return reading < 0 ? -value : value;
}

void InputManager::takePointerSnapshot() {
    s3ePointerUpdate();
    const int32_t state = s3ePointerGetState(0);
    const bool down = (state & S3E_POINTER_STATE_DOWN) != 0;
    // Pressed and released again before this tick: the press still counts.
    const bool quickPress = !down && pressSinceSnapshot && (state & S3E_POINTER_STATE_PRESSED);
    if (down) {
        // While down, the tap position follows the live pointer; after a quick press it comes from
        // lastDownPos, which the callbacks set.
        tapX = s3ePointerGetX();
        tapY = s3ePointerGetY();
    } else if (quickPress) {
        tapX = static_cast<int32_t>(lastDownPos.x);
        tapY = static_cast<int32_t>(lastDownPos.y);
    }
    // A pressPos of (0,0) means no press is recorded. The press position comes from the callback
    // record when one was made since the last snapshot.
    if ((down || quickPress) && pressPos.x == 0.0 && pressPos.y == 0.0)
        pressPos = pressSinceSnapshot ? pressSincePos : Vector2(tapX, tapY);
    pressSinceSnapshot = false;
    pointerDownThisTick_ = down || quickPress;
    pointerHeld_ = down;

    tapThisTick_ = Vector2();
    if (!(state & S3E_POINTER_STATE_RELEASED))
        return;
    if (staleTap_) {
        // The end of a press that began before the screen appeared: no tap.
        staleTap_ = false;
        pressPos = Vector2();
        return;
    }
    // For example, with scale 2, r = 100. A press at (200,300) released at (250,380) taps at
    // (250,380); a release at (310,300) does not tap.
    const double r = 50.0 * scale;
    const bool near = pressPos.x > tapX - r && pressPos.x < tapX + r
                      && pressPos.y > tapY - r && pressPos.y < tapY + r;
    pressPos = Vector2();
    if (near)
        tapThisTick_ = Vector2(tapX, tapY);
}

void InputManager::onlyFreshPresses() {
    // Holds present now are marked stale. The two calls below bring confirmLatch and
    // directionLatch up to the current input.
    staleTap_ = pointerHeld_;
    staleBack_ = padHeld(PadBack) || padHeld(PadB);
    confirmHeld();
    directionHeld();
}

Vector2 InputManager::tap() {
    return tapThisTick_;
}

bool InputManager::pointerDown() {
    return pointerDownThisTick_;
}

int32_t InputManager::dragDelta(bool vertical) {
    const TouchSlot& finger = touches[0];
    if (!finger.pressed) {
        dragTracker.armed = true;
        return 0;
    }
    track(dragTracker, finger);
    if (finger.x == dragTracker.startX)
        return 0;
    return vertical ? finger.y - dragTracker.startY : finger.x - dragTracker.startX;
}

void InputManager::notePointer(bool pressedNow, bool wasPressed, int32_t x, int32_t y) {
    // Only the first press since the last snapshot is recorded; takePointerSnapshot clears the
    // flag.
    if (pressedNow && !wasPressed && !pressSinceSnapshot) {
        pressSinceSnapshot = true;
        pressSincePos = Vector2(x, y);
    }
    if (pressedNow)
        lastDownPos = Vector2(x, y);
}

TouchSlot* InputManager::touchSlotFor(int32_t touchId) {
    // A slot whose id matches wins. Otherwise the last unpressed slot in array order is given the
    // new id. When every slot is pressed under other ids, the result is null and the event is
    // dropped.
    TouchSlot* candidate = nullptr;
    for (TouchSlot& slot : touches) {
        if (slot.id == touchId)
            return &slot;
        if (!slot.pressed)
            candidate = &slot;
    }
    if (candidate)
        candidate->id = touchId;
    return candidate;
}

int32_t InputManager::onTouchEvent(void* systemData, void*) {
    const auto* event = static_cast<const s3ePointerTouchEvent*>(systemData);
    if (TouchSlot* slot = touchSlotFor(static_cast<int32_t>(event->touchID))) {
        // notePointer runs before the slot changes, so wasPressed is the old state.
        notePointer(event->pressed != 0, slot->pressed, event->x, event->y);
        slot->pressed = event->pressed != 0;
        slot->x = event->x;
        slot->y = event->y;
    }
    return 0;
}

int32_t InputManager::onTouchMotion(void* systemData, void*) {
    const auto* event = static_cast<const s3ePointerTouchMotionEvent*>(systemData);
    if (TouchSlot* slot = touchSlotFor(static_cast<int32_t>(event->touchID))) {
        // Motion passes the same state twice, so it only moves lastDownPos while the slot is
        // pressed.
        notePointer(slot->pressed, slot->pressed, event->x, event->y);
        slot->x = event->x;
        slot->y = event->y;
    }
    return 0;
}

int32_t InputManager::onButtonEvent(void* systemData, void*) {
    const auto* event = static_cast<const s3ePointerEvent*>(systemData);
    // Without multi-touch, the single pointer always lives in touches[0].
    notePointer(event->pressed != 0, touches[0].pressed, event->x, event->y);
    touches[0].pressed = event->pressed != 0;
    touches[0].x = event->x;
    touches[0].y = event->y;
    return 0;
}

int32_t InputManager::onMotionEvent(void* systemData, void*) {
    const auto* event = static_cast<const s3ePointerMotionEvent*>(systemData);
    notePointer(touches[0].pressed, touches[0].pressed, event->x, event->y);
    touches[0].x = event->x;
    touches[0].y = event->y;
    return 0;
}
