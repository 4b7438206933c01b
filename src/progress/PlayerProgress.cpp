/*
 * Holds and saves the player's statistics: a StoredStatistics is read once from the statistics
 * file, then a PlayerProgress takes defaults and overlays the stored values. The two constructors
 * differ only in who reads that file. Play raises the counters in memory; save rewrites the whole
 * file from them. recalculateOnlineScore rebuilds the online score from the built-in packs' best
 * runs once for a file of persistence version 0. The downloaded packs are built only on first use.
 */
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
// Upper bound on the absolute value of a stored onlineScore; larger, infinite or non-numeric
// values leave the current score.
constexpr double kMaxOnlineScore = 1e15;

// Pairs an attribute name with the Statistics counter it fills, so setDefaults and load walk every
// counter in one loop.
struct CounterField {
    const char* key;
    // Pointer to member, applied as stats_.*field to reach the counter of this key.
    int32_t PlayerProgress::Statistics::*field;
};

// Eleven counters; save writes each under these same keys, so a key added here must also be
// written in save or it never reaches the file.
constexpr CounterField kCounters[] = {
    {"quorbles_killed", &PlayerProgress::Statistics::quorbles_killed},
    {"quorbles_saved", &PlayerProgress::Statistics::quorbles_saved},
    {"time_played", &PlayerProgress::Statistics::time_played},
    {"points_collected", &PlayerProgress::Statistics::points_collected},
    {"credits_seen", &PlayerProgress::Statistics::credits_seen},
    {"levels_started", &PlayerProgress::Statistics::levels_started},
    {"game_started", &PlayerProgress::Statistics::game_started},
    {"bombs_exploded", &PlayerProgress::Statistics::bombs_exploded},
    {"burgers_eaten", &PlayerProgress::Statistics::burgers_eaten},
    {"buttons_clicked", &PlayerProgress::Statistics::buttons_clicked},
    {"highest_score", &PlayerProgress::Statistics::highest_score},
};

} // namespace

// Always owns a document, empty until read fills it, so general() and the destructor never meet a
// null doc_.
PlayerProgress::StoredStatistics::StoredStatistics() : doc_(std::make_unique<TiXmlDocument>()) {}
PlayerProgress::StoredStatistics::StoredStatistics(StoredStatistics&&) noexcept = default;
PlayerProgress::StoredStatistics::~StoredStatistics() = default;

PlayerProgress::StoredStatistics PlayerProgress::StoredStatistics::read(PlayerFileWriter* files)
{
    // Pending writes are settled first so the read sees the latest saved statistics rather than an
    // older file.
    settlePlayerFiles(files);
    StoredStatistics stored;
    stored.readable_ = loadPlayerXmlDocument(*stored.doc_, kStatisticsFile, {"QuorblePersistence"});
    return stored;
}

const TiXmlElement* PlayerProgress::StoredStatistics::general() const
{
    // An unreadable file yields null here even though doc_ exists, so callers never read a
    // half-parsed document.
    const TiXmlElement* root = readable_ ? doc_->FirstChildElement("QuorblePersistence") : nullptr;
    return root ? root->FirstChildElement("General") : nullptr;
}

bool PlayerProgress::StoredStatistics::startInFullscreen() const
{
    const TiXmlElement* element = general();
    // Falls back to true both when no General element exists and when the attribute is absent.
    return element ? Attributes(*element).flag("start_in_fullscreen", true) : true;
}

PlayerProgress::PlayerProgress(StoredStatistics stored, PlayerFileWriter* writer, ProgressServices& handed)
    : files(writer)
    , services(&handed)
    , achievementList(loadAchievements())
    , mapPacks(handed)
{
    // The lists are built before this body runs, so only their later loads and saves go through
    // files.
    trophyList.files = files;
    achievementList.files = files;
    eggList.files = files;
    mapPacks.setFiles(files);
    // Parents are made before children; the saves below write into these folders.
    s3eFileMakeDirectory("xml/");
    s3eFileMakeDirectory("xml/persistence/");
    s3eFileMakeDirectory("xml/persistence/maps/");
    // percentComplete is in hundredths, as in completionText, so 10000 means every built-in map is
    // complete and the next pack is revealed.
    if (mapPacks.percentComplete() >= 10000)
        mapPacks.revealNextPack();
    // Defaults come first because load passes each current value as the fallback, so a missing or
    // rejected attribute keeps its default.
    setDefaults();
    // An unreadable file is reported but play continues with the defaults.
    if (!load(stored))
        reportUnreadablePlayerFile(kStatisticsFile, unreadableXmlLine().c_str());
}

// Delegates so the file is read, after settling writer, before the members are built.
PlayerProgress::PlayerProgress(PlayerFileWriter* writer, ProgressServices& handed)
    : PlayerProgress(StoredStatistics::read(writer), writer, handed)
{
}

PlayerProgress::~PlayerProgress() = default;

void PlayerProgress::setDefaults()
{
    for (const CounterField& counter : kCounters)
        stats_.*counter.field = 0;
    stats_.first_start = true;
    stats_.start_in_fullscreen = true;
    stats_.persistence_version = 0;
    stats_.voted = false;
    stats_.onlineScore = 0.0;
}

bool PlayerProgress::load(const StoredStatistics& stored)
{
    // Unreadable means false so the constructor reports it; a readable file without a General
    // element is a normal empty result.
    if (!stored.readable())
        return false;
    const TiXmlElement* general = stored.general();
    if (!general)
        return true;
    const Attributes at(*general);
    for (const CounterField& counter : kCounters)
        stats_.*counter.field = at.within(counter.key, 0, kMaxCounter, stats_.*counter.field);
    stats_.first_start = at.flag("first_start", stats_.first_start);
    stats_.start_in_fullscreen = at.flag("start_in_fullscreen", stats_.start_in_fullscreen);
    stats_.voted = at.flag("voted", stats_.voted);
    stats_.persistence_version = at.a("persistence_version", stats_.persistence_version);
    // Read with strtod rather than D ("0x" is 0 here, where "%lf" fails) and kept in range.
    if (const char* value = at.text("onlineScore")) {
        char* end = nullptr;
        // strtod stops at the first character it cannot use: "12.5abc" gives 12.5, while "abc"
        // leaves end equal to value.
        const double number = std::strtod(value, &end);
        // All three checks must pass or the score keeps its default; "1e16" parses but exceeds
        // kMaxOnlineScore.
        if (end != value && std::isfinite(number) && std::fabs(number) <= kMaxOnlineScore)
            stats_.onlineScore = number;
    }
    return true;
}

void PlayerProgress::save() const
{
    // A fresh document each time: the file is fully rewritten, not merged with what it held.
    TiXmlDocument doc;
    addXmlDeclaration(doc);
    // The document takes ownership of elements linked with LinkEndChild and deletes them with
    // itself.
    auto* root = new TiXmlElement("QuorblePersistence");
    doc.LinkEndChild(root);
    auto* general = new TiXmlElement("General");
    root->LinkEndChild(general);
    general->SetAttribute("quorbles_killed", stats_.quorbles_killed);
    general->SetAttribute("quorbles_saved", stats_.quorbles_saved);
    general->SetAttribute("time_played", stats_.time_played);
    // Written as 0 whatever the flag holds, so every load after a save sees a returning player.
    general->SetAttribute("first_start", 0);
    general->SetAttribute("start_in_fullscreen", stats_.start_in_fullscreen ? 1 : 0);
    general->SetAttribute("voted", stats_.voted ? 1 : 0);
    general->SetAttribute("points_collected", stats_.points_collected);
    general->SetAttribute("credits_seen", stats_.credits_seen);
    general->SetAttribute("levels_started", stats_.levels_started);
    general->SetAttribute("game_started", stats_.game_started);
    general->SetAttribute("bombs_exploded", stats_.bombs_exploded);
    general->SetAttribute("burgers_eaten", stats_.burgers_eaten);
    general->SetAttribute("buttons_clicked", stats_.buttons_clicked);
    general->SetAttribute("highest_score", stats_.highest_score);
    // Written as 1 regardless of stats_, so any save marks the file current and stops later
    // recalculation.
    general->SetAttribute("persistence_version", 1);
    // Stored as "%f" text and read back by strtod in load.
    general->SetAttribute("onlineScore", formatDouble(stats_.onlineScore).c_str());
    savePlayerXml(files, doc, kStatisticsFile);
}

double PlayerProgress::recalculateOnlineScore()
{
    // Only a version-0 file from a player who has already started triggers the rebuild; otherwise
    // the stored score is returned.
    if (stats_.persistence_version != 0 || stats_.first_start)
        return stats_.onlineScore;
    services->showLoadingScreen("ReCalculating Highscore \n\n0");
    const size_t count = mapPacks.packs.size();
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        // The step shown is the zero-based pack index, so the last pack shows count - 1 / count.
        services->showLoadingScreen("ReCalculating Highscore \n" + std::to_string(i) + " / "
                                    + std::to_string(count));
        for (const auto& map : mapPacks.packs[i]->loadMaps(false))
            if (!map->highScores.empty())
                sum += map->highScores.front().score();
    }
    // Two maps whose first scores are 1.5 and 2 give 3.5 * 1000 = 3500.
    stats_.onlineScore = sum * 1000.0;
    s3eDebugTracePrintf("total score = %f", stats_.onlineScore);
    // Setting the version and saving makes this a one-time rebuild.
    stats_.persistence_version = 1;
    save();
    return stats_.onlineScore;
}

MapPacks& PlayerProgress::downloadedPacks()
{
    // Built on first call from the download list and then reused; downloadedPacksRead reports
    // whether this happened.
    if (!downloadedMapPacks) {
        downloadedMapPacks = std::make_unique<MapPacks>(kDownloadList, *services);
        downloadedMapPacks->setFiles(files);
    }
    return *downloadedMapPacks;
}

std::string PlayerProgress::randomStatLine() const
{
    // Arcade mode always shows the same fixed line instead of a statistic.
    if (services->arcadeMode())
        return "Quorble Arcade Edition";
    using std::to_string;
    // The remainder lies in 0 to 16; the default branch handles 16.
    switch (kitRand() % 17) {
    case 0: return "Quorbles killed: " + to_string(stats_.quorbles_killed);
    case 1: return "Quorbles saved: " + to_string(stats_.quorbles_saved);
    // Seconds in whole minutes by integer division: 150 seconds show as 2 minutes.
    case 2: return "Time played: " + to_string(stats_.time_played / 60) + " minutes";
    case 3: return "Points collected: " + to_string(stats_.points_collected);
    case 4: return "Levels started: " + to_string(stats_.levels_started);
    case 5: return "Credits seen: " + to_string(stats_.credits_seen) + " times";
    case 6: return "Game started: " + to_string(stats_.game_started) + " times";
    case 7: return "Bombs exploded: " + to_string(stats_.bombs_exploded);
    case 8: return "Burgers eaten: " + to_string(stats_.burgers_eaten);
    case 9: return "Buttons clicked: " + to_string(stats_.buttons_clicked);
    case 10: return "Trophies found: " + to_string(trophyList.foundCount()) + "/"
                    + to_string(trophyList.size());
    case 11: return "Pi = 3.14159265";
    case 12: return kWebAddress;
    case 13: return "Highest score: " + to_string(stats_.highest_score);
    case 14: return "A game by Tarnwick";
    case 15: return "Gotta save 'em all!";
    // The double score is truncated to a whole number for display.
    default: return "Online Score: " + to_string(static_cast<int64_t>(stats_.onlineScore));
    }
}

void PlayerProgress::countPassedRun(int32_t score)
{
    stats_.points_collected += score;
    // Only a strictly greater score replaces the best, so a tie leaves it as is.
    if (score > stats_.highest_score)
        stats_.highest_score = score;
}

std::string PlayerProgress::completionText() const
{
    const int32_t trophies = trophyList.percentFound();
    const int32_t maps = mapPacks.percentComplete();
    // Both inputs are in hundredths; multiplying by 3 before dividing keeps precision. Trophies at
    // 5000 and maps at 10000 give 1250 + 7500 = 8750, shown as "87.50% completed".
    int32_t value = trophies / 4 + (3 * maps) / 4;
    // The cap keeps the text at no more than "100.00%".
    if (value > 10000)
        value = 10000;
    return hundredthsText(value) + "% completed";
}
