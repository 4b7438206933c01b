/*
 * A platform that moves toward its current waypoint on each axis by speed per tick, moves on to
 * the next waypoint once it stands exactly on one, and passes this tick's displacement to each
 * creature it touches, which rides along.
 */
#include "level/MovingBox.h"

#include "core/Collision.h"
#include "level/Quorble.h"

const BoxTiles MovingBox::kMovingTiles = {
    {0, 106}, {84, 106}, {0, 190}, {84, 190},
    {{17, 106}, {50, 106}}, {{17, 190}, {50, 190}},
    {{0, 123}, {0, 156}}, {{84, 123}, {84, 156}},
    {{17, 123}, {17, 156}, {50, 123}, {50, 156}},
};

MovingBox::MovingBox(int32_t x, int32_t y, int32_t width, int32_t height, double speed)
    : Box(x, y, width, height, kMovingTiles), speed(speed)
{
    // The start is waypoint 0; the first update finds the platform on it and heads for waypoint 1.
    waypoints.push_back(Point16{static_cast<int16_t>(x), static_cast<int16_t>(y)});
    current = 0;
    // Unlike the ground, the platform's body covers its whole drawn block.
    setBody(std::make_unique<CollisionBox>(x, y, padToTile(width), padToTile(height)));
}

void MovingBox::update()
{
    // Reset every tick, so a platform without waypoints carries nothing.
    step = Vector2(0.0, 0.0);
    if (waypoints.empty()) return;

    if (position.x == waypoints[current].x && position.y == waypoints[current].y) {
        current = (current + 1) % waypoints.size();
    }
    const Point16 goal = waypoints[current];
    const int32_t x = truncateToInt(position.x);
    const int32_t y = truncateToInt(position.y);
    // The axes move independently: from (0, 0) toward (10, 4) at speed 1 the step is (1, 1), then
    // (1, 0) once y reaches 4.
    if (x > goal.x) step.x = -speed;
    else if (x < goal.x) step.x = speed;
    if (y > goal.y) step.y = -speed;
    else if (y < goal.y) step.y = speed;
    setPosition(position.x + step.x, position.y + step.y);
}

void MovingBox::touch(Quorble& creature)
{
    creature.addCarry(step.x, step.y);
}

void MovingBox::switchAction(int32_t value)
{
    speed = static_cast<double>(value);
}
