/*
 * Writes debug text to standard error only while the debugOutput flag is set. Traces are formatted
 * into a buffer and asserts get a prefix, then both pass through s3eDebugOutputString, which turns
 * each message into one line.
 */
#include "platform/s3eDebug.h"

#include "platform/PlatformState.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void s3eDebugOutputString(const char* text)
{
    // A player starts the game quietly; QUORBLE_DEBUG=1 asks for the lines.
    if (!platform::detail::state().debugOutput)
        return;
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    // The cut is in bytes, so it can split a multibyte character.
    if (line.size() > 127)
        line.resize(127);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void s3eDebugTracePrintf(const char* format, ...)
{
    if (!platform::detail::state().debugOutput)
        return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Anything longer than 511 characters is truncated here, before the 127-byte cut.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    s3eDebugOutputString(buffer);
}

void s3eDebugAssertShow(int32_t, const char* text)
{
    s3eDebugOutputString((std::string("Assert: ") + (text ? text : "")).c_str());
}
