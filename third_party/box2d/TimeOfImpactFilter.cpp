// Box2D's time of impact, without the query for a point-like shape (a circle)
// that provably stays apart from a shape that does not move this step.
//
// With continuous collision on and sleeping off, every step asks for the time
// of impact of every resting treat (a circle) with each wall (a polygon of a
// static body) its bounding box overlaps, and most of those pairs are apart by
// far more than they move. For such a pair Box2D's query ends in its first
// iteration with "separated" at the end of the interval: the distance at the
// start is at least the target, and the separation along the axis it finds
// shrinks by no more than the circle's centre moves. This filter returns that
// same output without the distance query whenever the still shape lies
// farther from the centre (beyond its box or one of its edges' lines) than
// the target, the centre's travel and a centimetre together; every other
// pair goes to Box2D's own query (b2TimeOfImpactFull, the same source built
// under that name). The world steps the same, bit for bit.
#include "TimeOfImpactFilter.h"

#include <cfloat>

namespace {

// Far beyond float rounding at the game's scale (metres, a screen is 10 m wide).
const float kMargin = 0.01f;

bool isStill(const b2Sweep& sweep) { return sweep.c0 == sweep.c && sweep.a0 == sweep.a; }

// Whether the convex hull of `shape`'s vertices placed at `origin` (unturned)
// lies farther than `reach` (> 0) from `point`: beyond its box, or beyond one
// of its edges' lines. Compared squared, with no square root or division.
bool fartherThan(const b2Vec2& point, const b2DistanceProxy& shape, const b2Vec2& origin, float reach)
{
    b2Vec2 lower(FLT_MAX, FLT_MAX), upper(-FLT_MAX, -FLT_MAX);
    for (int32 i = 0; i < shape.m_count; ++i) {
        const b2Vec2 v = origin + shape.m_vertices[i];
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const float dx = b2Max(b2Max(lower.x - point.x, point.x - upper.x), 0.0f);
    const float dy = b2Max(b2Max(lower.y - point.y, point.y - upper.y), 0.0f);
    const float reachSquared = reach * reach;
    if (dx * dx + dy * dy > reachSquared) return true;
    // A polygon's vertices run counter-clockwise: the hull lies left of each edge.
    if (shape.m_count < 3) return false;
    for (int32 i = 0; i < shape.m_count; ++i) {
        const b2Vec2 edge = shape.m_vertices[i + 1 < shape.m_count ? i + 1 : 0] - shape.m_vertices[i];
        const float outside = b2Cross(point - (origin + shape.m_vertices[i]), edge);  // |edge| x distance right of it
        if (outside > 0.0f && outside * outside > reachSquared * b2Dot(edge, edge)) return true;
    }
    return false;
}

}  // namespace

bool tobrix_box2d::provablyApart(const b2TOIInput& input)
{
    const bool pointIsA = input.proxyA.m_count == 1 && isStill(input.sweepB);
    const bool pointIsB = !pointIsA && input.proxyB.m_count == 1 && isStill(input.sweepA);
    if (!pointIsA && !pointIsB) return false;
    const b2DistanceProxy& point = pointIsA ? input.proxyA : input.proxyB;
    const b2Sweep& moving = pointIsA ? input.sweepA : input.sweepB;
    const b2DistanceProxy& still = pointIsA ? input.proxyB : input.proxyA;
    const b2Sweep& fixed = pointIsA ? input.sweepB : input.sweepA;
    // Only the simple case, with no rotation to bound: the still shape unturned,
    // the point at its body's centre of mass (its path is then a straight line).
    if (fixed.a0 != 0.0f || !(point.m_vertices[0] == moving.localCenter)) return false;

    // The target and tolerance of b2TimeOfImpact.
    const float totalRadius = input.proxyA.m_radius + input.proxyB.m_radius;
    const float target = b2Max(b2_linearSlop, totalRadius - 3.0f * b2_linearSlop);
    const float tolerance = 0.25f * b2_linearSlop;
    const float travel = b2Distance(moving.c0, moving.c);
    return fartherThan(moving.c0, still, fixed.c0 - fixed.localCenter, target + tolerance + kMargin + travel);
}

void b2TimeOfImpact(b2TOIOutput* output, const b2TOIInput* input)
{
    if (tobrix_box2d::provablyApart(*input)) {
        output->state = b2TOIOutput::e_separated;
        output->t = input->tMax;
        return;
    }
    b2TimeOfImpactFull(output, input);
}
