#pragma once
// A trophy hidden in a level: the creature that touches it picks it up for the
// player, and the map remembers it for the level-end screen. A trophy already
// found in an earlier run is drawn translucent and can be picked up again.
#include <cstdint>

#include "level/Entity.h"

struct Trophy;

class TrophyEntity : public Entity {
public:
    static constexpr int kSize = 64;

    // record: the player's trophy record (not owned; it outlives every level).
    TrophyEntity(int32_t x, int32_t y, Trophy* record);

    void touch(Quorble& creature) override;
    void draw(const DrawContext& ctx) override;
    void switchAction(int32_t value) override;

    Trophy* trophy;   // not owned
};
