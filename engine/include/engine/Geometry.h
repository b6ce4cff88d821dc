// Points, sizes, rectangles, colours and 2-D affine transforms.
//
// Positions are design pixels with the origin at the bottom left and y up.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

// Small value types for layout and drawing, copied freely and owning nothing. Points and sizes
// combine into rectangles, and a transform maps points from one space to another. Default
// construction gives zeros, except that a colour starts white and a transform starts as the
// identity.
struct Point {
    float x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    Point operator-() const { return {-x, -y}; }
    Point& operator+=(Point o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Exact float comparison with no tolerance, so results computed by different routes may
    // differ; a NaN coordinate makes a point unequal even to itself.
    bool operator==(Point o) const { return x == o.x && y == o.y; }
    bool operator!=(Point o) const { return !(*this == o); }
    float length() const;
    float distance(Point o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(Size o) const { return width == o.width && height == o.height; }
    bool operator!=(Size o) const { return !(*this == o); }
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    // Nothing normalises the size: Rect(2, 3, 10, 5) gives maxX 12, but a negative width puts maxX
    // below minX.
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    // Inclusive of the edges.
    bool containsPoint(Point p) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(Color3B o) const { return !(*this == o); }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // These defaults form the identity, which identity() relies on when it returns {}.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    // With a = d = 2, b = c = 0, tx = 5 and ty = 0, (1, 3) maps to (7, 6): scaling comes before
    // translation.
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `inner`: result(p) = this(inner(p)).
    AffineTransform concat(const AffineTransform& inner) const;
    // An inverse exists mathematically only while a*d - b*c is non-zero; scaling an axis by 0
    // makes it zero.
    AffineTransform inverted() const;
};

}  // namespace eng
