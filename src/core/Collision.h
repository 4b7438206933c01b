#pragma once
// Collision shapes: an axis-aligned box and everything below a horizontal line,
// and the mix-in that owns one shape. Game units, y growing downwards.
#include <cstdint>
#include <memory>

#include "core/Geometry.h"

class CollisionBody {
public:
    enum Type : int32_t { BOX = 0, BOTTOM_LIMIT = 1 };

    virtual ~CollisionBody() = default;
    virtual void setPosition(double x, double y) = 0;
    virtual Vector2 getSize() const { return Vector2(); }
    virtual void setSize(double /*width*/, double /*height*/) {}
    virtual bool intersects(const CollisionBody& /*other*/) const { return false; }
    virtual bool contains(double /*x*/, double /*y*/) const { return false; }
    virtual Vector2 getPosition() const { return Vector2(); }
    virtual int32_t getX() const { return 0; }
    virtual int32_t getY() const { return 0; }

    // 0 box, 1 bottom limit: fixed by the constructor of the shape.
    int32_t getType() const { return type; }

    Vector2 offset;   // added to the position a box is moved to

protected:
    explicit CollisionBody(int32_t kind) : type(kind) {}
    CollisionBody(const CollisionBody&) = default;
    CollisionBody& operator=(const CollisionBody&) = default;

    int32_t type;
};

// An axis-aligned rectangle; edges that only touch count as contact.
class CollisionBox : public CollisionBody {
public:
    CollisionBox(int32_t x, int32_t y, int32_t width, int32_t height);

    // The rectangle moves to (offset.x + x, offset.y + y).
    void setPosition(double x, double y) override;
    Vector2 getSize() const override { return rect.getSize(); }
    // Both truncated toward zero.
    void setSize(double width, double height) override;
    bool intersects(const CollisionBody& other) const override;
    bool contains(double x, double y) const override { return rect.contains(x, y); }
    Vector2 getPosition() const override { return Vector2(rect.x, rect.y); }
    int32_t getX() const override;
    int32_t getY() const override;

    Rect rect;
};

// Everything below the horizontal line y = limit (water).
class CollisionBottomLimit : public CollisionBody {
public:
    explicit CollisionBottomLimit(int32_t lineY);

    // The limit becomes y truncated toward zero; x and the offset play no part.
    void setPosition(double x, double y) override;
    // A box touches when its bottom edge lies strictly below the line.
    bool intersects(const CollisionBody& other) const override;
    // The line itself belongs to the limit.
    bool contains(double x, double y) const override;
    int32_t getY() const override { return limit; }

    int32_t limit = 0;
};

// Owns one collision shape (or none) and answers whether it touches another's.
class Collidable {
public:
    Collidable() = default;
    virtual ~Collidable() = default;
    Collidable(const Collidable&) = delete;
    Collidable& operator=(const Collidable&) = delete;

    // Takes ownership; the shape it replaces is deleted.
    void setBody(CollisionBody* newBody) { body.reset(newBody); }
    void setBody(std::unique_ptr<CollisionBody> newBody) { body = std::move(newBody); }

    // False when either side has no shape; else this shape's intersects with the other's.
    virtual bool collidesWith(const Collidable& other) const;

    std::unique_ptr<CollisionBody> body;
};

// Truncates toward zero to an int32, saturating out of range (NaN gives 0).
int32_t truncateToInt(double value);
