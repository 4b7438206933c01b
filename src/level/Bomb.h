#pragma once
// A bomb a creature can carry. Picking it up lights the fuse; when the fuse has
// burnt down, or when a switch fires it, it explodes: the device vibrates, the
// camera shakes, every creature in the blast dies and every object that
// explosions destroy (bomb doors, enemies) is removed.
#include <cstdint>

#include "core/Drawable.h"
#include "level/Collectable.h"

class Bomb : public Collectable {
public:
    static constexpr int32_t kDefaultRadius = 60;
    static constexpr int32_t kDefaultTimer = 5000;   // milliseconds
    static constexpr uint32_t kGlowColour = 0x00FAFAFA;

    // At (0, 0) with the default radius and fuse; the level loader sets them.
    Bomb();

    void touch(Quorble& creature) override;
    void update() override;
    void draw(const DrawContext& ctx) override;
    // Explodes at once, lit or not (again on every call).
    void switchAction(int32_t value) override;
    void explode();

    int32_t radius = kDefaultRadius;
    int32_t timer = kDefaultTimer;
    bool lit = false;
    bool exploded = false;
    Drawable glow;

private:
    double blastOffset_ = 0.0;     // drawn offset of the blast from the position
};
