#pragma once
// One map of a map pack as the menus and the level end see it: the metadata of
// its level file, the player's flags for it and its top-ten list of runs, kept in
// the per-map progress file "xml/persistence/" + path + file.
#include <cstdint>
#include <string>
#include <vector>

class PlayerFileWriter;

// One scored run: points and the time it took.
class HighScore {
public:
    static constexpr int32_t kMaxPoints = 9999;
    static constexpr uint64_t kMaxTimeMs = 9999999;

    HighScore() = default;
    // Points above 9999 become 9999 (negative points are kept); times of
    // 10000000 ms or more become 9999999.
    HighScore(int32_t points, uint64_t time);

    // Points per second; 0.0 when points or time is 0.
    double score() const;
    // +1 when this run scores higher than other, 0 when equal, -1 otherwise.
    int32_t compare(const HighScore& other) const;

    uint64_t time = 0;     // milliseconds
    int32_t points = 0;
};

class MapData {
public:
    static constexpr size_t kRunCount = 10;

    MapData();

    void setDefaults();
    // Reads the level file's metadata, then the progress file.
    void load();
    // Reads the progress file: runs and flags.
    void getProgress();
    // Enters a run; returns its place (1 to 10), or 0 when it does not enter the
    // list (the progress file is then written).
    int32_t addHighScore(int32_t points, uint64_t time);
    void saveProgress() const;
    // The run's score relative to the best run; 1.0 while the best run scores nothing.
    double scoreRatio(const HighScore& run) const;

    std::string levelPath() const { return "xml/" + path + file; }
    std::string progressPath() const { return "xml/persistence/" + path + file; }

    std::string name;
    int32_t difficulty = 0;
    int32_t date = 0;
    std::string file;
    std::string path;
    std::string bgm;
    std::vector<HighScore> highScores;   // always ten, best first
    int32_t points_needed = 0;
    bool visible = true;
    bool unlocked = false;
    bool completed = false;
    PlayerFileWriter* files = nullptr;   // saves go through it, and reads wait for it, when set; not owned

private:
    bool pathsAreSafe() const;

    bool readingProgress_ = false;
    bool saveAfterReading_ = false;
};
