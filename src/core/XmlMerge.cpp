/*
 * Merges a stored XML document into a freshly built one so that what the game does not write
 * survives a save. Each fresh element pairs with the first unused stored sibling that has its
 * element name and name attribute. It takes the stored attributes it lacks and is merged level by
 * level. Unpaired stored siblings are appended when they are unknown at that level.
 */
#include "core/XmlMerge.h"

#include <set>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace {

const char* nameOf(const TiXmlElement& element)
{
    return element.Attribute("name");
}

std::string keyOf(const TiXmlElement& element, const char* name)
{
    // A newline cannot occur in an element name, so the element name and the name attribute never
    // run together into another key.
    return std::string(element.Value()) + '\n' + name;
}

void carryOver(TiXmlNode& fresh, const TiXmlNode& stored)
{
    std::vector<const TiXmlElement*> storedChildren;
    for (const TiXmlElement* child = stored.FirstChildElement(); child; child = child->NextSiblingElement())
        storedChildren.push_back(child);
    std::set<const TiXmlElement*> used;
    std::set<std::string> writtenNames;   // element names the game writes here
    std::set<std::string> writtenKeys;    // element name and name attribute written here

    for (TiXmlElement* element = fresh.FirstChildElement(); element; element = element->NextSiblingElement()) {
        const std::string value = element->Value();
        writtenNames.insert(value);
        const char* name = nameOf(*element);
        if (name)
            writtenKeys.insert(keyOf(*element, name));
        const TiXmlElement* match = nullptr;
        for (const TiXmlElement* candidate : storedChildren) {
            if (used.count(candidate) || value != candidate->Value())
                continue;
            const char* candidateName = nameOf(*candidate);
            // A named element needs the same name; an unnamed one pairs only with an unnamed one.
            if (name ? candidateName && std::string(name) == candidateName : !candidateName) {
                match = candidate;
                break;
            }
        }
        if (!match)
            continue;
        used.insert(match);
        for (const TiXmlAttribute* at = match->FirstAttribute(); at; at = at->Next())
            if (!element->Attribute(at->Name()))
                element->SetAttribute(at->Name(), at->Value());
        carryOver(*element, *match);
    }

    for (const TiXmlElement* candidate : storedChildren) {
        if (used.count(candidate))
            continue;
        const char* name = nameOf(*candidate);
        // For example, with two stored <item name="a"> and one fresh one, the second is dropped
        // because its key was written, while a stored <extra> the game never writes is kept.
        const bool unknown = !writtenNames.count(candidate->Value())
                             || (name && !writtenKeys.count(keyOf(*candidate, name)));
        if (unknown)
            fresh.InsertEndChild(*candidate);
    }
}

} // namespace

bool carryOverUnknowns(TiXmlDocument& fresh, const TiXmlDocument& stored)
{
    for (const TiXmlElement* element = fresh.FirstChildElement(); element; element = element->NextSiblingElement()) {
        // Merges only when some top-level element names match, so a stored file of another kind
        // leaves fresh untouched and gives false.
        if (stored.FirstChildElement(element->Value())) {
            carryOver(fresh, stored);
            return true;
        }
    }
    return false;
}
