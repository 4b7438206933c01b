#pragma once
// The small rules every progress reader shares: integers and flags as written in
// attributes, "%f" numbers and the declaration that starts every written file.
// Files are read with loadXmlDocument (core/XmlDocument.h); which paths stay
// inside their folder is core/GameFolders.h.
#include <cstdint>
#include <string>

#include "core/storage/XmlDocument.h"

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
