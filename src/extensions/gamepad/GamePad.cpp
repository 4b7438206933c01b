// libxq_xinput.so: up to four game pads over SDL's game-controller API (any pad
// SDL's controller database knows), offered as 21 plain functions. The pads are
// polled only by xq_xinputUpdate; every query answers from that last poll.
//
// The controller subsystem is SDL's one per process, shared with the platform's
// vibration: opening a pad the platform already opened gives the same controller.
#include "platform/s3eEdk.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPads = 4;

// One pad's state as the last poll left it; sticks up and right positive.
struct PadState {
    uint32_t packet;
    uint16_t buttons;
    uint8_t leftTrigger, rightTrigger;
    int16_t leftX, leftY, rightX, rightY;
};

enum ButtonMask : uint16_t {
    DPadUp = 0x0001, DPadDown = 0x0002, DPadLeft = 0x0004, DPadRight = 0x0008,
    StartMask = 0x0010, BackMask = 0x0020, LeftThumbMask = 0x0040, RightThumbMask = 0x0080,
    LeftShoulderMask = 0x0100, RightShoulderMask = 0x0200,
    AMask = 0x1000, BMask = 0x2000, XMask = 0x4000, YMask = 0x8000,
};

constexpr int kLeftDeadZone = 7849;
constexpr int kRightDeadZone = 8689;

struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t mask;
};
constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, DPadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, DPadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, DPadRight},
    {SDL_CONTROLLER_BUTTON_START, StartMask},      {SDL_CONTROLLER_BUTTON_BACK, BackMask},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, LeftThumbMask}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, RightThumbMask},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, LeftShoulderMask},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, RightShoulderMask},
    {SDL_CONTROLLER_BUTTON_A, AMask}, {SDL_CONTROLLER_BUTTON_B, BMask},
    {SDL_CONTROLLER_BUTTON_X, XMask}, {SDL_CONTROLLER_BUTTON_Y, YMask},
};

PadState gState[kPads];
bool gConnected[kPads];
SDL_GameController* gController[kPads];
bool gSubsystem = false;

// Out-of-range pad numbers read as a pad that is not connected.
bool valid(int pad) { return pad >= 0 && pad < kPads; }

int16_t axis(SDL_GameController* c, SDL_GameControllerAxis a)
{
    return SDL_GameControllerGetAxis(c, a);
}

// SDL's vertical axes grow downward; the pads' grow upward.
int16_t upward(int16_t v)
{
    return static_cast<int16_t>(v == INT16_MIN ? INT16_MAX : -v);
}

// SDL's triggers run 0 to 32767; the pad records keep 0 to 255.
uint8_t trigger(int16_t v)
{
    const int clamped = v < 0 ? 0 : v;
    return static_cast<uint8_t>((clamped * 255 + 16383) / 32767);
}

void closeAll()
{
    for (SDL_GameController*& c : gController) {
        if (c)
            SDL_GameControllerClose(c);
        c = nullptr;
    }
}

void clearState()
{
    for (int pad = 0; pad < kPads; ++pad) {
        gState[pad] = PadState{};
        gConnected[pad] = false;
    }
}

bool held(SDL_JoystickID id)
{
    for (SDL_GameController* c : gController)
        if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id)
            return true;
    return false;
}

// Pads that were unplugged leave their place; newly plugged ones take the lowest free place.
void trackPads()
{
    for (SDL_GameController*& c : gController)
        if (c && !SDL_GameControllerGetAttached(c)) {
            SDL_GameControllerClose(c);
            c = nullptr;
        }
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices; ++device) {
        // The held test first: asking SDL's controller database is the costly part.
        if (held(SDL_JoystickGetDeviceInstanceID(device)) || !SDL_IsGameController(device))
            continue;
        int free = 0;
        while (free < kPads && gController[free])
            ++free;
        if (free == kPads)
            return;
        gController[free] = SDL_GameControllerOpen(device);
    }
}

PadState poll(SDL_GameController* c, uint32_t packet)
{
    PadState s{};
    s.packet = packet + 1;
    for (const ButtonBit& b : kButtons)
        if (SDL_GameControllerGetButton(c, b.button))
            s.buttons |= b.mask;
    s.leftTrigger = trigger(axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.rightTrigger = trigger(axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    s.leftX = axis(c, SDL_CONTROLLER_AXIS_LEFTX);
    s.leftY = upward(axis(c, SDL_CONTROLLER_AXIS_LEFTY));
    s.rightX = axis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    s.rightY = upward(axis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    return s;
}

// Linear from 0 at the dead zone to 1.0 at full deflection (32768), signed.
double stick(int16_t v, int deadZone)
{
    const int m = std::abs(static_cast<int>(v));
    if (m < deadZone)
        return 0.0;
    const double value = static_cast<double>(m - deadZone) / (32768 - deadZone);
    return std::copysign(std::fmin(value, 1.0), static_cast<double>(v));
}

int xq_xinputUpdate()
{
    if (gSubsystem) {
        SDL_GameControllerUpdate();
        trackPads();
    }
    for (int pad = 0; pad < kPads; ++pad) {
        const uint32_t packet = gState[pad].packet;
        gState[pad] = PadState{};
        gConnected[pad] = gController[pad] != nullptr;
        if (gConnected[pad])
            gState[pad] = poll(gController[pad], packet);
    }
    return 0;
}

bool xq_xinputIsConnected(int pad) { return valid(pad) && gConnected[pad]; }

bool xq_xinputVibrate(int pad, uint16_t left, uint16_t right)
{
    if (!xq_xinputIsConnected(pad))
        return false;
    SDL_GameControllerRumble(gController[pad], left, right, SDL_HAPTIC_INFINITY);
    return true;
}

double leftStickX(int pad) { return xq_xinputIsConnected(pad) ? stick(gState[pad].leftX, kLeftDeadZone) : 0.0; }
double leftStickY(int pad) { return xq_xinputIsConnected(pad) ? stick(gState[pad].leftY, kLeftDeadZone) : 0.0; }
double rightStickX(int pad) { return xq_xinputIsConnected(pad) ? stick(gState[pad].rightX, kRightDeadZone) : 0.0; }
double rightStickY(int pad) { return xq_xinputIsConnected(pad) ? stick(gState[pad].rightY, kRightDeadZone) : 0.0; }

// The d-pad pair reads the stored buttons, which are zero for a pad not connected.
uint16_t buttons(int pad) { return valid(pad) ? gState[pad].buttons : 0; }
double dPadX(int pad)
{
    if (buttons(pad) & DPadLeft)
        return -1.0;
    return (buttons(pad) & DPadRight) ? 1.0 : 0.0;
}
double dPadY(int pad)
{
    if (buttons(pad) & DPadUp)
        return 1.0;
    return (buttons(pad) & DPadDown) ? -1.0 : 0.0;
}

template <uint16_t Mask>
bool button(int pad)
{
    return xq_xinputIsConnected(pad) && (gState[pad].buttons & Mask) != 0;
}

double leftTrigger(int pad) { return xq_xinputIsConnected(pad) ? gState[pad].leftTrigger / 255.0 : 0.0; }
double rightTrigger(int pad) { return xq_xinputIsConnected(pad) ? gState[pad].rightTrigger / 255.0 : 0.0; }

int32_t xq_xinputInit()
{
    closeAll();
    clearState();
    // The pads are polled, so their events need no window focus to count.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    gSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return 0;
}

void xq_xinputTerminate()
{
    closeAll();
    clearState();
    if (gSubsystem)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gSubsystem = false;
}

template <class Fn>
void* address(Fn fn)
{
    return reinterpret_cast<void*>(fn);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void RegisterExt(const s3eEdkApi* api)
{
    if (!api || !api->registerExt)
        return;
    void* table[] = {
        address(&xq_xinputUpdate), address(&xq_xinputIsConnected), address(&xq_xinputVibrate),
        address(&leftStickX), address(&leftStickY), address(&rightStickX), address(&rightStickY),
        address(&dPadX), address(&dPadY),
        address(&button<LeftThumbMask>), address(&button<RightThumbMask>),
        address(&button<AMask>), address(&button<BMask>), address(&button<XMask>), address(&button<YMask>),
        address(&button<LeftShoulderMask>), address(&button<RightShoulderMask>),
        address(&button<StartMask>), address(&button<BackMask>),
        address(&leftTrigger), address(&rightTrigger),
    };
    static_assert(sizeof table / sizeof table[0] == 21);
    const int32_t flags[21] = {};
    api->registerExt("xq_xinput", table, sizeof table, flags, xq_xinputInit, xq_xinputTerminate, 0);
}
