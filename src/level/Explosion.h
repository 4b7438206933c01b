#pragma once
// A short-lived blast that only shows and sounds: the rising goal throws them
// over its area when a creature brought a bomb home, shaking its level's camera
// and playing the explosion sound with each one.
#include "core/Geometry.h"
#include "level/Entity.h"

class Explosion : public Entity {
public:
    static constexpr int kFrames = 3;
    static constexpr int kSize = 64;

    // At a random point of the area that starts at position and has the given size.
    Explosion(const Vector2& position, const Vector2& area);

    void update() override;
};
