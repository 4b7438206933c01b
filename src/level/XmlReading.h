#pragma once
// Reading the level and kind files: the document is read through the file layer
// with whitespace condensing off, and attribute texts are read in the game's four
// ways (I, A, D, S).
#include <cstdint>
#include <string>

class TiXmlDocument;

namespace xmlread {

// Reads the game path into doc (core/XmlDocument.h). False when the file is
// missing, empty, too large, too deeply nested or not XML; the caller reports it.
bool loadDocument(const std::string& gamePath, TiXmlDocument& doc);
// Parses text into doc with the same checks.
bool parseDocument(const std::string& text, TiXmlDocument& doc);

// I: "%d" - leading blanks, optional sign, decimal digits; on failure keeps fallback.
// Values beyond 32 bits are clamped.
int32_t readInt(const char* text, int32_t fallback);
// A: leading blanks, optional sign, leading digits; 0 when there are none.
int32_t readInteger(const char* text);
// D: "%lf"; on failure keeps fallback. A value that is not finite (nan, inf) counts
// as a failure, so no NaN ever reaches a position or a speed.
double readDouble(const char* text, double fallback);

} // namespace xmlread
