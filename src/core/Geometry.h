#pragma once
// Small value types the whole game computes with: positions, sizes, velocities
// (Vector2), the rectangle of the box collision shape (Rect) and the 16-bit
// screen points and sizes handed to the sprite batch (Point16, Size16).
#include <cstdint>

// A point on the screen in whole pixels, as the 2D layer takes it.
struct Point16 {
    int16_t x = 0;
    int16_t y = 0;
};

// A size on the screen or in a sprite sheet, in whole pixels.
struct Size16 {
    int16_t w = 0;
    int16_t h = 0;
};

struct Vector2 {
    double x = 0.0;
    double y = 0.0;

    Vector2() = default;
    Vector2(double xValue, double yValue) : x(xValue), y(yValue) {}

    // Each component truncated toward zero and wrapped to a signed 16-bit value
    // (a NaN or infinite component gives 0).
    Point16 toPoint() const;

    static Vector2 sum(const Vector2& a, const Vector2& b) { return Vector2(a.x + b.x, a.y + b.y); }
    Vector2& add(const Vector2& b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
};

// Truncates toward zero and wraps to 16 bits, as a screen coordinate.
int16_t toScreenCoordinate(double value);

// A rectangle with a fractional position and a whole size. All four edges belong
// to it, and rectangles that only touch intersect.
struct Rect {
    double x = 0.0;
    double y = 0.0;
    int32_t width = 10;
    int32_t height = 10;

    Rect() = default;
    Rect(double xValue, double yValue, int32_t w, int32_t h) : x(xValue), y(yValue), width(w), height(h) {}

    double getX() const { return x; }
    double getY() const { return y; }
    int32_t getHeight() const { return height; }
    Vector2 getSize() const { return Vector2(static_cast<double>(width), static_cast<double>(height)); }

    void setPosition(double newX, double newY)
    {
        x = newX;
        y = newY;
    }
    void setSize(int32_t newWidth, int32_t newHeight)
    {
        width = newWidth;
        height = newHeight;
    }

    bool contains(double px, double py) const;
    bool intersects(const Rect& other) const;
};
