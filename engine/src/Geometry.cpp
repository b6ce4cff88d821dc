// Point, rectangle and affine-transform arithmetic.
#include "engine/Geometry.h"

#include "engine/Log.h"

#include <cmath>

namespace eng {

float Point::length() const { return std::sqrt(x * x + y * y); }

// All four edges count as inside, so a point on an edge shared by two rectangles is in both.
bool Rect::containsPoint(Point p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }

// The result applies inner first, then this transform. Doubling with an inner shift of 3 moves the
// origin to 6, not 3, so the order of operands matters.
AffineTransform AffineTransform::concat(const AffineTransform& inner) const
{
    AffineTransform r;
    r.a = a * inner.a + c * inner.b;
    r.b = b * inner.a + d * inner.b;
    r.c = a * inner.c + c * inner.d;
    r.d = b * inner.c + d * inner.d;
    r.tx = a * inner.tx + c * inner.ty + tx;
    r.ty = b * inner.tx + d * inner.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const
{
    const float det = a * d - b * c;
    if (det == 0.f) {
        // A node scaled to zero has no inverse; identity keeps callers going.
        logLine("AffineTransform::inverted(): transform is not invertible");
        return identity();
    }
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Undoes the translation in the inverted axes: scale 2 with tx = 10 has det 4 and gives tx =
    // -20 / 4 = -5, so 10 maps back to 0.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

}  // namespace eng
