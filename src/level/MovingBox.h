#pragma once
// A solid platform that travels from waypoint to waypoint and carries the
// creatures standing on it. The first waypoint is its start; after the last one
// it heads for the first again.
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "level/Box.h"

class MovingBox : public Box {
public:
    static const BoxTiles kMovingTiles;

    MovingBox(int32_t x, int32_t y, int32_t width, int32_t height, double speed);

    // Appends a waypoint (the level loader, in file order).
    void addWaypoint(int16_t x, int16_t y) { waypoints.push_back(Point16{x, y}); }

    void update() override;
    bool isDecor() const override { return false; }   // it moves
    // The creature rides along with the last displacement.
    void touch(Quorble& creature) override;
    // The switch value becomes the speed (0 stops the platform).
    void switchAction(int32_t value) override;

    std::vector<Point16> waypoints;
    size_t current = 0;          // index of the waypoint travelled to
    double speed;                // pixels per tick on each axis (hides the animation speed)
    Vector2 step;                // this tick's displacement
};
