/*
 * Water in three parts. Two wave layers are drawn across the whole world with a solid fill below
 * them. An entity owns both layers, keeps them at its line through moveLine, and moves that line
 * through a list of levels when switched. A short splash effect completes it; touch applies the
 * creature kind's water mode on every contact.
 */
#include "level/Water.h"

#include <cmath>

#include "core/Collision.h"
#include "core/SpriteBatcher.h"
#include "level/Map.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"

namespace {
constexpr int kLayerWidth = 256;
constexpr int kLayerHeight = 32;
constexpr double kWorld = 3500.0;
constexpr int64_t kWorldLimit = 3500;
constexpr int kFillSize = 500;
constexpr double kSway = 8.0;
} // namespace

// ---------------------------------------------------------------------------
// Layers

WaterLayer::WaterLayer(int sourceY, uint32_t fillColour, bool behind, double lineY)
    : Drawable("environment", "world", 1, 763, sourceY, kLayerWidth, kLayerHeight, 2.0),
      fillColour_(fillColour),
      behind_(behind)
{
    position = Vector2(0.0, lineY);
}

void WaterLayer::draw(const DrawContext& ctx)
{
    const double f = frame;
    const double line = position.y;
    const double savedX = position.x;
    // Strips of 256 pixels start one strip left of -3500 and run past 3500, shifted by up to 8
    // pixels; the background uses sin and the foreground cos of the frame, so the two sway out of
    // step.
    for (double x = kSway * (behind_ ? std::sin(f) : std::cos(f)) - kWorld - kLayerWidth; x < kWorld;
         x += kLayerWidth) {
        position.x = x;
        Drawable::draw(ctx);
    }
    position.x = savedX;
    if (behind_) {
        flushSprites();
        gfx::flush();
    }

    draw2d::setColour(fillColour_);
    // The fill starts at the last row of the wave strip, line + 31, and goes down to the world
    // limit in 500-pixel squares; only squares on screen are filled.
    int64_t top = int64_t{truncateToInt(line)} + kLayerHeight - 1;
    // Rows wholly above the world are never seen: start at the first that may be.
    if (top < -kWorldLimit - kFillSize) top += (-kWorldLimit - kFillSize - top) / kFillSize * kFillSize;
    const Size16 fill{kFillSize, kFillSize};
    for (int64_t x = -kWorldLimit; x < kWorldLimit; x += kFillSize) {
        for (int64_t y = top; y < kWorldLimit; y += kFillSize) {
            const Point16 at{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            if (isOnScreen(ctx, at, fill)) draw2d::fillRect(at.x, at.y, fill.w, fill.h);
        }
    }
    draw2d::setColour(0xFFFFFFFF);
    draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);
    if (behind_) gfx::flush();
}

WaterBackground::WaterBackground(double lineY) : WaterLayer(443, kFill, true, lineY) {}

WaterForeground::WaterForeground(double lineY) : WaterLayer(408, kFill, false, lineY) {}

// ---------------------------------------------------------------------------
// Water

Water::Water(int32_t lineY)
    : Entity("environment", "world"),
      ownedForeground_(std::make_unique<WaterForeground>(lineY)),
      ownedBackground_(std::make_unique<WaterBackground>(lineY))
{
    solid = false;
    foreground = ownedForeground_.get();
    background = ownedBackground_.get();
    setBody(std::make_unique<CollisionBottomLimit>(lineY));
    setPosition(0.0, lineY);
    // levels starts with the initial line at index 0, which target points at; any further levels
    // make switchAction cycle the line through them.
    levels.push_back(lineY);
}

Water::~Water() = default;

void Water::moveLine(double y)
{
    foreground->position.y = y;
    background->position.y = y;
    setPosition(0.0, y);
}

void Water::update()
{
    foreground->update();
    background->update();
    if (!moving || levels.empty()) return;

    const double t = levels[target];
    double y = position.y;
    // One pixel per tick toward levels[target]: going from 400 to 300 takes 100 ticks, and moving
    // clears once the line lands exactly on it.
    if (y > t) y -= 1.0;
    else if (y < t) y += 1.0;
    moveLine(y);
    if (y == t) moving = false;
}

void Water::switchAction(int32_t /*value*/)
{
    moving = true;
    // Each switch steps target to the next level and wraps to 0; with a single level the line is
    // already there, so moving clears on the next update.
    if (!levels.empty()) target = (target + 1) % levels.size();
}

void Water::touch(Quorble& creature)
{
    // Nothing climbs in water.
    creature.onWall = false;
    creature.upsideDown = false;

    const int64_t lineY = truncateToInt(position.y);
    // A splash comes only when the creature was not in water and its body bottom one step back was
    // above the line. A bottom of 454 with vy 10 gives 444, which is above a line at 450, so it
    // splashes.
    if (!creature.inWater && creature.body) {
        const double bottomBefore = static_cast<double>(creature.body->getY()) + creature.body->getSize().y
                                    - creature.velocity.y;
        if (static_cast<double>(lineY) > bottomBefore) {
            if (Map* level = map()) {
                level->addEntity(std::make_unique<WaterSplash>(creature.position.x, position.y + 56.0));
            }
        }
    }

    switch (creature.type->waterCollision) {
    case QuorbleType::WaterDies:
        creature.die();
        break;
    case QuorbleType::WaterSurface: {
        const double bodyHeight = creature.body ? creature.body->getSize().y : 0.0;
        // Keeps the body bottom no deeper than kSurfaceDepth below the line; downward speed is
        // stopped and upward speed is kept.
        if (creature.position.y + bodyHeight > position.y + kSurfaceDepth) {
            creature.setPosition(creature.position.x, position.y - bodyHeight + kSurfaceDepth);
            if (creature.velocity.y >= 0.0) creature.velocity.y = 0.0;
        }
        creature.inWater = true;
        creature.onGround = true;
        break;
    }
    case QuorbleType::WaterSinks:
        // A body whose top is at or above the line only wades; once the top goes under, the
        // creature sinks.
        if (!creature.body || creature.body->getY() <= lineY) {
            // Wading: it falls on normally.
            creature.inWater = false;
            creature.onGround = true;
        } else {
            sink(creature);
        }
        break;
    case QuorbleType::WaterSwims:
        creature.inWater = true;
        creature.onGround = false;
        break;
    default:
        break;
    }
}

void Water::sink(Quorble& creature)
{
    const QuorbleType& kind = *creature.type;
    // It lies in the water.
    creature.body->setSize(kind.collisionHeight, kind.collisionWidth);
    creature.drawSize = Size16{creature.frameSize.h, creature.frameSize.w};

    // While already sinking only the ground flag is cleared, so the push-out below runs only on
    // the first sinking contact.
    if (creature.inWater) {
        creature.onGround = false;
        return;
    }

    if (Map* level = map()) {
        // Pushed out to the left of every solid object the turned body overlaps.
        for (const auto& entity : level->entities) {
            if (!entity->solid || !entity->body || !entity->collidesWith(creature)) continue;
            // The turned body is collisionHeight wide, so this puts its right edge 0.1 left of the
            // object's left edge.
            creature.setPosition(entity->body->getX() - kind.collisionHeight - 0.1, creature.position.y);
        }
        // Still inside one: it stands up on the surface just right of that object.
        for (const auto& entity : level->entities) {
            if (!entity->solid || !entity->body || !entity->collidesWith(creature)) continue;
            // If pushing left landed it in another solid, it is stood up again, moved to the line
            // with velocity (1, 1), and set 0.1 past that object's right edge.
            creature.body->setSize(kind.collisionWidth, kind.collisionHeight);
            creature.drawSize = creature.frameSize;
            creature.inWater = false;
            creature.onGround = true;
            creature.setPosition(creature.position.x, position.y);
            creature.setVelocity(1.0, 1.0);
            creature.position.x = entity->body->getX() + entity->body->getSize().x + 0.1;
            return;
        }
    }
    creature.inWater = true;
    creature.onGround = false;
}

// ---------------------------------------------------------------------------
// Splash

WaterSplash::WaterSplash(double x, double y) : Entity("environment", "world", kFrames, 491, 274, 64, 64, 8.0)
{
    solid = false;
    fixedBody = true;
    setPosition(x, y - 100.0);
}

void WaterSplash::update()
{
    Drawable::update();
    // Removed once the frame reaches kFrames, after one pass of the animation.
    if (frame >= kFrames) remove = true;
}
