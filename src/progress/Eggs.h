#pragma once
// The one hundred eggs, named "1" to "100". Nothing in the game finds an egg: the
// found flags come only from "xml/persistence/eggs.xml".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "progress/Trophies.h"

// Egg number n: named n in decimal, no description, not found.
std::unique_ptr<Trophy> makeEgg(int32_t number);

class EggList {
public:
    static constexpr int32_t kEggCount = 100;

    // Creates the hundred eggs, then reads the found flags.
    EggList();
    EggList(const EggList&) = delete;
    EggList& operator=(const EggList&) = delete;

    void loadProgress();
    void save() const;
    int32_t foundCount() const;
    int32_t count() const { return static_cast<int32_t>(eggs.size()); }

    std::vector<std::unique_ptr<Trophy>> eggs;
    PlayerFileWriter* files = nullptr;   // saves go through it, and reads wait for it, when set; not owned
};
