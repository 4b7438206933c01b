#pragma once
// The platform clock (real, or virtual under tests).
#include <cstdint>
// Milliseconds of the platform clock (real, or virtual under tests).
uint64_t s3eTimerGetMs();
uint64_t s3eTimerGetUST();
