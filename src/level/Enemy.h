#pragma once
// Patrolling enemies: they walk 2 px per tick between their start and start plus
// range (left of the start for a negative range), kill every creature they touch,
// and are destroyed by explosions. Three looks share the behaviour.
#include <cstdint>

#include "level/Entity.h"

class MovingEnemy : public Entity {
public:
    static constexpr double kStep = 2.0;

    MovingEnemy(int32_t x, int32_t y, int32_t range);

    void update() override;
    void draw(const DrawContext& ctx) override;
    void touch(Quorble& creature) override;
    // The switch value becomes the patrol range.
    void switchAction(int32_t value) override;

    int32_t range;
    int32_t walkDirection;   // +1 right, -1 left
    int32_t startX;

protected:
    // Replaces the sprite's frames (the body stays 32 by 32).
    void setLook(int frames, int sourceX, int sourceY, int width, int height, bool backAndForth);
};

class BanBan : public MovingEnemy {
public:
    BanBan(int32_t x, int32_t y, int32_t range);
};

class Shark : public MovingEnemy {
public:
    Shark(int32_t x, int32_t y, int32_t range);
};

class HerpDerp : public MovingEnemy {
public:
    HerpDerp(int32_t x, int32_t y, int32_t range);
};
