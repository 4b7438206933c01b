#include "progress/HighscoreTable.h"

#include <tinyxml.h>

#include <string_view>

#include "core/storage/PlayerFile.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"

namespace {
const char* const kTableFile = "arcade.highscore";
}

std::string intToString(int32_t value)
{
    return std::to_string(value);
}

HighscoreTable::HighscoreTable(PlayerFileWriter* files) : files_(files)
{
    load();
}

HighscoreTable::~HighscoreTable()
{
    save();
}

void HighscoreTable::load()
{
    entries.clear();
    settlePlayerFiles(files_);
    TiXmlDocument doc;
    if (!loadPlayerXmlDocument(doc, kTableFile))
        return;
    // Any first element is read, but a table saved by this game is "Highscore":
    // anything else is kept beside the table that will be saved over it.
    const TiXmlElement* root = doc.FirstChildElement();
    if (!root || std::string_view(root->Value()) != "Highscore")
        keepDamagedCopy(kTableFile);
    if (!root)
        return;
    for (const TiXmlElement* e = root->FirstChildElement("Score"); e; e = e->NextSiblingElement("Score")) {
        const Attributes at(*e);
        HighscoreEntry entry;
        entry.name = at.s("name");   // a missing name reads as an empty one
        entry.totalPoints = at.a("totalPoints");
        entries.push_back(std::move(entry));
    }
}

void HighscoreTable::save() const
{
    TiXmlDocument doc;
    auto* root = new TiXmlElement("Highscore");   // the document owns its nodes
    doc.LinkEndChild(root);
    for (const HighscoreEntry& entry : entries) {
        auto* score = new TiXmlElement("Score");
        score->SetAttribute("name", entry.name.c_str());
        score->SetAttribute("totalPoints", entry.totalPoints);
        root->LinkEndChild(score);
    }
    // Every run is the table's own: one no longer in it is not kept as unknown.
    savePlayerXml(files_, doc, kTableFile, "Score");
}

void HighscoreTable::add(HighscoreEntry entry)
{
    auto it = entries.begin();
    while (it != entries.end() && it->totalPoints >= entry.totalPoints)
        ++it;
    entries.insert(it, std::move(entry));
    save();
}

int32_t HighscoreTable::rankOf(HighscoreEntry entry) const
{
    for (size_t k = entries.size(); k-- > 0;)
        if (entries[k].totalPoints >= entry.totalPoints)
            return static_cast<int32_t>(k) + 2;
    return 1;
}

std::string HighscoreTable::line(uint32_t rank) const
{
    if (rank < 1 || rank > entries.size())
        return "";
    const HighscoreEntry& entry = entries[rank - 1];
    return "*** #" + std::to_string(rank) + " | " + entry.name + " | " + intToString(entry.totalPoints) + " ***";
}
