/*
 * Attaches an SDL virtual game controller with every controller button and axis, opens it and sets
 * it to rest. button and axis do nothing once the pad is unplugged. unplug closes and detaches it,
 * and the destructor also quits the joystick subsystem when this instance started it.
 */
#include "support/VirtualPad.h"

VirtualPad::VirtualPad()
{
    // Kept so the destructor quits the subsystem only when this init succeeded.
    subsystem_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Quorble test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    // On failure joystick_ stays null, so plugged() is false and every input call does nothing.
    if (device < 0)
        return;
    joystick_ = SDL_JoystickOpen(device);
    // The instance ID stays fixed while device indices can shift, so unplug later looks the device
    // up by this ID.
    id_ = joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
    // Starts from rest, with triggers at their minimum rather than zero.
    release();
}

VirtualPad::~VirtualPad()
{
    unplug();
    if (subsystem_ && SDL_WasInit(SDL_INIT_JOYSTICK))
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualPad::button(SDL_GameControllerButton b, bool down)
{
    if (joystick_)
        SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::axis(SDL_GameControllerAxis a, int16_t value)
{
    if (joystick_)
        SDL_JoystickSetVirtualAxis(joystick_, a, value);
}

void VirtualPad::release()
{
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        button(static_cast<SDL_GameControllerButton>(b), false);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        // Triggers rest at SDL_JOYSTICK_AXIS_MIN, while sticks rest at centre 0.
        const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        axis(static_cast<SDL_GameControllerAxis>(a), trigger ? SDL_JOYSTICK_AXIS_MIN : 0);
    }
}

void VirtualPad::unplug()
{
    if (!joystick_)
        return;
    // SDL_Quit may already have run, and closing then would touch freed state.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {   // SDL has been shut down: the pad went with it
        joystick_ = nullptr;
        subsystem_ = false;
        return;
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // Detaching needs the device index, so the index whose instance ID matches id_ is searched
    // for.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
}
