/*
 * Implements the two collision shapes and the owner's contact test. A box is a Rect that moves
 * with its offset added and is sized in truncated whole units; the bottom limit is a single y
 * value. Contact between a box and the limit is answered by the limit in either order, and a pair
 * of limits answers false.
 */
#include "core/Collision.h"

#include <cmath>
#include <limits>

int32_t truncateToInt(double value)
{
    // NaN has no integer value, so it gives 0. Infinities fall into the saturating branches below.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // Comparison happens after truncation: -3.7 gives -3, and 3e10 gives 2147483647.
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

CollisionBox::CollisionBox(int32_t x, int32_t y, int32_t width, int32_t height)
    : CollisionBody(BOX), rect(x, y, width, height)
{
}

void CollisionBox::setPosition(double x, double y)
{
    rect.setPosition(offset.x + x, offset.y + y);
}

void CollisionBox::setSize(double width, double height)
{
    rect.setSize(truncateToInt(width), truncateToInt(height));
}

int32_t CollisionBox::getX() const
{
    return truncateToInt(rect.x);
}

int32_t CollisionBox::getY() const
{
    return truncateToInt(rect.y);
}

bool CollisionBox::intersects(const CollisionBody& other) const
{
    switch (other.getType()) {
    case BOX:
        // The tag says BOX, so other is read as a box.
        return rect.intersects(static_cast<const CollisionBox&>(other).rect);
    case BOTTOM_LIMIT:
        // Contact is symmetric: the box touches the water when the water touches it.
        return other.intersects(*this);
    default:
        return false;
    }
}

CollisionBottomLimit::CollisionBottomLimit(int32_t lineY)
    : CollisionBody(BOTTOM_LIMIT), limit(lineY)
{
}

void CollisionBottomLimit::setPosition(double /*x*/, double y)
{
    limit = truncateToInt(y);
}

bool CollisionBottomLimit::intersects(const CollisionBody& other) const
{
    if (other.getType() != BOX)
        return false;
    const Rect& box = static_cast<const CollisionBox&>(other).rect;
    // The bottom edge must lie strictly below the line. A box at y 90 with height 10 against a
    // limit of 100 gives 100 > 100, which is false; at y 91 it touches.
    return box.y + static_cast<double>(box.height) > static_cast<double>(limit);
}

bool CollisionBottomLimit::contains(double /*x*/, double y) const
{
    return y >= static_cast<double>(limit);
}

bool Collidable::collidesWith(const Collidable& other) const
{
    if (!body || !other.body)
        return false;
    return body->intersects(*other.body);
}
