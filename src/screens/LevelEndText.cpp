/*
 * Builds the text of the level-end screen: a run's place, points, blank-trimmed time and
 * percentage, either as separate cells or as one line joined by single spaces, plus the line shown
 * after a failed run with the score against the points needed.
 */
#include "screens/LevelEndText.h"

#include "level/Map.h"
#include "progress/MapData.h"

namespace levelend {

namespace {

// The map's time text without the blanks it is padded with.
std::string trimmedTime(uint64_t timeMs)
{
    const std::string time = Map::formatTime(timeMs);
    // An all-blank time finds no position (npos) and yields empty text.
    const size_t first = time.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : time.substr(first);
}

} // namespace

std::string padLeft(const std::string& text, size_t width, char fill)
{
    if (text.size() >= width)
        return text;
    return std::string(width - text.size(), fill) + text;
}

std::string percentText(double ratio)
{
    // Both parts are truncated: 0.98765 gives whole 98 and 9876 % 100 = 76 hundredths, so
    // "98.76%".
    const auto whole = static_cast<int64_t>(ratio * 100.0);
    const auto hundredths = static_cast<int64_t>(ratio * 10000.0) % 100;
    // padLeft keeps two digits: a ratio of 0.5 gives 5000 % 100 = 0, written "00", so "50.00%".
    return std::to_string(whole) + "." + padLeft(std::to_string(hundredths), 2, '0') + "%";
}

std::vector<std::string> runCells(int32_t place, const HighScore& run, double ratio)
{
    return {std::to_string(place) + ".", std::to_string(run.points) + " Points", trimmedTime(run.time) + "s",
            percentText(ratio)};
}

std::string runLine(int32_t place, const HighScore& run, double ratio)
{
    std::string line;
    for (const std::string& cell : runCells(place, run, ratio))
        line += (line.empty() ? "" : " ") + cell;
    return line;
}

std::string failLine(int32_t score, int32_t pointsNeeded)
{
    return "You Loose " + std::to_string(score) + " / " + std::to_string(pointsNeeded);
}

} // namespace levelend
