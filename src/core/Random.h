#pragma once
// The game's two random number generators. They run side by side, each call site
// draws from one of them, and the game never seeds either.
#include <cstdint>

// The run-time library's generator: state * 214013 + 2531011, result
// (state >> 16) & 0x7FFF; state 1 at start.
int32_t crtRand();

// The platform kit's generator: state * 1103515245 + 12345, result
// (state >> 10) & 0x7FFF; state 0 at start.
int32_t kitRand();

// Tests only: puts both generators into a known state (by default the start state).
void seedRandomForTests(uint32_t crtState = 1, uint32_t kitState = 0);
