/*
 * Builds the trophy list from the definition file, then overlays the saved found flags from the
 * player's progress file. The found flags are rewritten through the shared free helpers, which any
 * list of Trophy records can use. Records are matched by name, and only when "name" is an
 * element's first attribute.
 */
#include "progress/Trophies.h"

#include <cstring>
#include <tinyxml.h>

#include "core/storage/PlayerFile.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"
#include "platform/s3eDebug.h"
#include "progress/XmlFile.h"

namespace {

const char* const kDefinitionFile = "xml/entities/trophies.xml";
const char* const kProgressFile = "xml/persistence/trophies.xml";

// The value of the element's first attribute when that attribute is "name", else null.
const char* leadingName(const TiXmlElement& element)
{
    const TiXmlAttribute* first = element.FirstAttribute();
    // Only the first attribute counts; an element that lists name after another attribute is
    // treated as nameless.
    if (!first || std::strcmp(first->Name(), "name") != 0)
        return nullptr;
    return first->Value();
}

} // namespace

TrophyList::TrophyList()
{
    TiXmlDocument doc;
    // When the definitions cannot be read, the error is logged, the list stays empty and no
    // progress is read.
    if (!loadXmlDocument(doc, kDefinitionFile)) {
        s3eDebugOutputString(unreadableXmlLine().c_str());
        return;
    }
    if (const TiXmlElement* root = doc.FirstChildElement("QuorbleTrophies")) {
        for (const TiXmlElement* element = root->FirstChildElement("Trophy"); element;
             element = element->NextSiblingElement("Trophy")) {
            const char* name = leadingName(*element);
            // Nameless definitions are skipped instead of taking the default name.
            if (!name)
                continue;
            auto trophy = std::make_unique<Trophy>();
            trophy->name = name;
            const Attributes at(*element);
            // Missing attributes keep the defaults set in Trophy.
            trophy->description = at.s("description", trophy->description);
            trophy->image = at.s("image", trophy->image);
            trophies.push_back(std::move(trophy));
        }
    }
    // Found flags can only attach to records that already exist, so definitions are read first.
    loadProgress();
}

void TrophyList::loadProgress()
{
    // Pending saves are settled first so the flags read are the latest written.
    settlePlayerFiles(files);
    // A progress file that cannot be read is reported; the flags keep their current values.
    if (!applyFoundFlags(trophies, kProgressFile, "QuorbleTrophies", "Trophy"))
        reportUnreadablePlayerFile(kProgressFile, unreadableXmlLine().c_str());
}

void TrophyList::save() const
{
    saveFoundFlags(trophies, kProgressFile, "QuorbleTrophies", "Trophy", files);
}

Trophy* TrophyList::find(const std::string& name)
{
    for (auto& trophy : trophies)
        if (trophy->name == name)
            return trophy.get();
    return nullptr;
}

int32_t TrophyList::foundCount() const
{
    int32_t count = 0;
    for (const auto& trophy : trophies)
        count += trophy->found ? 1 : 0;
    return count;
}

int32_t TrophyList::percentFound() const
{
    if (trophies.empty())
        return 0;
    // Three of 8 found gives 3 * 10000 / 8 = 3750, that is 37.50%.
    return static_cast<int32_t>(foundCount() * 10000.0 / static_cast<double>(trophies.size()));
}

bool applyFoundFlags(std::vector<std::unique_ptr<Trophy>>& records, const std::string& gamePath,
                     const char* rootName, const char* elementName)
{
    TiXmlDocument doc;
    if (!loadPlayerXmlDocument(doc, gamePath, {rootName}))
        return false;
    const TiXmlElement* root = doc.FirstChildElement(rootName);
    // A readable file without the root element changes nothing and still counts as read.
    if (!root)
        return true;
    for (const TiXmlElement* element = root->FirstChildElement(elementName); element;
         element = element->NextSiblingElement(elementName)) {
        const char* name = leadingName(*element);
        if (!name)
            continue;
        Trophy* record = nullptr;
        // The first record of the name wins; names the list does not define are ignored.
        for (auto& candidate : records) {
            if (candidate->name == name) {
                record = candidate.get();
                break;
            }
        }
        if (!record)
            continue;
        // The record's current flag is the fallback, so an element without "found" leaves it
        // unchanged.
        record->found = Attributes(*element).flag("found", record->found);
    }
    return true;
}

void saveFoundFlags(const std::vector<std::unique_ptr<Trophy>>& records, const std::string& gamePath,
                    const char* rootName, const char* elementName, PlayerFileWriter* files)
{
    TiXmlDocument doc;
    addXmlDeclaration(doc);
    auto* root = new TiXmlElement(rootName);
    doc.LinkEndChild(root);
    // Every record is written in list order, found as 1 or 0, whether or not it was ever found.
    for (const auto& record : records) {
        auto* element = new TiXmlElement(elementName);
        element->SetAttribute("name", record->name.c_str());
        element->SetAttribute("found", record->found ? 1 : 0);
        root->LinkEndChild(element);
    }
    savePlayerXml(files, doc, gamePath);
}
