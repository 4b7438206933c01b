#include "level/XmlReading.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/s3eFile.h"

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

int nestingDepth(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            size_t end = text.find("-->", i + 4);
            i = (end == std::string::npos) ? n : end + 3;
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            size_t end = text.find("]]>", i + 9);
            i = (end == std::string::npos) ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (text[i + 1] == '?' || text[i + 1] == '!')) {
            size_t end = text.find('>', i + 2);
            i = (end == std::string::npos) ? n : end + 1;
            continue;
        }
        const bool closing = (i + 1 < n && text[i + 1] == '/');
        // Walk to the end of the tag, skipping quoted attribute values.
        size_t j = i + 1;
        char quote = 0;
        for (; j < n; ++j) {
            const char c = text[j];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        const bool selfClosing = (j < n && j > i + 1 && text[j - 1] == '/');
        if (closing) {
            if (depth > 0) --depth;
        } else if (!selfClosing) {
            ++depth;
            if (depth > deepest) deepest = depth;
        }
        i = (j < n) ? j + 1 : n;
    }
    return deepest;
}

bool parseDocument(const std::string& text, TiXmlDocument& doc)
{
    if (text.empty()) return false;
    if (nestingDepth(text) > kMaxDepth) return false;
    TiXmlBase::SetCondenseWhiteSpace(false);
    doc.Parse(text.c_str());
    return !doc.Error() && doc.FirstChild() != nullptr;
}

bool loadDocument(const std::string& gamePath, TiXmlDocument& doc)
{
    s3eFile* file = s3eFileOpen(gamePath.c_str(), "rb");
    if (!file) return false;
    const int32_t size = s3eFileGetSize(file);
    if (size <= 0 || size > kMaxFileSize) {
        s3eFileClose(file);
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    const uint32_t got = s3eFileRead(text.data(), 1, static_cast<uint32_t>(size), file);
    s3eFileClose(file);
    text.resize(got);
    // The parser stops at a zero byte; cut the text there explicitly.
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return parseDocument(text, doc);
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
