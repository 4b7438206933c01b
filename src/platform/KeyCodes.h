#pragma once
// Our keyboard key codes and the mapping from SDL's scancodes to them.
#include <cstdint>

// Our keyboard key codes, 0 to 213. These numbers are stored in key-map
// sections of the settings files, so never renumber an existing key: add new
// keys at the end (below s3eKeyCount).
//
//   0        no key
//   1-16     control keys, modifiers, arrows
//   17-26    digits 0-9 (main row)
//   27-52    letters A-Z
//   53-64    F1-F12
//   65-70    navigation block
//   71-81    punctuation (US layout positions)
//   82-98    numeric keypad
//   99-116   system keys, F13-F24
//   117-120  media/back keys
enum s3eKey : int32_t {
    s3eKeyNone = 0,
    s3eKeyEsc = 1,
    s3eKeyTab = 2,
    s3eKeyBackspace = 3,
    s3eKeyEnter = 4,
    s3eKeyLeftShift = 5,
    s3eKeyLeftControl = 6,
    s3eKeyLeftAlt = 7,
    s3eKeySpace = 8,
    s3eKeyRightShift = 9,
    s3eKeyRightControl = 10,
    s3eKeyRightAlt = 11,
    s3eKeyCapsLock = 12,
    s3eKeyLeft = 13,
    s3eKeyUp = 14,
    s3eKeyRight = 15,
    s3eKeyDown = 16,
    s3eKey0 = 17, s3eKey1, s3eKey2, s3eKey3, s3eKey4,
    s3eKey5, s3eKey6, s3eKey7, s3eKey8, s3eKey9,                 // 17-26
    s3eKeyA = 27, s3eKeyB, s3eKeyC, s3eKeyD, s3eKeyE, s3eKeyF, s3eKeyG,
    s3eKeyH, s3eKeyI, s3eKeyJ, s3eKeyK, s3eKeyL, s3eKeyM, s3eKeyN,
    s3eKeyO, s3eKeyP, s3eKeyQ, s3eKeyR, s3eKeyS, s3eKeyT, s3eKeyU,
    s3eKeyV, s3eKeyW, s3eKeyX, s3eKeyY, s3eKeyZ,                 // 27-52
    s3eKeyF1 = 53, s3eKeyF2, s3eKeyF3, s3eKeyF4, s3eKeyF5, s3eKeyF6,
    s3eKeyF7, s3eKeyF8, s3eKeyF9, s3eKeyF10, s3eKeyF11, s3eKeyF12, // 53-64
    s3eKeyInsert = 65,
    s3eKeyDelete = 66,
    s3eKeyHome = 67,
    s3eKeyEnd = 68,
    s3eKeyPageUp = 69,
    s3eKeyPageDown = 70,
    s3eKeyMinus = 71,
    s3eKeyEquals = 72,
    s3eKeyLeftBracket = 73,
    s3eKeyRightBracket = 74,
    s3eKeyBackSlash = 75,
    s3eKeySemicolon = 76,
    s3eKeyApostrophe = 77,
    s3eKeyGrave = 78,
    s3eKeyComma = 79,
    s3eKeyPeriod = 80,
    s3eKeySlash = 81,
    s3eKeyNumPad0 = 82, s3eKeyNumPad1, s3eKeyNumPad2, s3eKeyNumPad3, s3eKeyNumPad4,
    s3eKeyNumPad5, s3eKeyNumPad6, s3eKeyNumPad7, s3eKeyNumPad8, s3eKeyNumPad9, // 82-91
    s3eKeyNumPadPlus = 92,
    s3eKeyNumPadMinus = 93,
    s3eKeyNumPadMultiply = 94,
    s3eKeyNumPadDivide = 95,
    s3eKeyNumPadEnter = 96,
    s3eKeyNumPadPeriod = 97,
    s3eKeyNumLock = 98,
    s3eKeyScrollLock = 99,
    s3eKeyPrintScreen = 100,
    s3eKeyPause = 101,
    s3eKeyLeftSuper = 102,
    s3eKeyRightSuper = 103,
    s3eKeyMenu = 104,
    s3eKeyF13 = 105, s3eKeyF14, s3eKeyF15, s3eKeyF16, s3eKeyF17, s3eKeyF18,
    s3eKeyF19, s3eKeyF20, s3eKeyF21, s3eKeyF22, s3eKeyF23, s3eKeyF24, // 105-116
    s3eKeyBack = 117,        // browser/phone "back" key
    s3eKeyVolumeUp = 118,
    s3eKeyVolumeDown = 119,
    s3eKeyMute = 120,
    s3eKeyCount = 214        // codes are always below this
};

// Our code for an SDL scancode (SDL_Scancode value); s3eKeyNone when the key
// has no code of ours.
int32_t keyCodeFromSdl(int sdlScancode);
