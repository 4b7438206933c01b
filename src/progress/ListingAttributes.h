#pragma once
// The attributes that a pack file's Mappack element and a level file's Map
// element both carry for the lists: visible, unlocked, completed, the name, the
// difficulty (0 to 10) and the date. One reader fills whichever object they
// describe; each keeps its own defaults for what a file leaves out.
#include <cstdint>
#include <string>

class Attributes;

struct ListingFields {
    bool& visible;
    bool& unlocked;
    bool& completed;
    std::string& name;
    int32_t& difficulty;
    int32_t& date;
};

// Reads the listing attributes of at into the fields; an absent attribute leaves
// its field as it is.
void readListing(const Attributes& at, const ListingFields& into);
