#pragma once
// The arcade edition's one table of finished runs, best total first, kept in
// "arcade.highscore" (read from the user folder, then the data folder; written to
// the user folder like every player file, PlayerFileWriter.h). Entries are never
// removed; equal totals keep the order in which they were added.
#include <cstdint>
#include <string>
#include <vector>

class PlayerFileWriter;

// One finished arcade run.
struct HighscoreEntry {
    std::string name;
    std::vector<int32_t> parts;   // each level's score in play order; not stored
    int32_t totalPoints = 0;
};

class HighscoreTable {
public:
    // An empty table, then load(). Saves go through files, and reads wait for it,
    // when given (not owned; it outlives the table); without it a save is written
    // at once.
    explicit HighscoreTable(PlayerFileWriter* files = nullptr);
    // Saves the table.
    ~HighscoreTable();
    HighscoreTable(const HighscoreTable&) = delete;
    HighscoreTable& operator=(const HighscoreTable&) = delete;

    // Reads the file; a missing or damaged file leaves the table empty.
    void load();
    // Writes the file (no XML declaration) with the attributes and elements of the
    // stored file that the table does not know (XmlMerge.h).
    void save() const;
    // Inserts a copy after every entry with an equal or higher total, then saves.
    void add(HighscoreEntry entry);
    // 1-based rank that entry's total would take: 1 + the number of entries whose
    // total is not below it.
    int32_t rankOf(HighscoreEntry entry) const;
    // "*** #i | name | total ***" for 1 <= i <= size(), else "".
    std::string line(uint32_t rank) const;

    size_t size() const { return entries.size(); }

    std::vector<HighscoreEntry> entries;

private:
    PlayerFileWriter* const files_;
};

// Decimal text of a signed 32-bit integer.
std::string intToString(int32_t value);
