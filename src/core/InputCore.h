#pragma once
// Turns the keyboard and the first game pad into numbered actions, each a sum
// of this tick's inputs. Which key feeds which action comes from key-map
// sections of the settings store ("Key<code>" = action id).
#include <cstdint>
#include <string>
#include <vector>

#include "core/IntervalTimer.h"

enum InputAction : int32_t {
    InputActionUp = 1,
    InputActionDown = 2,
    InputActionLeft = 3,
    InputActionRight = 4,
    InputActionHorizontalAnalog = 5,
    InputActionVerticalAnalog = 6,
    InputActionConfirm = 9,
    InputActionBack = 10,
    InputActionGiveUpHold = 13,    // arcade give-up: held ...
    InputActionGiveUpPress = 14,   // ... together with this one pressed
};

// Key codes: 0-213 keyboard, 214 never fed, 215-232 inputs of game pad 0.
enum PadInput : int32_t {
    PadLeftStickX = 215, PadLeftStickY, PadRightStickX, PadRightStickY,
    PadDPadX, PadDPadY, PadLeftThumb, PadRightThumb,
    PadA, PadB, PadX, PadY, PadLeftShoulder, PadRightShoulder,
    PadStart, PadBack, PadLeftTrigger, PadRightTrigger,   // 232
};

// Game pad access as the input code sees it. The real one goes through the pad
// extension; tests supply their own.
class PadSource {
public:
    virtual ~PadSource() = default;
    virtual bool available() = 0;                 // the extension is bound (quietly)
    virtual void update() = 0;                    // poll the pads
    virtual bool isConnected(int32_t pad) = 0;
    virtual double input(int32_t pad, int32_t code) = 0;   // code PadLeftStickX..PadRightTrigger
};

// The pad extension through its bindings (src/core/ExtXInput.h).
PadSource* gamePadExtension();

class InputCore {
public:
    static constexpr int kActionCount = 19;
    static constexpr int kKeyCodeCount = 233;
    static constexpr int kKeyboardCodeCount = 214;   // 0..213 are fed from the keyboard

    // Reads the key map named by "input"/"keymapfile" (default "default_keymap").
    explicit InputCore(PadSource* pad = gamePadExtension());
    ~InputCore() = default;
    InputCore(const InputCore&) = delete;
    InputCore& operator=(const InputCore&) = delete;

    // One input tick: keyboard, pad check, then this tick's action sums.
    void update();
    // Appends the bindings of one key-map section.
    void loadKeymap(const std::string& section);

    // An action is pressed this tick when it is non-zero now and was zero before.
    bool pressed(int32_t action) const {
        return actions[action] != 0.0 && previousActions[action] == 0.0;
    }
    // The pad when its extension is bound, else null (whether or not a pad is plugged in).
    PadSource* boundPad() const { return pad && pad->available() ? pad : nullptr; }

    double actions[kActionCount] = {};
    double previousActions[kActionCount] = {};
    std::vector<std::vector<int32_t>> keymap;   // kKeyCodeCount lists of action ids
    bool padConnected = false;
    IntervalTimer padTimer;
    PadSource* pad = nullptr;   // not owned
};

extern InputCore* gInputCore;
