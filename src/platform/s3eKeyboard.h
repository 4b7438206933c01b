#pragma once
// The keyboard: key states polled once an update (codes in KeyCodes.h).
#include "platform/s3eTypes.h"
#include "platform/KeyCodes.h"

// Key state bits.
enum { S3E_KEY_STATE_DOWN = 1, S3E_KEY_STATE_PRESSED = 2, S3E_KEY_STATE_RELEASED = 4 };

// Takes the key events gathered since the last update: pressed and released bits
// hold until the next update.
void s3eKeyboardUpdate();
int32_t s3eKeyboardGetState(int32_t keyCode);   // codes 0 to 213 (KeyCodes.h)
