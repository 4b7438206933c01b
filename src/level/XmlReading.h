#pragma once
// Reading the level and kind files: the document is read through the file layer
// with whitespace condensing off; a document without a single node counts as
// unreadable. Attribute texts are read with Attributes (core/XmlAttributes.h).
#include <string>

class TiXmlDocument;

namespace xmlread {

// Reads the game path into doc (core/XmlDocument.h). False when the file is
// missing, empty, too large, too deeply nested or not XML; the caller reports it.
bool loadDocument(const std::string& gamePath, TiXmlDocument& doc);
// Parses text into doc with the same checks.
bool parseDocument(const std::string& text, TiXmlDocument& doc);

} // namespace xmlread
