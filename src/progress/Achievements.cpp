/*
 * Saves the achievement records to their XML file and applies that file to records already in a
 * list. It also runs the event check. The file only updates records whose names match; it never
 * adds a record. Writes go through the list's PlayerFileWriter when one is set. The check asks
 * each active record with a trigger bit in the mask whether the event completes it.
 */
#include "progress/Achievements.h"

#include <cstring>
#include <tinyxml.h>

#include "core/storage/PlayerFile.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"
#include "progress/PlayerProgress.h"
#include "progress/XmlFile.h"

namespace {
const char* const kAchievementFile = "xml/persistence/achievements.xml";
}

// The base record never completes, so for it checkAchievements changes nothing.
bool Achievement::check(uint32_t /*mask*/)
{
    return false;
}

void AchievementList::save() const
{
    TiXmlDocument doc;
    addXmlDeclaration(doc);
    auto* root = new TiXmlElement("QuorbleAchievements");
    doc.LinkEndChild(root);
    for (const auto& achievement : achievements) {
        auto* element = new TiXmlElement("Achievement");
        element->SetAttribute("name", achievement->name.c_str());
        element->SetAttribute("completed", achievement->completed ? 1 : 0);
        element->SetAttribute("unlocked", achievement->unlocked ? 1 : 0);
        element->SetAttribute("visible", achievement->visible ? 1 : 0);
        root->LinkEndChild(element);
    }
    // Goes through the list's files writer when it is set.
    savePlayerXml(files, doc, kAchievementFile);
}

AchievementList loadAchievements()
{
    AchievementList list;
    applyAchievementFile(list);
    return list;
}

void applyAchievementFile(AchievementList& list)
{
    settlePlayerFiles(list.files);
    TiXmlDocument doc;
    // The document must have the QuorbleAchievements root. Otherwise it is reported as unreadable
    // together with the line from unreadableXmlLine.
    if (!loadPlayerXmlDocument(doc, kAchievementFile, {"QuorbleAchievements"})) {
        reportUnreadablePlayerFile(kAchievementFile, unreadableXmlLine().c_str());
        return;
    }
    const TiXmlElement* root = doc.FirstChildElement("QuorbleAchievements");
    if (!root)
        return;
    for (const TiXmlElement* element = root->FirstChildElement("Achievement"); element;
         element = element->NextSiblingElement("Achievement")) {
        const TiXmlAttribute* first = element->FirstAttribute();
        // An element counts only when name is its first attribute. One whose name appears later is
        // skipped.
        if (!first || std::strcmp(first->Name(), "name") != 0)
            continue;
        Achievement* record = nullptr;
        for (auto& candidate : list.achievements) {
            // Names must match exactly. An element naming no record in the list is ignored.
            if (candidate->name == first->Value()) {
                record = candidate.get();
                break;
            }
        }
        if (!record)
            continue;
        const Attributes at(*element);
        // A completed flag in the file also ends an active record. A record that is already
        // inactive stays so even when the file says not completed.
        if (at.has("completed")) {
            record->completed = at.flag("completed", record->completed);
            if (record->active)
                record->active = !record->completed;
        }
        // An absent flag keeps the record's current value.
        record->unlocked = at.flag("unlocked", record->unlocked);
        record->visible = at.flag("visible", record->visible);
    }
}

void checkAchievements(AchievementList& list, uint32_t mask)
{
    for (auto& achievement : list.achievements) {
        if (!achievement->active)
            continue;
        for (uint32_t trigger : achievement->triggers) {
            // A trigger matches when it shares a bit with the mask. Example: trigger 1 matches
            // mask 3, since 1 & 3 is 1, but trigger 2 does not match mask 1.
            if ((trigger & mask) == 0 || !achievement->check(mask))
                continue;
            for (auto& candidate : list.achievements) {
                if (!candidate->completed) {
                    candidate->visible = true;
                    candidate->unlocked = true;
                    break;
                }
            }
        }
    }
}

void checkAchievements(PlayerProgress* progress, uint32_t mask)
{
    // Without player progress nothing is checked.
    if (progress)
        checkAchievements(progress->achievementList, mask);
}
