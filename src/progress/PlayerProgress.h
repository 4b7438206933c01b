#pragma once
// Everything the player keeps across the game: the statistics counters and flags
// (saved in "xml/persistence/persistence.xml"), the online score, the trophies,
// achievements and eggs, the built-in map packs and, once asked for, the
// downloaded ones. Other parts of the game raise the counters through its count methods and call
// save at the moments they need; nothing is saved at shutdown.
#include <cstdint>
#include <memory>
#include <string>

#include "progress/Achievements.h"
#include "progress/Eggs.h"
#include "progress/MapPacks.h"
#include "progress/ProgressServices.h"
#include "progress/Trophies.h"

class PlayerFileWriter;
class TiXmlDocument;
class TiXmlElement;

class PlayerProgress {
public:
    static constexpr const char* kStatisticsFile = "xml/persistence/persistence.xml";
    static constexpr const char* kDownloadList = "xml/maps/mappacks_download.xml";
    // Shown by one of the statistics lines.
    static constexpr const char* kWebAddress = "https://quorble.example.org";

    // The statistics file as read once at start-up, before anything else of the
    // player's: its full-screen choice picks the art set for the window the game
    // shows first, and the progress made later takes the rest from it.
    class StoredStatistics {
    public:
        // Reads the statistics file after the saves still waiting in files (may
        // be null); a damaged file is kept aside as it is read.
        static StoredStatistics read(PlayerFileWriter* files = nullptr);
        StoredStatistics(StoredStatistics&&) noexcept;
        ~StoredStatistics();

        // False when the file could not be read (a new player has none).
        bool readable() const { return readable_; }
        // The full-screen choice; true, as for a new player, when none was read.
        bool startInFullscreen() const;
        // The counters' element, null when the file has none or was not read.
        const TiXmlElement* general() const;

    private:
        StoredStatistics();
        std::unique_ptr<TiXmlDocument> doc_;
        bool readable_ = false;
    };

    // Builds the collections and the built-in packs, makes the player folders and
    // takes the counters from stored. Every player file is saved through files
    // when given (not owned; it must outlive every save), else on its own. The
    // services (not owned; they outlive the progress) show the loading screen and
    // the start-up splash for it and for the packs it reads.
    PlayerProgress(StoredStatistics stored, PlayerFileWriter* files, ProgressServices& services);
    // The same, reading the statistics file itself.
    explicit PlayerProgress(PlayerFileWriter* files = nullptr, ProgressServices& services = ProgressServices::none());
    ~PlayerProgress();
    PlayerProgress(const PlayerProgress&) = delete;
    PlayerProgress& operator=(const PlayerProgress&) = delete;

    void setDefaults();
    // Takes the counters and flags of the statistics as read; false when the
    // file could not be read.
    bool load(const StoredStatistics& stored);
    void save() const;
    // The online score; recomputed from the best runs once for a statistics file
    // of an older version.
    double recalculateOnlineScore();
    // The downloaded packs, read on first use.
    MapPacks& downloadedPacks();
    // A random line for the main menu.
    std::string randomStatLine() const;
    // "37.50% completed": trophies count a quarter, maps three quarters.
    std::string completionText() const;

    // What happened in a level, counted in the statistics (saved with them).
    void countQuorbleSaved() { stats_.quorbles_saved += 1; }
    void countQuorbleKilled() { stats_.quorbles_killed += 1; }
    void countLevelStarted() { stats_.levels_started += 1; }
    void countBombExploded() { stats_.bombs_exploded += 1; }
    void countBurgerEaten() { stats_.burgers_eaten += 1; }
    void addTimePlayed(int32_t seconds) { stats_.time_played += seconds; }
    // A passed run's points (with a trophy's bonus) are collected; the best
    // run is kept as the highest score.
    void countPassedRun(int32_t score);
    void countButtonClicked() { stats_.buttons_clicked += 1; }
    void countGameStarted() { stats_.game_started += 1; }

    // The counters and flags kept in the statistics file, under the names they
    // are stored with.
    struct Statistics {
        int32_t quorbles_saved = 0;
        int32_t quorbles_killed = 0;
        int32_t time_played = 0;
        int32_t points_collected = 0;
        int32_t levels_started = 0;
        int32_t credits_seen = 0;
        int32_t game_started = 0;
        int32_t bombs_exploded = 0;
        int32_t burgers_eaten = 0;
        int32_t buttons_clicked = 0;
        int32_t highest_score = 0;
        bool first_start = true;
        bool start_in_fullscreen = true;
        int32_t persistence_version = 0;
        bool voted = false;
        double onlineScore = 0.0;
    };
    const Statistics& statistics() const { return stats_; }
    // Takes every counter and flag from stats at once, as for a player who has
    // played that far (nothing is saved until save).
    void restoreStatistics(const Statistics& stats) { stats_ = stats; }
    // The window's full-screen state at the end of a game, for the next start
    // (saved with the statistics).
    void rememberFullscreen(bool fullscreen) { stats_.start_in_fullscreen = fullscreen; }
    // Whether the downloaded packs have been read (they are on first use).
    bool downloadedPacksRead() const { return downloadedMapPacks != nullptr; }

    PlayerFileWriter* const files;
    ProgressServices* const services;   // not owned
    TrophyList trophyList;
    AchievementList achievementList;
    EggList eggList;
    MapPacks mapPacks;

private:
    Statistics stats_;
    std::unique_ptr<MapPacks> downloadedMapPacks;
};
