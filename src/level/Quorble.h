#pragma once
// One creature of the crowd. The player's single steering value pushes every
// creature along its own walking direction, the jump input makes every creature
// that stands on something jump, and each creature bounces from solid objects or
// climbs walls and ceilings when its kind allows, falls, lands, swims, carries one
// item, and finally dies or reaches the goal.
#include <cstdint>

#include "core/Geometry.h"
#include "level/Entity.h"

struct QuorbleType;
class Collectable;

class Quorble : public Entity {
public:
    // Frames per tick of the death animation.
    static constexpr double kDeathAnimationSpeed = 0.16;
    // Bound of each local velocity component, in pixels per tick.
    static constexpr double kMaxSpeed = 63.0;
    // World limits: a creature beyond them dies.
    static constexpr double kWorldLimit = 3500.0;

    Quorble();
    // A creature deleted while it carries an item takes the item with it.
    ~Quorble() override;

    // The kind: collision size and offset, and the Stand animation.
    void setType(QuorbleType* kind);
    // Source origin, frame size and frame count of one of the kind's animations.
    void setAnimation(int index);
    void setVelocity(double vx, double vy) { velocity = Vector2(vx, vy); }
    // The local velocity with vx negated when upside down: the last step along the path.
    Vector2 worldVelocity() const;
    // A move in the creature's local frame.
    void moveLocal(double dx, double dy);

    void moveHorizontal(double steering);
    void moveVertical();
    void collideSide(const Entity& other);
    void collideVertical(const Entity& other);
    void applyCarry();
    void addCarry(double dx, double dy);
    // The end of the creature's step: jumps when asked (or by its kind) and may.
    void endFrame(bool jumpRequested);
    void jump(bool requested);

    void die();
    void reachGoal();
    bool isDeathFinished() const;

    void update() override;
    void draw(const DrawContext& ctx) override;
    void forget(Entity* gone) override;

    // Sets the body's and the drawn size for the current orientation.
    void applyOrientationSizes();

    int32_t animation = 0;
    QuorbleType* type;              // not owned; kinds outlive creatures
    double pulse = 1.1;
    double bounceOffset = 0.0;
    double pulseStep;
    bool inWater = false;
    bool sideBlocked = false;
    Vector2 velocity;               // local: x along the walking direction, y along local down
    Vector2 carry;
    bool onGround = false;
    bool noJump = false;
    bool carryStale = false;
    Collectable* carried = nullptr; // not owned
    double breath;
    bool onWall = false;
    bool upsideDown = false;
    bool lost = false;

};
