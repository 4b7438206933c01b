#include "platform/s3eDebug.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void s3eDebugOutputString(const char* text)
{
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    if (line.size() > 127)
        line.resize(127);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void s3eDebugTracePrintf(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    s3eDebugOutputString(buffer);
}

void s3eDebugAssertShow(int32_t, const char* text)
{
    s3eDebugOutputString((std::string("Assert: ") + (text ? text : "")).c_str());
}
