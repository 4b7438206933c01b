#pragma once
// A spawner: the first creature that touches it makes ten more of its own kind,
// which scatter upward around it; the spawner is used up. A switch disarms it.
#include <cstdint>

#include "level/Entity.h"

class Spawner : public Entity {
public:
    static constexpr int kSize = 100;
    static constexpr int32_t kCount = 10;

    Spawner(int32_t x, int32_t y);

    void touch(Quorble& creature) override;
    void draw(const DrawContext& ctx) override;
    // Makes no creatures any more (it still vanishes when touched).
    void switchAction(int32_t value) override;

    int32_t count = kCount;
};
