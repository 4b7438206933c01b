/*
 * Small text helpers shared by the progress readers and writers: a saturating unsigned parse, "%f"
 * and hundredths formatting, and the XML declaration node.
 */
#include "progress/XmlFile.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <tinyxml.h>

bool xmlUnsigned64(const char* text, uint64_t& value)
{
    if (!text)
        return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t result = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        const unsigned digit = static_cast<unsigned>(*text - '0');
        // The check runs before the multiply, so overflow becomes the maximum instead of wrapping;
        // further digits keep it there.
        result = result > (kMax - digit) / 10 ? kMax : result * 10 + digit;
    }
    value = result;
    return true;
}

std::string formatDouble(double value)
{
    // A double printed with "%f" takes at most 309 digits before the point.
    char buffer[400];
    // snprintf always terminates within the buffer.
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string hundredthsText(int32_t value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%" PRId32 ".%02" PRId32, value / 100, value % 100);
    return buffer;
}

void addXmlDeclaration(TiXmlDocument& doc)
{
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
}
