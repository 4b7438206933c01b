#pragma once
// Reading the player's own files (options, statistics, map and pack progress,
// trophies, eggs, achievements, the list of downloaded packs, the arcade table).
// Their readers fall back to defaults that a later save writes over the file, so a
// file that exists but cannot be read is first kept beside it under the same name
// with ".damaged" appended: a player's hand edit with one mistake, or a file hit by
// a disk fault, is not lost. Only the newest damaged copy is kept.
#include <initializer_list>
#include <string>

class TiXmlDocument;

// Suffix of the kept copy of a damaged file.
inline constexpr const char* kDamagedSuffix = ".damaged";

// loadXmlDocument; when the file exists and holds anything but cannot be read or
// parsed, keepDamagedCopy first.
bool loadPlayerXmlDocument(TiXmlDocument& doc, const std::string& gamePath);
// The same, and a document without a top-level element of any of the names its
// reader looks for is damaged too: kept aside, cleared, false.
bool loadPlayerXmlDocument(TiXmlDocument& doc, const std::string& gamePath,
                           std::initializer_list<const char*> rootNames);

// Writes line as a debug line about a player file that could not be read, unless
// the file is not there yet: a new player has none of them, and that is no error.
void reportUnreadablePlayerFile(const std::string& gamePath, const char* line);

// Keeps the file at gamePath as gamePath + ".damaged" in the user root, replacing
// an older copy in one step: a second name for the same bytes (a hard link, no
// room needed), else a copy; a file that can be neither (one the game may not
// read, a folder, a copy the disk has no room for) is moved there instead. False
// when nothing could be kept.
bool keepDamagedCopy(const std::string& gamePath);
