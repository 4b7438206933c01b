#pragma once
// A strip of spikes: deadly to every creature, except that a kind resistant to
// spikes walks over upright ones. A mirrored strip hangs from a ceiling.
#include <cstdint>

#include "level/Entity.h"

class Spike : public Entity {
public:
    static constexpr int kPieceWidth = 64;
    static constexpr int kHeight = 32;

    Spike(int32_t x, int32_t y, int32_t width);

    void touch(Quorble& creature) override;
    void draw(const DrawContext& ctx) override;
    void switchAction(int32_t value) override;

    int32_t width;
};
