/*
 * Two linear congruential generators with file-static state; unsigned arithmetic wraps modulo
 * 2^32, and each call returns fifteen bits, 0..32767.
 */
#include "core/Random.h"

namespace {
uint32_t crtState = 1;
uint32_t kitState = 0;
}

int32_t crtRand()
{
    crtState = crtState * 214013u + 2531011u;
    return static_cast<int32_t>((crtState >> 16) & 0x7FFFu);
}

int32_t kitRand()
{
    kitState = kitState * 1103515245u + 12345u;
    return static_cast<int32_t>((kitState >> 10) & 0x7FFFu);
}

void seedRandomForTests(uint32_t crtStart, uint32_t kitStart)
{
    crtState = crtStart;
    kitState = kitStart;
}
