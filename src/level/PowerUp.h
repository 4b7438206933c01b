#pragma once
// Pick-ups that change the kind of the creature that touches them. Each decides
// by the creature's kind name whether it acts, and finds the new kind by key; a
// used power-up disappears.
#include <cstdint>

#include "level/Entity.h"

class PowerUp : public Entity {
public:
    static constexpr int kSize = 32;

    void draw(const DrawContext& ctx) override;

protected:
    PowerUp(int32_t x, int32_t y, int sourceX, int sourceY);
    // The creature takes the kind stored under key.
    static void changeKind(Quorble& creature, const char* key);
};

// Makes a plain creature a diver.
class AirTank : public PowerUp {
public:
    AirTank(int32_t x, int32_t y);
    void touch(Quorble& creature) override;
};

// Makes a plain creature walk against the steering.
class Alcohol : public PowerUp {
public:
    Alcohol(int32_t x, int32_t y);
    void touch(Quorble& creature) override;
};

// Fattens a plain creature (pushed clear of walls it now overlaps); kills a fat one.
class Burger : public PowerUp {
public:
    Burger(int32_t x, int32_t y);
    void touch(Quorble& creature) override;
};

// Every creature of the toucher's kind jumps 10 higher, for the rest of the run.
class ClubMate : public PowerUp {
public:
    static constexpr double kJumpBoost = 10.0;
    ClubMate(int32_t x, int32_t y);
    void touch(Quorble& creature) override;
};

// Puts a creature on a pogo stick, unless it already rolls or bounces.
class PogoStick : public PowerUp {
public:
    PogoStick(int32_t x, int32_t y);
    void touch(Quorble& creature) override;
};

// Slims a fat creature back to a plain one; a quorbella dies of it.
class Salad : public PowerUp {
public:
    Salad(int32_t x, int32_t y);
    void touch(Quorble& creature) override;
};

// Swaps between the male and the female kind.
class SexUp : public PowerUp {
public:
    SexUp(int32_t x, int32_t y);
    void touch(Quorble& creature) override;
};
