/*
 * Reads a level or kind file from its game path, or parses given text, and counts a document with
 * no node as unreadable.
 */
#include "level/XmlReading.h"

#include <tinyxml.h>

#include "core/storage/XmlDocument.h"

namespace xmlread {

bool parseDocument(const std::string& text, TiXmlDocument& doc)
{
    return parseXmlText(text, doc) && doc.FirstChild() != nullptr;
}

bool loadDocument(const std::string& gamePath, TiXmlDocument& doc)
{
    return loadXmlDocument(doc, gamePath) && doc.FirstChild() != nullptr;
}

} // namespace xmlread
