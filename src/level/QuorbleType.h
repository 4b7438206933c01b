#pragma once
// A creature kind: speeds, jump height, abilities, points, collision box,
// animation frames in the creature sheet, sounds and behaviour in water. Each
// kind is one file in "xml/quorbles/"; the game keeps them by key (the file name
// without its extension).
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/Geometry.h"

class SoundManager;

// One animation of a kind: frame count, top-left of the first frame in the
// creature sheet, and the frame size.
struct QuorbleAnimation {
    int32_t frames = 1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 32;
    int32_t height = 64;
};

struct QuorbleType {
    enum Animation { Stand = 0, Walk = 1, Jump = 2, Die = 3, Fall = 4, Swim = 5 };
    // What water does to a creature of the kind.
    enum WaterMode { WaterDies = 0, WaterSurface = 1, WaterSinks = 2, WaterSwims = 3 };

    // All defaults.
    QuorbleType();
    // The defaults, then whatever the kind file at path gives.
    explicit QuorbleType(const std::string& path);

    std::string name = "quorble";
    double moveSpeed = 1.0;     // push per tick at full steering
    double jumpHeight = 30.0;   // upward speed of a jump
    double fallSpeed = 2.0;     // gravity per tick
    double breath = 20.0;
    bool autoJump = false;
    bool walksOnWall = false;
    bool walksThroughWall = false;
    bool resistantToSpikes = false;
    int16_t collisionWidth = 32;
    int16_t collisionHeight = 64;
    int32_t points = 10;
    std::array<QuorbleAnimation, 6> animations;
    int32_t soundJump1 = 1;
    int32_t soundJump2 = 2;
    int32_t soundJump4 = 3;
    int32_t soundDie = 5;
    int32_t soundGoal = 4;
    int32_t waterCollision = WaterSinks;
    Vector2 collisionOffset;
    bool unlimitedBreath = false;
    int32_t jumpCount = 0;      // creatures of this kind that jumped since the last sound update

private:
    void read(const std::string& path);
};

// The kind every new creature has until its real kind is set.
extern QuorbleType gDefaultQuorbleType;

// Plays each kind's jump sounds for its creatures' jumps since the last call
// and clears the counts (the sound manager's update, once per step).
void playJumpSounds(std::map<std::string, QuorbleType>& kinds, SoundManager& sound);
