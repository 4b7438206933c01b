#pragma once
// The lines of the level-end screen: one line per best run of the map ("1.   52Points
// 12.34s  100.00%"), and the line that replaces the third one after a failed run.
#include <cstdint>
#include <string>

class HighScore;

namespace levelend {

// Text padded on the left with fill up to width; longer text stays whole.
std::string padLeft(const std::string& text, size_t width, char fill = ' ');

// A run's score against the best run (1.0 is as good): "100.00%", padded to 7.
std::string percentText(double ratio);

// Place (1 to 3), points padded to 4, the time in seconds and hundredths padded
// to 7 and the percentage of the best run padded to 7.
std::string runLine(int32_t place, const HighScore& run, double ratio);

// The third line after a run that did not reach the points needed.
std::string failLine(int32_t score, int32_t pointsNeeded);

} // namespace levelend
