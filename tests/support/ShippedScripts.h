#pragma once
// The winning script of every shipped level, pack by pack in map order, with the
// creatures it brings home: the level-flow test plays each from the map selection
// through the level-end screen's "next". Ticks count from "play"; a level's hints
// are read by the script's own confirm presses, one per line. Whoever changes a
// shipped level keeps its script here in step.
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
