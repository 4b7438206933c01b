#pragma once
// Whether a game path in the user root passes through a symbolic link. Writers of
// outside input (downloads) refuse such paths, so a planted link can never turn a
// write into one outside the folder it was meant for.
#include <string>

// True when the user-root file or folder at gamePath, or any folder on the way to
// it below the user root, is a symbolic link; also true for a path that is not a
// writable game path at all. Parts that do not exist yet are no links.
bool userPathHasLink(const std::string& gamePath);
