#pragma once
// Trophies: named collectibles defined in "xml/entities/trophies.xml"; a level may
// hide one, and passing the level with it collected marks it found. The found
// flags are kept in "xml/persistence/trophies.xml".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlayerFileWriter;
class TiXmlElement;

// One collectible record; eggs use the same record.
struct Trophy {
    std::string name = "NoName Trophy";
    std::string description = "No Description Available";
    std::string image = "trophy.png";
    bool found = false;
};

// Records live as long as their list and never move, so levels may point at them.
class TrophyList {
public:
    // Reads the definitions and, when they could be read, the found flags.
    TrophyList();
    TrophyList(const TrophyList&) = delete;
    TrophyList& operator=(const TrophyList&) = delete;

    void loadProgress();
    void save() const;

    size_t size() const { return trophies.size(); }
    Trophy& operator[](size_t index) { return *trophies[index]; }
    const Trophy& operator[](size_t index) const { return *trophies[index]; }
    // The first record of that name (exact), or null.
    Trophy* find(const std::string& name);

    int32_t foundCount() const;
    // Found trophies in hundredths of a percent; 0 when no trophy is defined.
    int32_t percentFound() const;

    std::vector<std::unique_ptr<Trophy>> trophies;
    PlayerFileWriter* files = nullptr;   // saves go through it, and reads wait for it, when set; not owned
};

// Applies a progress file of name/found records to a list of records: each
// element of elementName inside the first top-level rootName whose first
// attribute is "name" sets the found flag of the first record of that name.
// False when the file could not be read.
bool applyFoundFlags(std::vector<std::unique_ptr<Trophy>>& records, const std::string& gamePath,
                     const char* rootName, const char* elementName);
// Writes records as rootName > elementName(name, found) to gamePath (through
// files when given), keeping the records the file holds that the list does not.
void saveFoundFlags(const std::vector<std::unique_ptr<Trophy>>& records, const std::string& gamePath,
                    const char* rootName, const char* elementName, PlayerFileWriter* files);
