#pragma once
// Keys and locks in five colours. A creature carrying a key of a lock's colour
// passes through the lock, which disappears; to everyone else the lock is a solid
// block. The key stays with its carrier. Switches change the colours.
//
// A colour is kept as the level file writes it and keys match locks by that
// value: a key of colour 7 opens a lock of colour 7, not one of colour 2. Only the
// picture takes the colour into the five tints.
#include <array>
#include <cstdint>

#include "level/Collectable.h"
#include "level/Entity.h"

// The tints: white, black, red, green, blue (0xAABBGGRR).
inline constexpr std::array<uint32_t, 5> kKeyColours = {0xFFFFFFFF, 0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};

// Any value taken into the tint range 0 to 4 (negative values count up from 0):
// the tint a colour is drawn with, and the colour a switch value gives.
int32_t keyColourIndex(int64_t value);

class Key : public Collectable {
public:
    Key(int32_t x, int32_t y, int32_t colour);

    void touch(Quorble& creature) override;
    void draw(const DrawContext& ctx) override;
    // The value, taken into 0 to 4, becomes the colour.
    void switchAction(int32_t value) override;

    int32_t colour;
};

class Lock : public Entity {
public:

    Lock(int32_t x, int32_t y, int32_t colour);

    // Solid for everyone but a creature carrying a key of this colour, which opens
    // it (the lock is then removed).
    bool collidesWith(const Collidable& other) const override;
    // Only where the body touches.
    int touchAreas(Rect (&areas)[2]) const override;
    void draw(const DrawContext& ctx) override;
    void switchAction(int32_t value) override;

    int32_t colour;
};
