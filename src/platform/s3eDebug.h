#pragma once
// Debug output and traces of the platform layer, on standard error.
#include "platform/s3eTypes.h"
// Debug output: one line on standard error, at most 127 characters, written
// only while debug output is on (platform::Options::debugOutput, QUORBLE_DEBUG=1).
void s3eDebugOutputString(const char* text);
// Formatted trace; remote or file text must be an argument, never the format.
void s3eDebugTracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void s3eDebugAssertShow(int32_t type, const char* text);
