#include "core/Geometry.h"

#include <cmath>

int16_t toScreenCoordinate(double value)
{
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the low bits of any whole number a double can hold; the result
    // fits an int32 and wraps to 16 bits like the integer conversion would.
    const double wrapped = std::fmod(std::trunc(value), 65536.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(wrapped)));
}

Point16 Vector2::toPoint() const
{
    return Point16{toScreenCoordinate(x), toScreenCoordinate(y)};
}

bool Rect::contains(double px, double py) const
{
    // Edges included; a NaN makes every comparison false.
    return x <= px && px <= x + static_cast<double>(width)
        && y <= py && py <= y + static_cast<double>(height);
}

bool Rect::intersects(const Rect& other) const
{
    // Only what lies strictly outside is ruled out, so touching edges count.
    if (other.y > y + static_cast<double>(height))
        return false;
    if (y > other.y + static_cast<double>(other.height))
        return false;
    if (other.x > x + static_cast<double>(width))
        return false;
    if (x > other.x + static_cast<double>(other.width))
        return false;
    return true;
}
