#pragma once
// Folder paths of the game's files: which relative paths (from a pack file, a
// download, a stored list) stay inside the folder they are taken from, and making
// a folder path in the user root before a file is saved there.
#include <string>

// True for a relative path that stays inside the folder it is taken from: not
// empty, not absolute, no drive or scheme, no ".." part.
bool isContainedPath(const std::string& path);

// Makes every folder of a game folder path in the user root, one level at a
// time ("." parts are skipped). Folders that exist already, and failures, are
// ignored. Refuses paths that are not contained.
void makeFolders(const std::string& gameFolder);
