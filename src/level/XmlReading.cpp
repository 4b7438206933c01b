#include "level/XmlReading.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/XmlDocument.h"

namespace xmlread {

namespace {

int32_t clampToInt32(long long value)
{
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Leading blanks, optional sign, digits. False when there is no digit.
bool parseLeadingInt(const char* text, int32_t& out)
{
    if (!text) return false;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        if (value < (1LL << 40)) value = value * 10 + (*p - '0');
    }
    out = clampToInt32(negative ? -value : value);
    return true;
}

} // namespace

bool parseDocument(const std::string& text, TiXmlDocument& doc)
{
    return parseXmlText(text, doc) && doc.FirstChild() != nullptr;
}

bool loadDocument(const std::string& gamePath, TiXmlDocument& doc)
{
    return loadXmlDocument(doc, gamePath) && doc.FirstChild() != nullptr;
}

int32_t readInt(const char* text, int32_t fallback)
{
    int32_t value = 0;
    return parseLeadingInt(text, value) ? value : fallback;
}

int32_t readInteger(const char* text)
{
    int32_t value = 0;
    return parseLeadingInt(text, value) ? value : 0;
}

double readDouble(const char* text, double fallback)
{
    if (!text) return fallback;
    double value = 0.0;
    if (std::sscanf(text, "%lf", &value) != 1) return fallback;
    if (!std::isfinite(value)) return fallback;
    return value;
}

} // namespace xmlread
