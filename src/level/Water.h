#pragma once
// The level's water: everything below a horizontal line that a switch can move
// to its next level (1 px per tick). What it does to a creature depends on the
// kind: it kills, carries the creature at the surface, lets it sink or lets it
// swim. A creature falling in makes a splash. It is drawn as two wavy layers, one
// behind the level's objects and a translucent one in front; the map's image
// lists own them.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Drawable.h"
#include "level/Entity.h"

// The wavy surface and the fill below it, drawn across the whole world.
class WaterLayer : public Drawable {
public:
    void draw(const DrawContext& ctx) override;

protected:
    WaterLayer(int sourceY, uint32_t fillColour, bool behind, double lineY);

private:
    uint32_t fillColour_;
    bool behind_;   // the opaque layer behind the objects: sways with sin and flushes
};

class WaterBackground : public WaterLayer {
public:
    static constexpr uint32_t kFill = 0xFFA85810;
    explicit WaterBackground(double lineY);
};

class WaterForeground : public WaterLayer {
public:
    static constexpr uint32_t kFill = 0x52A85810;
    explicit WaterForeground(double lineY);
};

class Water : public Entity {
public:
    // How far below the line a surface walker's feet may be.
    static constexpr int32_t kSurfaceDepth = 32;

    explicit Water(int32_t lineY);
    ~Water() override;

    void update() override;
    void draw(const DrawContext&) override {}
    void touch(Quorble& creature) override;
    // Sends the line on to the next level (after the last, the first).
    void switchAction(int32_t value) override;

    // Appends a further level (the level loader).
    void addLevel(int32_t lineY) { levels.push_back(lineY); }
    // Hands the layers to whoever draws them (the map's image lists).
    std::unique_ptr<WaterForeground> takeForeground() { return std::move(ownedForeground_); }
    std::unique_ptr<WaterBackground> takeBackground() { return std::move(ownedBackground_); }

    // The water line: the position's y.
    double line() const { return position.y; }

    WaterForeground* foreground;   // not owned once taken
    WaterBackground* background;   // not owned once taken
    std::vector<int32_t> levels;
    bool moving = false;
    size_t target = 0;             // index into levels

private:
    void moveLine(double y);
    // Mode 2: a creature whose top is under the line.
    void sink(Quorble& creature);

    std::unique_ptr<WaterForeground> ownedForeground_;
    std::unique_ptr<WaterBackground> ownedBackground_;
};

// The splash of a creature falling into the water.
class WaterSplash : public Entity {
public:
    static constexpr int kFrames = 5;

    WaterSplash(double x, double y);

    void update() override;
};
