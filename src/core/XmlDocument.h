#pragma once
// Reading the game's XML files: the whole file through the file layer, line ends
// as the XML library's own loader gives them, whitespace kept as written, and
// files too large or nested too deeply for the parser refused. Every reader of a
// settings, progress, pack, level or kind file goes through here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TiXmlDocument;

// Deepest element nesting a document may have: the XML library parses and frees
// recursively, so a deeper file would overflow the stack.
constexpr int kMaxXmlDepth = 256;
// Largest file read, in bytes.
constexpr int32_t kMaxXmlFileSize = 16 * 1024 * 1024;

// The whole file at the game path; false when it is missing or too large.
bool readGameFile(const std::string& gamePath, std::string& out);
// Zero bytes the parser finds after the end of every text it is given. The XML
// library steps over a multi-byte UTF-8 character in one go, so a text that ends
// inside one would otherwise step past its terminating zero into whatever memory
// follows; with this many zeros after the end no step can leave the buffer.
constexpr size_t kXmlZeroPadding = 16;

// Parses text (up to its first zero byte) into doc; false when it is not XML or
// is nested too deeply. Only the bytes of text are read: the parser works on a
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
// Deepest element nesting of an XML text (comments, declarations, CDATA and quoted
// attribute values are skipped).
int xmlNestingDepth(const std::string& text);
