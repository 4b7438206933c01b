/*
 * Turns an SDL scancode into the platform's s3e key code. Letters, digits 1 to 9, function keys
 * and keypad digits 1 to 9 are mapped by offset within their ranges. Every other key is looked up
 * one by one in the switch, and a key it does not name gives s3eKeyNone.
 */
#include "platform/KeyCodes.h"

#include <SDL.h>

int32_t keyCodeFromSdl(int sdlScancode)
{
    const int s = sdlScancode;
    // This offset mapping needs s3eKeyA to s3eKeyZ in the same order as SDL's letters;
    // SDL_SCANCODE_C, for example, gives s3eKeyA + 2.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return s3eKeyA + (s - SDL_SCANCODE_A);
    // Zero is mapped separately, because SDL places it after 9 rather than before 1.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return s3eKey1 + (s - SDL_SCANCODE_1);
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return s3eKeyF1 + (s - SDL_SCANCODE_F1);
    // F13 to F24 form a range of their own, because SDL's F13 does not follow F12.
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24)
        return s3eKeyF13 + (s - SDL_SCANCODE_F13);
    // Keypad 0 likewise follows keypad 9 in SDL, so it is mapped in the switch.
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return s3eKeyNumPad1 + (s - SDL_SCANCODE_KP_1);

    switch (s) {
    case SDL_SCANCODE_0: return s3eKey0;
    case SDL_SCANCODE_KP_0: return s3eKeyNumPad0;
    case SDL_SCANCODE_ESCAPE: return s3eKeyEsc;
    case SDL_SCANCODE_TAB: return s3eKeyTab;
    case SDL_SCANCODE_BACKSPACE: return s3eKeyBackspace;
    case SDL_SCANCODE_RETURN: return s3eKeyEnter;
    case SDL_SCANCODE_LSHIFT: return s3eKeyLeftShift;
    case SDL_SCANCODE_LCTRL: return s3eKeyLeftControl;
    case SDL_SCANCODE_LALT: return s3eKeyLeftAlt;
    case SDL_SCANCODE_SPACE: return s3eKeySpace;
    case SDL_SCANCODE_RSHIFT: return s3eKeyRightShift;
    case SDL_SCANCODE_RCTRL: return s3eKeyRightControl;
    case SDL_SCANCODE_RALT: return s3eKeyRightAlt;
    case SDL_SCANCODE_CAPSLOCK: return s3eKeyCapsLock;
    case SDL_SCANCODE_LEFT: return s3eKeyLeft;
    case SDL_SCANCODE_UP: return s3eKeyUp;
    case SDL_SCANCODE_RIGHT: return s3eKeyRight;
    case SDL_SCANCODE_DOWN: return s3eKeyDown;
    case SDL_SCANCODE_INSERT: return s3eKeyInsert;
    case SDL_SCANCODE_DELETE: return s3eKeyDelete;
    case SDL_SCANCODE_HOME: return s3eKeyHome;
    case SDL_SCANCODE_END: return s3eKeyEnd;
    case SDL_SCANCODE_PAGEUP: return s3eKeyPageUp;
    case SDL_SCANCODE_PAGEDOWN: return s3eKeyPageDown;
    case SDL_SCANCODE_MINUS: return s3eKeyMinus;
    case SDL_SCANCODE_EQUALS: return s3eKeyEquals;
    case SDL_SCANCODE_LEFTBRACKET: return s3eKeyLeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return s3eKeyRightBracket;
    case SDL_SCANCODE_BACKSLASH: return s3eKeyBackSlash;
    case SDL_SCANCODE_SEMICOLON: return s3eKeySemicolon;
    case SDL_SCANCODE_APOSTROPHE: return s3eKeyApostrophe;
    case SDL_SCANCODE_GRAVE: return s3eKeyGrave;
    case SDL_SCANCODE_COMMA: return s3eKeyComma;
    case SDL_SCANCODE_PERIOD: return s3eKeyPeriod;
    case SDL_SCANCODE_SLASH: return s3eKeySlash;
    case SDL_SCANCODE_KP_PLUS: return s3eKeyNumPadPlus;
    case SDL_SCANCODE_KP_MINUS: return s3eKeyNumPadMinus;
    case SDL_SCANCODE_KP_MULTIPLY: return s3eKeyNumPadMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return s3eKeyNumPadDivide;
    case SDL_SCANCODE_KP_ENTER: return s3eKeyNumPadEnter;
    case SDL_SCANCODE_KP_PERIOD: return s3eKeyNumPadPeriod;
    case SDL_SCANCODE_NUMLOCKCLEAR: return s3eKeyNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return s3eKeyScrollLock;
    case SDL_SCANCODE_PRINTSCREEN: return s3eKeyPrintScreen;
    case SDL_SCANCODE_PAUSE: return s3eKeyPause;
    case SDL_SCANCODE_LGUI: return s3eKeyLeftSuper;
    case SDL_SCANCODE_RGUI: return s3eKeyRightSuper;
    case SDL_SCANCODE_APPLICATION: return s3eKeyMenu;
    case SDL_SCANCODE_AC_BACK: return s3eKeyBack;
    case SDL_SCANCODE_VOLUMEUP: return s3eKeyVolumeUp;
    case SDL_SCANCODE_VOLUMEDOWN: return s3eKeyVolumeDown;
    case SDL_SCANCODE_MUTE: return s3eKeyMute;
    // Any scancode not named above, including modifiers such as the keypad's equals, is reported
    // as no key.
    default: return s3eKeyNone;
    }
}
