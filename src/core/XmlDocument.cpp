/*
 * Reads game files whole through the file layer and turns their text into TinyXML documents.
 * readGameFile fetches the bytes. parseXmlText cuts the text at its first zero, normalises line
 * ends, refuses texts that xmlNestingDepth finds nested deeper than kMaxXmlDepth, and parses a
 * zero-padded copy. loadXmlDocument chains the two and leaves the document empty when the file
 * cannot be read. readLeadingInt and xmlInt read integer text the way attributes hold it.
 */
#include "core/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "platform/s3eFile.h"

namespace {

// Line ends as the XML library's own file loader gives them: "\r\n" and "\r" become "\n".
void normaliseLineEnds(std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            // A lone "\r" becomes "\n" as well, so "a\r\nb\rc" gives "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    text.swap(result);
}

} // namespace

bool readLeadingInt(const char* text, int32_t& out)
{
    if (!text)
        return false;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    // Bounds the magnitude at 2147483648 for a negative number, so "-2147483648" reads exactly and
    // "-99999999999" gives -2147483648.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        value = std::min(limit, value * 10 + (*p - '0'));   // saturate, keep reading the digits
    out = static_cast<int32_t>(negative ? -value : value);
    return true;
}

int32_t xmlInt(const char* text)
{
    int32_t value = 0;
    // On failure the value stays 0, since readLeadingInt leaves out untouched.
    readLeadingInt(text, value);
    return value;
}

bool readGameFile(const std::string& gamePath, std::string& out)
{
    out.clear();
    s3eFile* file = s3eFileOpen(gamePath.c_str(), "rb");
    if (!file)
        return false;
    const int32_t size = s3eFileGetSize(file);
    // A file above the limit reads as failed and leaves out empty; an empty file succeeds.
    bool ok = size >= 0 && size <= kMaxXmlFileSize;
    if (ok && size > 0) {
        out.resize(static_cast<size_t>(size));
        // A short read shrinks the text to the bytes actually read.
        out.resize(s3eFileRead(out.data(), 1, static_cast<uint32_t>(size), file));
    }
    s3eFileClose(file);
    return ok;
}

bool parseXmlText(std::string_view text, TiXmlDocument& doc)
{
    doc.Clear();
    // With no zero byte, find gives npos and the whole text is kept.
    std::string clean(text.substr(0, text.find('\0')));   // the parser stops there anyway
    normaliseLineEnds(clean);
    if (xmlNestingDepth(clean) > kMaxXmlDepth)
        return false;
    // An exactly sized buffer: the text, then the zero padding, nothing more.
    std::vector<char> padded(clean.size() + kXmlZeroPadding, '\0');
    std::copy(clean.begin(), clean.end(), padded.begin());
    // This is a library-wide TinyXML setting, set before every parse so that whitespace is kept as
    // written.
    TiXmlBase::SetCondenseWhiteSpace(false);
    doc.Parse(padded.data(), nullptr, TIXML_ENCODING_UNKNOWN);
    return !doc.Error();
}

bool loadXmlDocument(TiXmlDocument& doc, const std::string& gamePath)
{
    std::string text;
    if (!readGameFile(gamePath, text)) {
        doc.Clear();
        return false;
    }
    return parseXmlText(text, doc);
}

int xmlNestingDepth(const std::string& text)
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
            // An unterminated comment or CDATA section ends the scan.
            i = (end == std::string::npos) ? n : end + 3;
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            size_t end = text.find("]]>", i + 9);
            i = (end == std::string::npos) ? n : end + 3;
            continue;
        }
        // Declarations, processing instructions and DOCTYPE run to their first '>'.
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
        // For example, "<a><b/></a>" reaches depth 1 at "<a>", stays there at "<b/>", and returns
        // 1.
        const bool selfClosing = (j < n && j > i + 1 && text[j - 1] == '/');
        if (closing) {
            // A stray closing tag never takes the depth below zero.
            if (depth > 0) --depth;
        } else if (!selfClosing) {
            ++depth;
            if (depth > deepest) deepest = depth;
        }
        i = (j < n) ? j + 1 : n;
    }
    return deepest;
}
