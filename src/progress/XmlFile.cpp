#include "progress/XmlFile.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <tinyxml.h>

#include "platform/s3eFile.h"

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
        result = result > (kMax - digit) / 10 ? kMax : result * 10 + digit;
    }
    value = result;
    return true;
}

std::string formatDouble(double value)
{
    // A double printed with "%f" takes at most 309 digits before the point.
    char buffer[400];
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

bool isContainedPath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path[0] == '~')
        return false;
    if (path.find(':') != std::string::npos)   // drive letters and "rom://"-like schemes
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void makeFolders(const std::string& gameFolder)
{
    if (!isContainedPath(gameFolder))
        return;
    std::string folder;
    size_t start = 0;
    while (start < gameFolder.size()) {
        size_t end = gameFolder.find('/', start);
        if (end == std::string::npos)
            end = gameFolder.size();
        const std::string part = gameFolder.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (!folder.empty())
            folder += '/';
        folder += part;
        s3eFileMakeDirectory(folder.c_str());
    }
}
