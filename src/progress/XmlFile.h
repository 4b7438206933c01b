#pragma once
// The small rules every progress reader shares: integers and flags as written in
// attributes, "%f" numbers, the declaration that starts every written file, and
// which relative paths stay inside their folder. Files are read with
// loadXmlDocument (core/XmlDocument.h).
#include <cstdint>
#include <string>

#include "core/XmlDocument.h"

class TiXmlDocument;

// A flag: an integer that is not 0.
inline bool xmlFlag(const char* text) { return xmlInt(text) != 0; }
// The leading unsigned decimal number of text; false when text does not start
// with a digit. Values beyond 64 bits saturate.
bool xmlUnsigned64(const char* text, uint64_t& value);

// The text of value as printf "%f" writes it (six digits after the point).
std::string formatDouble(double value);
// Integer percentage in hundredths as text: 2500 gives "25.00", 4505 "45.05".
std::string hundredthsText(int32_t value);

// Starts a new document with the declaration <?xml version="1.0" ?>.
void addXmlDeclaration(TiXmlDocument& doc);

// True for a relative path that stays inside the folder it is taken from: not
// empty, not absolute, no drive or scheme, no ".." part.
bool isContainedPath(const std::string& path);

// Makes every folder of a game folder path in the user root, one level at a
// time ("." parts are skipped). Folders that exist already, and failures, are
// ignored. Refuses paths that are not contained.
void makeFolders(const std::string& gameFolder);
