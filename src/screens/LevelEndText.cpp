#include "screens/LevelEndText.h"

#include "level/Map.h"
#include "progress/MapData.h"

namespace levelend {

std::string padLeft(const std::string& text, size_t width, char fill)
{
    if (text.size() >= width)
        return text;
    return std::string(width - text.size(), fill) + text;
}

std::string percentText(double ratio)
{
    const auto whole = static_cast<int64_t>(ratio * 100.0);
    const auto hundredths = static_cast<int64_t>(ratio * 10000.0) % 100;
    return padLeft(std::to_string(whole) + "." + padLeft(std::to_string(hundredths), 2, '0') + "%", 7);
}

std::string runLine(int32_t place, const HighScore& run, double ratio)
{
    return std::to_string(place) + ". " + padLeft(std::to_string(run.points), 4) + "Points "
        + Map::formatTime(run.time) + "s " + percentText(ratio);
}

std::string failLine(int32_t score, int32_t pointsNeeded)
{
    return "You Loose " + std::to_string(score) + " / " + std::to_string(pointsNeeded);
}

} // namespace levelend
