#include "progress/PlayerProgress.h"

#include <cmath>
#include <cstdlib>
#include <tinyxml.h>

#include "core/storage/PlayerFile.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/Random.h"
#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "progress/XmlFile.h"

namespace {

// Counters outside this range cannot come from play; a file holding one is damaged
// and the counter keeps its default.
constexpr int32_t kMaxCounter = 1000000000;
constexpr double kMaxOnlineScore = 1e15;

struct CounterField {
    const char* key;
    int32_t PlayerProgress::*field;
};

constexpr CounterField kCounters[] = {
    {"quorbles_killed", &PlayerProgress::quorbles_killed},
    {"quorbles_saved", &PlayerProgress::quorbles_saved},
    {"time_played", &PlayerProgress::time_played},
    {"points_collected", &PlayerProgress::points_collected},
    {"credits_seen", &PlayerProgress::credits_seen},
    {"levels_started", &PlayerProgress::levels_started},
    {"game_started", &PlayerProgress::game_started},
    {"bombs_exploded", &PlayerProgress::bombs_exploded},
    {"burgers_eaten", &PlayerProgress::burgers_eaten},
    {"buttons_clicked", &PlayerProgress::buttons_clicked},
    {"highest_score", &PlayerProgress::highest_score},
};

} // namespace

PlayerProgress::StoredStatistics::StoredStatistics() : doc_(std::make_unique<TiXmlDocument>()) {}
PlayerProgress::StoredStatistics::StoredStatistics(StoredStatistics&&) noexcept = default;
PlayerProgress::StoredStatistics::~StoredStatistics() = default;

PlayerProgress::StoredStatistics PlayerProgress::StoredStatistics::read(PlayerFileWriter* files)
{
    settlePlayerFiles(files);
    StoredStatistics stored;
    stored.readable_ = loadPlayerXmlDocument(*stored.doc_, kStatisticsFile, {"QuorblePersistence"});
    return stored;
}

const TiXmlElement* PlayerProgress::StoredStatistics::general() const
{
    const TiXmlElement* root = readable_ ? doc_->FirstChildElement("QuorblePersistence") : nullptr;
    return root ? root->FirstChildElement("General") : nullptr;
}

bool PlayerProgress::StoredStatistics::startInFullscreen() const
{
    const TiXmlElement* element = general();
    return element ? Attributes(*element).flag("start_in_fullscreen", true) : true;
}

PlayerProgress::PlayerProgress(StoredStatistics stored, PlayerFileWriter* writer, ProgressServices& handed)
    : files(writer)
    , services(&handed)
    , achievementList(loadAchievements())
    , mapPacks(handed)
{
    trophyList.files = files;
    achievementList.files = files;
    eggList.files = files;
    mapPacks.setFiles(files);
    s3eFileMakeDirectory("xml/");
    s3eFileMakeDirectory("xml/persistence/");
    s3eFileMakeDirectory("xml/persistence/maps/");
    if (mapPacks.percentComplete() >= 10000)
        mapPacks.revealNextPack();
    setDefaults();
    if (!load(stored))
        reportUnreadablePlayerFile(kStatisticsFile, unreadableXmlLine().c_str());
}

PlayerProgress::PlayerProgress(PlayerFileWriter* writer, ProgressServices& handed)
    : PlayerProgress(StoredStatistics::read(writer), writer, handed)
{
}

PlayerProgress::~PlayerProgress() = default;

void PlayerProgress::setDefaults()
{
    for (const CounterField& counter : kCounters)
        this->*counter.field = 0;
    first_start = true;
    start_in_fullscreen = true;
    persistence_version = 0;
    voted = false;
    onlineScore = 0.0;
}

bool PlayerProgress::load(const StoredStatistics& stored)
{
    if (!stored.readable())
        return false;
    const TiXmlElement* general = stored.general();
    if (!general)
        return true;
    const Attributes at(*general);
    for (const CounterField& counter : kCounters)
        this->*counter.field = at.within(counter.key, 0, kMaxCounter, this->*counter.field);
    first_start = at.flag("first_start", first_start);
    start_in_fullscreen = at.flag("start_in_fullscreen", start_in_fullscreen);
    voted = at.flag("voted", voted);
    persistence_version = at.a("persistence_version", persistence_version);
    // Read with strtod rather than D ("0x" is 0 here, where "%lf" fails) and kept in range.
    if (const char* value = at.text("onlineScore")) {
        char* end = nullptr;
        const double number = std::strtod(value, &end);
        if (end != value && std::isfinite(number) && std::fabs(number) <= kMaxOnlineScore)
            onlineScore = number;
    }
    return true;
}

void PlayerProgress::save() const
{
    TiXmlDocument doc;
    addXmlDeclaration(doc);
    auto* root = new TiXmlElement("QuorblePersistence");
    doc.LinkEndChild(root);
    auto* general = new TiXmlElement("General");
    root->LinkEndChild(general);
    general->SetAttribute("quorbles_killed", quorbles_killed);
    general->SetAttribute("quorbles_saved", quorbles_saved);
    general->SetAttribute("time_played", time_played);
    general->SetAttribute("first_start", 0);
    general->SetAttribute("start_in_fullscreen", start_in_fullscreen ? 1 : 0);
    general->SetAttribute("voted", voted ? 1 : 0);
    general->SetAttribute("points_collected", points_collected);
    general->SetAttribute("credits_seen", credits_seen);
    general->SetAttribute("levels_started", levels_started);
    general->SetAttribute("game_started", game_started);
    general->SetAttribute("bombs_exploded", bombs_exploded);
    general->SetAttribute("burgers_eaten", burgers_eaten);
    general->SetAttribute("buttons_clicked", buttons_clicked);
    general->SetAttribute("highest_score", highest_score);
    general->SetAttribute("persistence_version", 1);
    general->SetAttribute("onlineScore", formatDouble(onlineScore).c_str());
    savePlayerXml(files, doc, kStatisticsFile);
}

double PlayerProgress::recalculateOnlineScore()
{
    if (persistence_version != 0 || first_start)
        return onlineScore;
    services->showLoadingScreen("ReCalculating Highscore \n\n0");
    const size_t count = mapPacks.packs.size();
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        services->showLoadingScreen("ReCalculating Highscore \n" + std::to_string(i) + " / "
                                    + std::to_string(count));
        for (const auto& map : mapPacks.packs[i]->loadMaps(false))
            if (!map->highScores.empty())
                sum += map->highScores.front().score();
    }
    onlineScore = sum * 1000.0;
    s3eDebugTracePrintf("total score = %f", onlineScore);
    persistence_version = 1;
    save();
    return onlineScore;
}

MapPacks& PlayerProgress::downloadedPacks()
{
    if (!downloadedMapPacks) {
        downloadedMapPacks = std::make_unique<MapPacks>(kDownloadList, *services);
        downloadedMapPacks->setFiles(files);
    }
    return *downloadedMapPacks;
}

std::string PlayerProgress::randomStatLine() const
{
    if (services->arcadeMode())
        return "Quorble Arcade Edition";
    using std::to_string;
    switch (kitRand() % 17) {
    case 0: return "Quorbles killed: " + to_string(quorbles_killed);
    case 1: return "Quorbles saved: " + to_string(quorbles_saved);
    case 2: return "Time played: " + to_string(time_played / 60) + " minutes";
    case 3: return "Points collected: " + to_string(points_collected);
    case 4: return "Levels started: " + to_string(levels_started);
    case 5: return "Credits seen: " + to_string(credits_seen) + " times";
    case 6: return "Game started: " + to_string(game_started) + " times";
    case 7: return "Bombs exploded: " + to_string(bombs_exploded);
    case 8: return "Burgers eaten: " + to_string(burgers_eaten);
    case 9: return "Buttons clicked: " + to_string(buttons_clicked);
    case 10: return "Trophies found: " + to_string(trophyList.foundCount()) + "/"
                    + to_string(trophyList.size());
    case 11: return "Pi = 3.14159265";
    case 12: return kWebAddress;
    case 13: return "Highest score: " + to_string(highest_score);
    case 14: return "A game by Tarnwick";
    case 15: return "Gotta save 'em all!";
    default: return "Online Score: " + to_string(static_cast<int64_t>(onlineScore));
    }
}

void PlayerProgress::countPassedRun(int32_t score)
{
    points_collected += score;
    if (score > highest_score)
        highest_score = score;
}

std::string PlayerProgress::completionText() const
{
    const int32_t trophies = trophyList.percentFound();
    const int32_t maps = mapPacks.percentComplete();
    int32_t value = trophies / 4 + (3 * maps) / 4;
    if (value > 10000)
        value = 10000;
    return hundredthsText(value) + "% completed";
}
