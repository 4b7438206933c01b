#pragma once
// The player's way through the map packs: which pack and which of its maps is
// being played, and the bookkeeping of a finished run (trophy bonus, statistics,
// the map's top ten, completion, unlocking, files). One lives in the game; the
// menu chooses the pack and map, the level's screens record runs and move on
// through it and only draw the outcome.
#include <cstdint>

class EventLog;
class MapData;
class MapPack;
class ProgressServices;
struct Trophy;

// What a finished level brings in.
struct FinishedRun {
    int32_t score = 0;          // the creatures' points; recording adds a found trophy's bonus
    uint64_t timeMs = 0;
    Trophy* trophy = nullptr;   // found in the level, or null; not owned
};

class PlaySession {
public:
    static constexpr int32_t kTrophyBonus = 100;

    // The services answer the arcade flag and the player progress that records
    // and saves the runs.
    PlaySession(EventLog& events, ProgressServices& services) : events_(events), services_(services) {}

    // The pack's own entry of the current map, or null.
    MapData* currentMapData() const;

    // Records a finished run on the current map. A run passes when its score
    // reaches the map's points needed: a found trophy is marked and adds its bonus
    // to run.score, the statistics count the score and the run enters the map's
    // top ten; the first pass completes the map, counts it in the pack and unlocks
    // the next one. What changed is saved once, the map won first and the map
    // unlocked last; trophies only when one was found. Answers the run's place in the top
    // ten (1 to 10), 0 for a pass that did not enter it, -1 for a failed run or
    // without a current map (then nothing is recorded).
    int32_t record(FinishedRun& run);

    // Moves to the pack's next map and saves its progress. After the pack's last
    // map the arcade goes on with the first map of the next pack (the first
    // built-in pack leads to the second; any other pack starts again). Answers the
    // new current map, or null when there is none (no pack, or the pack is done
    // outside the arcade): the session then keeps its map.
    MapData* advance();

    // Saves what playing changes until a run is recorded: the statistics and the
    // achievements (a restart or a move to the next map saves nothing else).
    void saveRunStatistics() const;

    // The pack whose maps are played, or null; the map being played, as an
    // index into the pack's map list (-1: none).
    MapPack* pack() const { return pack_; }
    int mapEntry() const { return mapEntry_; }
    // The player picked a pack (its maps are shown to choose from); the map
    // entry stays until a map is chosen.
    void choosePack(MapPack* pack) { pack_ = pack; }
    // The player starts the pack's map at index entry.
    void chooseMap(int entry) { mapEntry_ = entry; }

private:
    MapPack* pack_ = nullptr;
    int mapEntry_ = -1;
    EventLog& events_;
    ProgressServices& services_;
};
