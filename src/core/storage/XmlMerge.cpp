/*
 * Merges a stored player document into a fresh one the game has built. carryOverUnknowns first
 * checks that the two share a top-level element name; then carryOver works one level of siblings
 * at a time. It matches fresh children to stored ones in two passes, adds each matched stored
 * child's extra attributes to its fresh partner, and recurses into that pair. Finally it appends
 * the unmatched stored children the game does not write. The used set ensures each stored child is
 * matched at most once.
 */
#include "core/storage/XmlMerge.h"

#include <cstring>
#include <set>
#include <string>
#include <tinyxml.h>
#include <utility>
#include <vector>

namespace {

const char* nameOf(const TiXmlElement& element)
{
    return element.Attribute("name");
}

// Joins the element name and the name attribute: <Trophy name="x"> gives "Trophy\nx".
std::string keyOf(const TiXmlElement& element, const char* name)
{
    return std::string(element.Value()) + '\n' + name;
}

// stored is fresh's element name and, by name, its entry (see carryOverUnknowns).
bool sameEntry(const TiXmlElement& fresh, const TiXmlElement& stored)
{
    if (std::strcmp(fresh.Value(), stored.Value()) != 0)
        return false;
    const char* name = nameOf(fresh);
    const char* storedName = nameOf(stored);
    // Two named elements pair only when their names are equal, and an unnamed element pairs only
    // with an unnamed one.
    return name ? storedName && std::strcmp(name, storedName) == 0 : !storedName;
}

// stored holds every attribute fresh writes, with the same value.
bool agrees(const TiXmlElement& fresh, const TiXmlElement& stored)
{
    // The check runs one way: stored may hold more attributes than fresh writes and still agree.
    for (const TiXmlAttribute* at = fresh.FirstAttribute(); at; at = at->Next()) {
        const char* value = stored.Attribute(at->Name());
        if (!value || std::strcmp(value, at->Value()) != 0)
            return false;
    }
    return true;
}

void carryOver(TiXmlNode& fresh, const TiXmlNode& stored, const char* wholeList)
{
    std::vector<const TiXmlElement*> storedChildren;
    for (const TiXmlElement* child = stored.FirstChildElement(); child; child = child->NextSiblingElement())
        storedChildren.push_back(child);
    std::set<const TiXmlElement*> used;
    std::set<std::string> writtenNames;   // element names the game writes here
    std::set<std::string> writtenKeys;    // element name and name attribute written here

    std::vector<std::pair<TiXmlElement*, const TiXmlElement*>> matches;   // fresh, stored (or null)
    for (TiXmlElement* element = fresh.FirstChildElement(); element; element = element->NextSiblingElement()) {
        writtenNames.insert(element->Value());
        if (const char* name = nameOf(*element))
            writtenKeys.insert(keyOf(*element, name));
        matches.emplace_back(element, nullptr);
    }
    // For each fresh child not yet matched, takes the first unused stored child, in stored order,
    // that is the same entry and passes fits. For example, fresh runs A(score 5) and A(score 9)
    // against stored A(score 9) and A(score 5): the first pass pairs the first fresh run with the
    // second stored one, and the second fresh run with the first.
    const auto take = [&](auto&& fits) {
        for (auto& [element, match] : matches) {
            if (match)
                continue;
            for (const TiXmlElement* candidate : storedChildren) {
                if (!used.count(candidate) && sameEntry(*element, *candidate) && fits(*element, *candidate)) {
                    match = candidate;
                    used.insert(candidate);
                    break;
                }
            }
        }
    };
    // Entries sharing a name (the runs of one player in the arcade table) each
    // find their own first: the stored one that agrees with all the fresh one writes.
    take([](const TiXmlElement& element, const TiXmlElement& candidate) {
        return nameOf(element) && agrees(element, candidate);
    });
    // Unnamed elements never pass the first pass, so here the nth unnamed fresh child of an
    // element name gets the nth unused unnamed stored one.
    take([](const TiXmlElement&, const TiXmlElement&) { return true; });

    for (auto& [element, match] : matches) {
        if (!match)
            continue;
        // Attributes fresh already writes keep fresh's values; only the missing ones are copied,
        // each with its stored value.
        for (const TiXmlAttribute* at = match->FirstAttribute(); at; at = at->Next())
            if (!element->Attribute(at->Name()))
                element->SetAttribute(at->Name(), at->Value());
        carryOver(*element, *match, wholeList);
    }

    // For example, if fresh writes Egg entries e1 to e3, a stored <Egg name="e9"> is appended,
    // while an extra unnamed stored <Egg> is dropped. A stored element whose name is wholeList is
    // kept only when fresh writes no element of that name here.
    for (const TiXmlElement* candidate : storedChildren) {
        if (used.count(candidate))
            continue;
        const char* name = nameOf(*candidate);
        const bool ownList = wholeList && std::strcmp(candidate->Value(), wholeList) == 0;
        const bool unknown = !writtenNames.count(candidate->Value())
                             || (name && !ownList && !writtenKeys.count(keyOf(*candidate, name)));
        if (unknown)
            fresh.InsertEndChild(*candidate);
    }
}

} // namespace

bool carryOverUnknowns(TiXmlDocument& fresh, const TiXmlDocument& stored, const char* wholeList)
{
    // A single shared top-level element name is enough: the whole documents are then merged,
    // starting from their roots.
    for (const TiXmlElement* element = fresh.FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (stored.FirstChildElement(element->Value())) {
            carryOver(fresh, stored, wholeList);
            return true;
        }
    }
    return false;
}
