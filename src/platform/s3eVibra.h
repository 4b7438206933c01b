#pragma once
// Rumble of a game controller.
#include "platform/s3eTypes.h"
// Rumbles a game controller that can; otherwise nothing.
void s3eVibraVibrate(uint8_t level, uint32_t ms);
