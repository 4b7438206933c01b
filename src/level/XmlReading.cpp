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
    return readLeadingInt(text, value) ? value : fallback;
}

int32_t readInteger(const char* text)
{
    return xmlInt(text);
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
