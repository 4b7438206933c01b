#pragma once
// The level's goal: every creature that touches it is saved and adds its kind's
// points to the level score. Once a won level's end screen is up, the goal lifts
// off with a wobbling exhaust flame, throwing explosions on the way up when a
// creature brought a bomb home.
#include <cstdint>

#include "core/Drawable.h"
#include "level/Entity.h"

class Home : public Entity {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 252;
    static constexpr int kExplosions = 10;
    static constexpr double kLiftOffSpeed = 3.0;
    static constexpr double kTopLimit = -4000.0;

    // levelEndFlag: the flag of the map the goal belongs to, set while the level runs.
    Home(int32_t x, int32_t y, bool* levelEndFlag);
    ~Home() override = default;

    void touch(Quorble& creature) override;
    void update() override;
    void draw(const DrawContext& ctx) override;
    // A switch takes the goal away.
    void switchAction(int32_t value) override;

    bool* levelEndPending;   // not owned
    int32_t armedExplosions = 0;
    Drawable exhaust;
    int32_t wobble = 0;

private:
    // The level has been won and its end screen is up.
    bool liftingOff() const;
    // One explosion over the goal's area, added to the current map.
    void throwExplosion();
};
