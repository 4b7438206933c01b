#pragma once
// A trampoline: a creature falling onto it is thrown back up, faster the harder
// it falls, up to a cap set by its kind's jump height. It squashes on every touch
// and springs back to full height over a few ticks.
#include <cstdint>

#include "level/Entity.h"

class Trampoline : public Entity {
public:
    static constexpr int kWidth = 44;
    static constexpr int kHeight = 32;
    static constexpr int16_t kSquashedHeight = 20;
    static constexpr double kSquashOffset = 12.0;
    static constexpr double kCapFactor = 1.4;

    // factor: the bounce factor.
    Trampoline(int32_t x, int32_t y, double factor);

    void touch(Quorble& creature) override;
    void update() override;
    void draw(const DrawContext& ctx) override;
    void switchAction(int32_t value) override;

    double factor;
    double squashOffset = 0.0;   // drawn offset downward while squashed
};
