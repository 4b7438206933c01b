#pragma once
// Memory heaps, kept for the game's start-up calls.
#include "platform/s3eTypes.h"
// Memory heaps are a no-op here: ordinary allocation serves every heap.
s3eResult s3eMemoryHeapCreate(int32_t heap);
s3eResult s3eMemorySetInt(int32_t property, int32_t value);
