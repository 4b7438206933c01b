#pragma once
// The winning script of every shipped level, pack by pack in map order: the
// level-flow test plays them one after another through the level-end screen's
// "next". Whoever changes a shipped level keeps its script here in step.
#include <string>
#include <vector>

#include "support/PackPlaythrough.h"

namespace playthrough {

// The scripts of one built-in pack (place in the built-in list), in map order.
const std::vector<Level>& shippedScripts(int packIndex);
// How many built-in packs have scripts here.
int scriptedPackCount();
// The script of one level of a built-in pack, by its file name ("map04.xml").
const Level& shippedScript(int packIndex, const std::string& file);

} // namespace playthrough
