#pragma once
#include "platform/s3eTypes.h"
// Debug output: one line on standard error, at most 127 characters.
void s3eDebugOutputString(const char* text);
// Formatted trace; remote or file text must be an argument, never the format.
void s3eDebugTracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void s3eDebugAssertShow(int32_t type, const char* text);
