#pragma once
// Reading the game's XML files: the whole file through the file layer, line ends
// as the XML library's own loader gives them, whitespace kept as written, and
// files too large, nested too deeply or with too many attributes on one element
// for the parser refused. Every reader of a
// settings, progress, pack, level or kind file goes through here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TiXmlDocument;

// Deepest element nesting a document may have: the XML library parses and frees
// recursively, so a deeper file would overflow the stack.
constexpr int kMaxXmlDepth = 256;
// Most attributes one element may have. The XML library checks each new attribute
// against all earlier ones of its element, so its time grows with the square of
// their number: 60,000 attributes in a file of 650 KB take it most of a minute.
// The game's own files have at most a few dozen.
constexpr int kMaxXmlAttributes = 256;
// Largest file read, in bytes.
constexpr int32_t kMaxXmlFileSize = 16 * 1024 * 1024;

// What the debug output is told when a game file is not XML, word for word.
inline constexpr char kUnreadableXml[] = "Can not read XML file.";
// That sentence as one line of the debug output, followed by where (the reader)
// when given: "Can not read XML file. MapData::load \n".
std::string unreadableXmlLine(std::string_view where = {});

// The whole file at the game path; false when it is missing or too large.
bool readGameFile(const std::string& gamePath, std::string& out);
// Zero bytes the parser finds after the end of every text it is given. The XML
// library steps over a multi-byte UTF-8 character in one go, so a text that ends
// inside one would otherwise step past its terminating zero into whatever memory
// follows; with this many zeros after the end no step can leave the buffer.
constexpr size_t kXmlZeroPadding = 16;

// Parses text (up to its first zero byte) into doc; false when it is not XML, is
// nested too deeply or has an element with too many attributes (refused before
// the parser starts). Only the bytes of text are read: the parser works on a
// copy followed by kXmlZeroPadding zero bytes.
bool parseXmlText(std::string_view text, TiXmlDocument& doc);
// readGameFile, then parseXmlText.
bool loadXmlDocument(TiXmlDocument& doc, const std::string& gamePath);
// The leading, optionally signed, decimal integer of text after any blanks, as
// integer attributes and settings are read ("12xy" is 12); values beyond 32 bits
// saturate. False, with out untouched, when there is no digit.
bool readLeadingInt(const char* text, int32_t& out);
// The same, 0 when there is no number or text is null.
int32_t xmlInt(const char* text);
// What the parser would build from an XML text, found in one pass without
// parsing it: the deepest element nesting and the most attributes on one element
// (never fewer than the parser would read; comments, declarations, CDATA and
// quoted values are walked as the parser walks them).
struct XmlShape {
    int depth = 0;
    int attributes = 0;
};
XmlShape xmlShape(std::string_view text);
// xmlShape(text).depth.
int xmlNestingDepth(const std::string& text);
