#pragma once
// The lines of the level-end screen: one line per best run of the map, in four
// columns ("1." "52 Points" "12.34s" "100.00%"), and the line that replaces the
// third one after a failed run.
#include <cstdint>
#include <string>
#include <vector>

class HighScore;

namespace levelend {

// Text padded on the left with fill up to width; longer text stays whole.
std::string padLeft(const std::string& text, size_t width, char fill = ' ');

// A run's score against the best run (1.0 is as good): "100.00%".
std::string percentText(double ratio);

// The columns of a run's line: place ("1."), points ("52 Points"), the time in
// seconds and hundredths ("12.34s") and the percentage of the best run.
std::vector<std::string> runCells(int32_t place, const HighScore& run, double ratio);
// The cells joined by single spaces.
std::string runLine(int32_t place, const HighScore& run, double ratio);

// The third line after a run that did not reach the points needed.
std::string failLine(int32_t score, int32_t pointsNeeded);

} // namespace levelend
