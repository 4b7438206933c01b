#include "core/storage/XmlDocument.h"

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
    bool ok = size >= 0 && size <= kMaxXmlFileSize;
    if (ok && size > 0) {
        out.resize(static_cast<size_t>(size));
        out.resize(s3eFileRead(out.data(), 1, static_cast<uint32_t>(size), file));
    }
    s3eFileClose(file);
    return ok;
}

bool parseXmlText(std::string_view text, TiXmlDocument& doc)
{
    doc.Clear();
    std::string clean(text.substr(0, text.find('\0')));   // the parser stops there anyway
    normaliseLineEnds(clean);
    const XmlShape shape = xmlShape(clean);
    if (shape.depth > kMaxXmlDepth || shape.attributes > kMaxXmlAttributes)
        return false;
    // An exactly sized buffer: the text, then the zero padding, nothing more.
    std::vector<char> padded(clean.size() + kXmlZeroPadding, '\0');
    std::copy(clean.begin(), clean.end(), padded.begin());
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

namespace {

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The parser takes any byte from 127 up as a letter.
bool isNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalpha(u) || c == '_';
}

bool isNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Walks a text the way the XML library does, so that the nesting and the
// attribute counts it finds are those the parser would build; a scan that read
// the text differently (where a quoted value ends, where a tag ends) could be led
// past an element the parser then spends minutes on. What the library does
// differently by encoding is done the same way here: in UTF-8 text (a byte order
// mark at the start, or a first top-level declaration naming UTF-8 or no
// encoding) attribute values and element text are walked a whole character at a
// time by the lead byte, which can step over a quote or a '<', and byte order
// marks count as white space. When the first declaration decides, the rest is
// scanned both ways and the larger counts are kept. Where the parser would stop
// with an error the scan stops too, or reads on (counting more is safe).
class ShapeScan {
public:
    explicit ShapeScan(std::string_view text) : t_(text), n_(text.size())
    {
        utf8_ = decided_ = startsWith(0, "\xEF\xBB\xBF");
    }

    XmlShape run()
    {
        while (pos_ < n_) {
            if (depth_ == 0) {
                // Between top-level nodes only white space and tags are read;
                // anything else ends the document for the parser.
                pos_ = skipSpace(pos_);
                if (pos_ >= n_ || t_[pos_] != '<')
                    break;
            } else {
                size_t i = skipSpace(pos_);
                while (i < n_ && t_[i] != '<')
                    i = step(i);
                if (i >= n_)
                    break;
                pos_ = i;
                if (startsWith(pos_, "</")) {
                    pos_ = skipTo('>', pos_);
                    --depth_;
                    continue;
                }
            }
            node();
        }
        return shape_;
    }

private:
    static constexpr size_t kEnd = std::string_view::npos;

    bool startsWith(size_t i, std::string_view lit, bool ignoreCase = false) const
    {
        if (i > n_ || n_ - i < lit.size())
            return false;
        for (size_t k = 0; k < lit.size(); ++k) {
            const auto a = static_cast<unsigned char>(t_[i + k]);
            const auto b = static_cast<unsigned char>(lit[k]);
            if (ignoreCase ? std::tolower(a) != std::tolower(b) : a != b)
                return false;
        }
        return true;
    }

    // One character of a value or of element text.
    size_t step(size_t i) const
    {
        if (!utf8_)
            return i + 1;
        return i + static_cast<size_t>(
            std::max(1, TiXmlBase::utf8ByteTable[static_cast<unsigned char>(t_[i])]));
    }

    size_t skipSpace(size_t i) const
    {
        while (i < n_) {
            if (utf8_ && (startsWith(i, "\xEF\xBB\xBF") || startsWith(i, "\xEF\xBF\xBE")
                          || startsWith(i, "\xEF\xBF\xBF")))
                i += 3;
            else if (isSpace(t_[i]))
                ++i;
            else
                break;
        }
        return i;
    }

    // Just past the next c from i, byte by byte; the end when there is none.
    size_t skipTo(char c, size_t i) const
    {
        const size_t at = t_.find(c, i);
        return at == kEnd ? n_ : at + 1;
    }

    size_t skipPast(std::string_view end, size_t i) const
    {
        const size_t at = t_.find(end, i);
        return at == kEnd ? n_ : at + end.size();
    }

    // The node whose '<' is at pos_, in the order the parser tells them apart.
    void node()
    {
        const size_t i = pos_;
        if (startsWith(i, "<?xml", true)) {
            declaration();
        } else if (startsWith(i, "<!--")) {
            pos_ = skipPast("-->", i + 4);
        } else if (startsWith(i, "<![CDATA[")) {
            pos_ = skipPast("]]>", i + 9);
        } else if (i + 1 < n_ && isNameStart(t_[i + 1])) {
            element();
        } else {
            pos_ = skipTo('>', i + 1);   // "<!", "<?" and anything else unknown
        }
    }

    // An element's start tag: every attribute has its '=' outside the quoted
    // values, so counting them never counts fewer attributes than the parser reads.
    void element()
    {
        size_t i = pos_ + 1;
        int equals = 0;
        char quote = 0;
        while (i < n_) {
            const char c = t_[i];
            if (quote) {
                if (c == quote) {
                    quote = 0;
                    ++i;
                } else {
                    i = step(i);
                }
                continue;
            }
            if (c == '>')
                break;
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '=')
                ++equals;
            ++i;
        }
        shape_.attributes = std::max(shape_.attributes, equals);
        if (i >= n_) {
            pos_ = n_;
            return;
        }
        if (t_[i - 1] != '/') {
            ++depth_;
            shape_.depth = std::max(shape_.depth, depth_);
        }
        pos_ = i + 1;
    }

    // The parser reads version, encoding and standalone as quoted values (where a
    // '>' does not end the declaration) and steps over anything else to the next
    // blank or '>'.
    void declaration()
    {
        const bool topLevel = depth_ == 0;
        size_t i = pos_ + 5;
        bool ended = false;
        while (i < n_) {
            if (t_[i] == '>') {
                ++i;
                ended = true;
                break;
            }
            i = skipSpace(i);
            if (startsWith(i, "version", true) || startsWith(i, "encoding", true)
                || startsWith(i, "standalone", true)) {
                i = declarationValue(i);
                if (i == kEnd)
                    break;
            } else {
                while (i < n_ && t_[i] != '>' && !isSpace(t_[i]))
                    ++i;
            }
        }
        if (!ended) {
            pos_ = n_;   // the parser stops here
            return;
        }
        pos_ = i;
        if (topLevel && !decided_) {
            decided_ = true;
            ShapeScan asUtf8 = *this;
            asUtf8.utf8_ = true;
            const XmlShape other = asUtf8.run();
            const XmlShape mine = run();
            shape_.depth = std::max(mine.depth, other.depth);
            shape_.attributes = std::max(mine.attributes, other.attributes);
            pos_ = n_;
        }
    }

    // Past one name="value" of a declaration; kEnd where the parser stops.
    size_t declarationValue(size_t i) const
    {
        while (i < n_ && isNameChar(t_[i]))
            ++i;
        i = skipSpace(i);
        if (i >= n_ || t_[i] != '=')
            return kEnd;
        i = skipSpace(i + 1);
        if (i >= n_)
            return kEnd;
        const char quote = t_[i];
        if (quote == '"' || quote == '\'') {
            for (i = i + 1; i < n_ && t_[i] != quote; i = step(i)) {}
            return i >= n_ ? kEnd : i + 1;
        }
        for (; i < n_ && !isSpace(t_[i]) && t_[i] != '/' && t_[i] != '>'; ++i)
            if (t_[i] == '"' || t_[i] == '\'')
                return kEnd;
        return i;
    }

    std::string_view t_;
    size_t n_;
    size_t pos_ = 0;
    int depth_ = 0;
    bool utf8_ = false;
    bool decided_ = false;
    XmlShape shape_;
};

} // namespace

XmlShape xmlShape(std::string_view text)
{
    return ShapeScan(text).run();
}

int xmlNestingDepth(const std::string& text)
{
    return xmlShape(text).depth;
}

std::string unreadableXmlLine(std::string_view where)
{
    std::string line = kUnreadableXml;
    if (!where.empty())
        line.append(" ").append(where).append(" ");
    return line + "\n";
}
