/*
 * Runs one creature: its kind-driven animation, its movement in its own frame, its collisions with
 * solids, a carried item, its breath in water, and death or reaching the goal. onWall and
 * upsideDown pick one of four orientations. moveLocal turns local steps into world steps through
 * them, so the same walking code works on floors, walls and ceilings. update marks carry as stale,
 * animates and clears inWater. collideSide sets sideBlocked, and collideVertical reads it for the
 * squeeze death, so both must fall between update and endFrame, which clears it. Pushes from
 * addCarry add up until endFrame or the next update resets them.
 */
#include "level/Quorble.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "level/Collectable.h"
#include "level/LevelServices.h"
#include "level/Map.h"
#include "level/QuorbleType.h"
#include "platform/Draw2D.h"

namespace {

constexpr double kPulseLow = 0.95;
constexpr double kPulseHigh = 1.1;
constexpr double kItemLift = 23.0;
constexpr double kWallDropLift = 14.0;
constexpr double kSideMargin = 15.0;
constexpr double kClearance = 0.1;

// A body's box as the collision passes read it: its corner and its size.
struct Extent {
    double x, y, w, h;
};

Extent extentOf(const CollisionBody& body)
{
    const Vector2 size = body.getSize();
    return {static_cast<double>(body.getX()), static_cast<double>(body.getY()), size.x, size.y};
}

// Limits the magnitude to kMaxSpeed and keeps the sign. A NaN passes through unchanged, because
// the comparison is false.
double clampSpeed(double v)
{
    if (std::fabs(v) > Quorble::kMaxSpeed) return std::copysign(Quorble::kMaxSpeed, v);
    return v;
}

} // namespace

Quorble::Quorble()
    : Entity("quorbles", "quorbles", 1, 0, 0, 32, 64, 2.0),
      type(&gDefaultQuorbleType),
      pulseStep((crtRand() % 500 + 1000) / 100000.0),
      breath(gDefaultQuorbleType.breath)
{
    setSize(32, 64);
    setPosition(0.0, 0.0);
    setAnimation(QuorbleType::Stand);
}

Quorble::~Quorble()
{
    // A carried item dies with its carrier: it is marked for removal, released, and the pointer is
    // cleared.
    if (carried) {
        carried->remove = true;
        carried->release();
        carried = nullptr;
    }
}

void Quorble::setType(QuorbleType* kind)
{
    type = kind ? kind : &gDefaultQuorbleType;
    setSize(type->collisionWidth, type->collisionHeight);
    if (body) body->offset = type->collisionOffset;
    setAnimation(QuorbleType::Stand);
}

void Quorble::setAnimation(int index)
{
    // An index outside the kind's animation list shows Stand instead.
    if (index < 0 || index >= static_cast<int>(type->animations.size())) index = QuorbleType::Stand;
    animation = index;
    const QuorbleAnimation& record = type->animations[static_cast<size_t>(index)];
    sourceOrigin = Point16{static_cast<int16_t>(record.x), static_cast<int16_t>(record.y)};
    frameSize = Size16{static_cast<int16_t>(record.width), static_cast<int16_t>(record.height)};
    frameCount = record.frames;
}

Vector2 Quorble::worldVelocity() const
{
    // Upside down, the local x axis runs against the world's, so the sign of x flips.
    return Vector2(upsideDown ? -velocity.x : velocity.x, velocity.y);
}

// Example: on a wall and not upside down, a local step (5, 0) moves the body by (0, -5) in the
// world, so walking forward climbs. Upside down on a ceiling, the same step moves it by (-5, 0).
void Quorble::moveLocal(double dx, double dy)
{
    double x = position.x;
    double y = position.y;
    if (!onWall && !upsideDown) {
        x += dx;
        y += dy;
    } else if (onWall && !upsideDown) {
        x += dy;
        y -= dx;
    } else if (!onWall && upsideDown) {
        x -= dx;
        y -= dy;
    } else {
        x -= dy;
        y += dx;
    }
    setPosition(x, y);
}

// On a wall, the body and the drawn size swap width and height: a 32×64 kind becomes 64×32.
void Quorble::applyOrientationSizes()
{
    const int w = type->collisionWidth;
    const int h = type->collisionHeight;
    if (onWall) {
        if (body) body->setSize(h, w);
        drawSize = Size16{frameSize.h, frameSize.w};
    } else {
        if (body) body->setSize(w, h);
        drawSize = frameSize;
    }
}

void Quorble::update()
{
    // The first addCarry after this restarts the sum from zero.
    carryStale = true;

    if (carried) {
        const double x = position.x;
        const double y = position.y;
        const double w = frameSize.w;
        const double h = frameSize.h;
        // The item rides kItemLift above the head on a floor, below the creature on a ceiling, and
        // beside it, on the side away from the wall, when on a wall.
        if (!onWall && !upsideDown) carried->setPosition(x, y - kItemLift);
        else if (!onWall && upsideDown) carried->setPosition(x, y + h);
        else if (onWall && !upsideDown) carried->setPosition(x - kItemLift, y);
        else carried->setPosition(x + kItemLift + w, y);
    }

    if (!remove) {
        if (!inWater) {
            pulse += pulseStep;
            // The pulse swings between about 0.95 and 1.1. The step reverses once the value leaves
            // the range, so it may overshoot by one step.
            if (pulse < kPulseLow || pulse > kPulseHigh) pulseStep = -pulseStep;
            // Out of water, breath refills to the kind's full value on every update.
            breath = type->breath;
            const double vx = velocity.x;
            const double vy = velocity.y;
            // Rising faster than 1 shows Jump and falling faster than 1 shows Fall. Otherwise
            // Stand is shown when |vx| is at most 2, else Walk. Example: vy=3 gives Fall at speed
            // (6+8)/100 = 0.14, and vx=4 with vy=0 gives Walk at speed 0.09.
            if (vy < -1.0) {
                setAnimation(QuorbleType::Jump);
            } else if (vy > 1.0) {
                setAnimation(QuorbleType::Fall);
                speed = (2.0 * std::fabs(vy) + 8.0) / 100.0;
            } else if (vx >= -2.0 && vx <= 2.0) {
                setAnimation(QuorbleType::Stand);
            } else {
                setAnimation(QuorbleType::Walk);
                speed = (2.0 * std::fabs(vx) + 1.0) / 100.0;
            }
        } else {
            // Breath falls by 0.04 per update in water, 1.0 every 25 updates, unless the kind has
            // unlimited breath or floats on the surface.
            if (!type->unlimitedBreath && type->waterCollision != QuorbleType::WaterSurface) breath -= 0.04;
            setAnimation(QuorbleType::Swim);
            speed = (2.0 * (std::fabs(velocity.x) + std::fabs(velocity.y)) + 1.0) / 100.0;
        }

        // A wall walker that has left the ground falls back to the floor orientation. It is lifted
        // by 14 first if it was on a wall.
        if (!onGround && type->walksOnWall) {
            if (onWall) setPosition(position.x, position.y - kWallDropLift);
            onWall = false;
            upsideDown = false;
        }

        // inWater counts for the next update only if it is set again before then.
        inWater = false;
        applyOrientationSizes();

        const double x = position.x;
        const double y = position.y;
        const double fw = frameSize.w;
        const double fh = frameSize.h;
        // The comparisons are written so that a NaN position dies as well.
        if (!(y < kWorldLimit - fh) || !(y > -kWorldLimit) || !(x + fw < kWorldLimit) || !(x > -kWorldLimit)
            || breath <= 0.0) {
            die();
        }
    }

    // This call runs for removed creatures as well.
    Drawable::update();
}

void Quorble::moveHorizontal(double steering)
{
    const double m = type->moveSpeed;
    // The push is the move speed plus 0 to 4 tenths of it, times the steering. With m=1 and a roll
    // of 3 it is 1.3·steering. It is then damped by 0.92 on land or 0.76 in water, and clamped.
    velocity.x += (m + (crtRand() % 5) * m / 10.0) * steering;
    velocity.x *= inWater ? 0.76 : 0.92;
    velocity.x = clampSpeed(velocity.x);
    moveLocal(velocity.x, 0.0);
}

void Quorble::moveVertical()
{
    // On land, every vertical move clears onGround, and only a landing in collideVertical sets it
    // again. In water, kinds that do not float on the surface lose 80% of their vertical speed
    // before gravity is added.
    if (!inWater) onGround = false;
    else if (type->waterCollision != QuorbleType::WaterSurface) velocity.y *= 0.2;
    velocity.y += type->fallSpeed;
    velocity.y = clampSpeed(velocity.y);
    moveLocal(0.0, velocity.y);
}

void Quorble::collideSide(const Entity& other)
{
    // Kinds that walk through walls ignore side hits entirely.
    if (type->walksThroughWall || !other.solid || !body || !other.body) return;

    const auto [bx, by, bw, bh] = extentOf(*body);
    const auto [ox, oy, ow, oh] = extentOf(*other.body);
    const double offX = body->offset.x;
    const double offY = body->offset.y;
    const double s = worldVelocity().x;
    // e shifts the creature along the surface as it turns a corner: 0.1 upside down, otherwise the
    // collision width minus 0.1.
    const double e = upsideDown ? 0.1 : type->collisionWidth - 0.1;
    const bool climbs = type->walksOnWall && onGround;

    if (!onWall) {
        // The velocity is subtracted to test where the body was before this move. Example: ox=100,
        // bw=32, s=4 and bx=75 give 103 < 115, so the hit came from the left.
        if (bx + bw - s < ox + kSideMargin) {
            // Hit from the left.
            if (climbs) {
                // A climber turns onto the wall, and its body is resized before being placed
                // against the object.
                onWall = true;
                upsideDown = false;
                applyOrientationSizes();
                setPosition(ox - bh - offY, by + e);
            } else {
                // A non-climber bounces: its speed reverses, and it is placed kClearance clear of
                // the object's edge, shifted back by s.
                velocity.x = -velocity.x;
                setPosition(ox - bw - kClearance - s - offX, by);
            }
        } else if (bx - s > ox + ow - kSideMargin) {
            // Hit from the right.
            if (climbs) {
                onWall = true;
                upsideDown = true;
                applyOrientationSizes();
                setPosition(ox + ow - offX, by + e);
            } else {
                velocity.x = -velocity.x;
                setPosition(ox + ow + kClearance - s - offX, by);
            }
        } else {
            // An overlap that came from neither side is left to collideVertical, which may find
            // the creature squeezed.
            sideBlocked = true;
        }
    } else {
        // On a wall the local forward axis is vertical, so the object's top and bottom edges take
        // the place of its sides.
        if (by + bh + s < oy + kSideMargin) {
            // Met from above: over the top edge onto the object.
            if (climbs) {
                onWall = false;
                upsideDown = false;
                applyOrientationSizes();
                setPosition(bx + e, oy - bw - offX);
            } else {
                velocity.x = -velocity.x;
                setPosition(bx, oy - bh - kClearance + s - offY);
            }
        } else if (by + s > oy + oh - kSideMargin) {
            // Met from below: onto the ceiling.
            if (climbs) {
                onWall = false;
                upsideDown = true;
                applyOrientationSizes();
                setPosition(bx + e + kClearance, oy + oh - offY);
            } else {
                velocity.x = -velocity.x;
                setPosition(bx, oy + oh + kClearance + s - offY);
            }
        } else {
            sideBlocked = true;
        }
    }
}

void Quorble::collideVertical(const Entity& other)
{
    if (!other.solid || !body || !other.body) return;

    double x = position.x;
    double y = position.y;
    const Vector2 bodySize = body->getSize();
    const double bw = bodySize.x;
    const double bh = bodySize.y;
    const auto [ox, oy, ow, oh] = extentOf(*other.body);
    const double vy = velocity.y;

    // Squeezed stays in force when no edge test matches: the overlap came from neither above nor
    // below.
    enum Outcome { Land, Bump, Squeezed } outcome = Squeezed;
    if (!onWall && !upsideDown) {
        // This compares the previous bottom edge with the object's top edge, the same way
        // collideSide does with the sides.
        if (y + bh - vy < oy + kSideMargin) {
            outcome = Land;
            y = oy - bh - kClearance;
        } else if (y - vy > oy + oh - kSideMargin) {
            outcome = Bump;
            y = oy + oh + kClearance;
        }
    } else if (onWall && !upsideDown) {
        if (x + bw - vy < ox + kSideMargin) {
            outcome = Land;
            x = ox - bw - kClearance;
        } else if (x - vy > ox + ow - kSideMargin) {
            outcome = Bump;
            x = ox + ow + kClearance;
        }
    } else if (!onWall && upsideDown) {
        if (y + bh + vy < oy + kSideMargin) {
            outcome = Bump;
            y = oy - bh - kClearance;
        } else if (y + vy > oy + oh - kSideMargin) {
            outcome = Land;
            y = oy + oh + kClearance;
        }
    } else {
        if (x + bw + vy < ox + kSideMargin) {
            outcome = Bump;
            x = ox - bw - kClearance;
        } else if (x + vy > ox + ow - kSideMargin) {
            outcome = Land;
            x = ox + ow + kClearance;
        }
    }

    switch (outcome) {
    case Land:
        onGround = true;
        velocity.y = 0.0;
        break;
    case Bump:
        // A creature that walks through walls keeps its vertical speed after a bump.
        if (!type->walksThroughWall) velocity.y = 0.0;
        break;
    case Squeezed:
        // Squeezed both ways in one frame kills the creature. A squeezed creature is never moved,
        // since the function returns before setPosition.
        if (sideBlocked && !type->walksThroughWall) die();
        if (!type->walksThroughWall) velocity.y = 0.0;
        return;
    }
    setPosition(x, y);
}

void Quorble::addCarry(double dx, double dy)
{
    // Pushes from several sources in one frame add up. Only the first push after update clears the
    // old sum.
    if (carryStale) carry = Vector2(0.0, 0.0);
    carryStale = false;
    carry.x += dx;
    carry.y += dy;
}

void Quorble::applyCarry()
{
    setPosition(position.x + carry.x, position.y + carry.y);
}

void Quorble::endFrame(bool jumpRequested)
{
    // sideBlocked and noJump last a single frame. A carry that received no push since update is
    // zeroed, so an old push is not applied again.
    sideBlocked = false;
    if (carryStale) carry = Vector2(0.0, 0.0);
    jump(jumpRequested);
    noJump = false;
}

void Quorble::jump(bool requested)
{
    // A ground jump counts toward the kind's jumpCount and reaches jumpHeight plus a random 0 to
    // 0.999. The 0.1 nudge moves the creature up in its own frame. In water, a request swims
    // upward at exactly jumpHeight, even without ground under it.
    if (onGround && (requested || type->autoJump) && !noJump) {
        type->jumpCount += 1;
        velocity.y = -type->jumpHeight - (crtRand() % 1000) / 1000.0;
        moveLocal(0.0, -0.1);
    } else if (inWater && requested && !noJump) {
        velocity.y = -type->jumpHeight;
    }
}

void Quorble::die()
{
    // The carried item is dropped rather than removed. The death animation then plays from frame 0
    // at kDeathAnimationSpeed.
    if (carried) carried->drop(*this);
    lost = true;
    services().countKilled();
    services().checkAchievements(1);
    frame = 0.0;
    speed = kDeathAnimationSpeed;
    services().playSound(type->soundDie);
    setAnimation(QuorbleType::Die);
    remove = true;
}

void Quorble::reachGoal()
{
    services().playSound(type->soundGoal);
    lost = true;
    services().countSaved();
    remove = true;
    // Setting the frame to the death animation's length makes isDeathFinished true at once, so no
    // death animation plays.
    frame = type->animations[QuorbleType::Die].frames;
    if (Map* level = map()) level->addScore(type->points);
}

bool Quorble::isDeathFinished() const
{
    return remove && frame >= type->animations[QuorbleType::Die].frames;
}

void Quorble::forget(Entity* gone)
{
    // Clears the carried pointer when that item goes away, so die and the destructor never touch
    // it afterwards.
    if (carried && gone == static_cast<Entity*>(carried)) carried = nullptr;
}

void Quorble::draw(const DrawContext& ctx)
{
    // Below 5 breath, the green and blue channels are breath·40, clamped to 0..255. Breath 2.5
    // gives 100, so the creature reddens as it runs short of air.
    if (breath < 5.0) {
        const uint32_t gb = static_cast<uint32_t>(std::clamp(static_cast<int>(breath * 40.0), 0, 255));
        draw2d::setColour(0xFF000000u | (gb << 16) | (gb << 8) | 0xFFu);
    }

    int transform = 0;
    if (velocity.x < 0.0) transform = draw2d::combineImageTransform(transform, 1);
    if (inWater && (type->waterCollision == QuorbleType::WaterDies || type->waterCollision == QuorbleType::WaterSinks)) {
        // Front downward: clockwise when facing right, counter-clockwise when mirrored.
        transform = draw2d::combineImageTransform(transform, velocity.x < 0.0 ? 6 : 5);
    }
    if (onWall) transform = draw2d::combineImageTransform(transform, 6);
    if (upsideDown) {
        transform = draw2d::combineImageTransform(transform, 1);
        transform = draw2d::combineImageTransform(transform, 2);
    }
    draw2d::setImageTransform(transform);

    // The pulse squashes the creature only while it stands on a floor out of water. With fh=64 and
    // pulse 0.95, it is drawn 60 high with an offset of 3.3.
    if (!onWall && !upsideDown && !inWater) {
        const double fh = frameSize.h;
        drawSize.h = static_cast<int16_t>(truncateToInt(pulse * fh));
        bounceOffset = (fh - pulse * fh) + 0.1;
    }

    // Squashed by the pulse, the creature keeps its feet on the ground.
    Drawable::draw(ctx.scrolled(Vector2(0.0, bounceOffset)));

    // Both the transform and the colour are reset, so the next sprite draws plain.
    draw2d::setImageTransform(0);
    draw2d::setColour(0xFFFFFFFF);
}
