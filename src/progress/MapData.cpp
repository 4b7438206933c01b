/*
 * Keeps one map's level metadata, player flags and ten-run score list, reading them from the level
 * file and the player's progress file and writing the progress file back. load() applies every Map
 * element of the level file and then calls getProgress(), which replays each stored run through
 * addHighScore(), so the list comes out sorted and capped. readingProgress_ and saveAfterReading_
 * link getProgress() and addHighScore(): a save asked for during a read is only recorded, then
 * done once the whole file is applied. Reads and the save touch no file unless path and file pass
 * isContainedPath().
 */
#include "progress/MapData.h"

#include <tinyxml.h>

#include "core/storage/GameFolders.h"
#include "core/storage/PlayerFile.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"
#include "platform/s3eDebug.h"
#include "progress/ListingAttributes.h"
#include "progress/XmlFile.h"

// Clamped on construction: HighScore(12000, 20000000) holds 9999 points and 9999999 ms, while -5
// points pass the comparison unchanged.
HighScore::HighScore(int32_t points_, uint64_t time_)
    : time(time_ > kMaxTimeMs ? kMaxTimeMs : time_)
    , points(points_ > kMaxPoints ? kMaxPoints : points_)
{
}

double HighScore::score() const
{
    // A zero time would divide by zero. Example: 500 points in 25000 ms gives 500 / 25.0 = 20.0
    // points per second.
    if (points == 0 || time == 0)
        return 0.0;
    return points / (static_cast<double>(time) / 1000.0);
}

int32_t HighScore::compare(const HighScore& other) const
{
    const double mine = score();
    const double theirs = other.score();
    if (mine == theirs)
        return 0;
    return mine > theirs ? 1 : -1;
}

MapData::MapData()
{
    setDefaults();
}

void MapData::setDefaults()
{
    name = "NoName";
    difficulty = 0;
    date = 9091999;
    file.clear();
    path = "./";
    bgm = "sfx/bgm/game1.ogg";
    highScores.assign(kRunCount, HighScore());
    points_needed = 10;
    visible = true;
    unlocked = false;
    completed = false;
}

bool MapData::pathsAreSafe() const
{
    return isContainedPath(path) && isContainedPath(file);
}

void MapData::load()
{
    TiXmlDocument doc;
    if (!pathsAreSafe() || !loadXmlDocument(doc, levelPath())) {
        s3eDebugOutputString(unreadableXmlLine("MapData::load").c_str());
    } else {
        for (const TiXmlElement* map = doc.FirstChildElement("Map"); map;
             map = map->NextSiblingElement("Map")) {
            const Attributes at(*map);
            readListing(at, {visible, unlocked, completed, name, difficulty, date});
            points_needed = at.a("points_needed", points_needed);
            const std::string music = at.s("bgm");
            if (!music.empty() && isContainedPath(music))
                bgm = music;
        }
    }
    getProgress();
}

void MapData::getProgress()
{
    settlePlayerFiles(files);
    TiXmlDocument doc;
    if (!pathsAreSafe() || !loadPlayerXmlDocument(doc, progressPath(), {"HighScores", "MapData"})) {
        reportUnreadablePlayerFile(progressPath(), unreadableXmlLine("MapData::getProgress").c_str());
        return;
    }
    // A run that does not enter the list asks for a save; while the file is being
    // read that would write half of what it holds, so the save waits until the
    // whole file has been taken in.
    readingProgress_ = true;
    saveAfterReading_ = false;
    if (const TiXmlElement* runs = doc.FirstChildElement("HighScores")) {
        for (const TiXmlElement* run = runs->FirstChildElement(); run; run = run->NextSiblingElement()) {
            const Attributes at(*run);
            const int32_t points = at.a("points");
            uint64_t time = 0;
            if (const char* text = at.text("time")) {
                if (!xmlUnsigned64(text, time))
                    continue;   // not a time: the run is dropped
            }
            // Runs are re-entered rather than copied, so the file's order and count do not matter:
            // the list stays best first with kRunCount entries.
            addHighScore(points, time);
        }
    }
    for (const TiXmlElement* flags = doc.FirstChildElement("MapData"); flags;
         flags = flags->NextSiblingElement("MapData")) {
        const Attributes at(*flags);
        completed = at.flag("completed", completed);
        visible = at.flag("visible", visible);
        unlocked = at.flag("unlocked", unlocked);
    }
    readingProgress_ = false;
    if (saveAfterReading_) {
        saveAfterReading_ = false;
        saveProgress();
    }
}

int32_t MapData::addHighScore(int32_t points, uint64_t time)
{
    const HighScore run(points, time);
    int32_t place = 1;
    // Walks best first and inserts before the first stored run that the new run ties or beats, so
    // among equal scores the newest ranks higher. Example: stored 30, 20, 10 and a new 20 skip 30
    // (place 2), tie the old 20 and go in at place 2.
    for (auto it = highScores.begin(); it != highScores.end(); ++it, ++place) {
        if (it->compare(run) <= 0) {
            highScores.insert(it, run);
            if (highScores.size() > kRunCount)
                highScores.pop_back();
            return place;
        }
    }
    // Reached only when the run ranks below all ten; during getProgress() the save is deferred to
    // the end of the read.
    if (readingProgress_)
        saveAfterReading_ = true;
    else
        saveProgress();
    return 0;
}

void MapData::saveProgress() const
{
    if (!pathsAreSafe())
        return;
    // The file may lie in a sub-folder of the pack's folder.
    const size_t slash = file.find_last_of('/');
    makeFolders("xml/persistence/" + path + (slash == std::string::npos ? "" : file.substr(0, slash)));
    TiXmlDocument doc;
    addXmlDeclaration(doc);
    auto* runs = new TiXmlElement("HighScores");
    doc.LinkEndChild(runs);
    for (const HighScore& run : highScores) {
        auto* element = new TiXmlElement("HighScore");
        element->SetAttribute("points", run.points);
        element->SetAttribute("time", std::to_string(run.time).c_str());
        runs->LinkEndChild(element);
    }
    auto* flags = new TiXmlElement("MapData");
    flags->SetAttribute("completed", completed ? 1 : 0);
    flags->SetAttribute("visible", visible ? 1 : 0);
    flags->SetAttribute("unlocked", unlocked ? 1 : 0);
    doc.LinkEndChild(flags);
    savePlayerXml(files, doc, progressPath());
}

double MapData::scoreRatio(const HighScore& run) const
{
    if (highScores.empty())
        return 1.0;
    const HighScore& best = highScores.front();
    // Dividing by a best score of zero or below gives no useful ratio, so 1.0 is returned.
    // Example: best 20.0 and a run at 10.0 gives 0.5.
    if (best.points == 0 || best.time == 0 || !(best.score() > 0.0))
        return 1.0;
    return run.score() / best.score();
}
