// The filter in front of Box2D's time of impact answers exactly as Box2D's
// own query does: on a large seeded sample of circles near still shapes
// (near, far, touching, moving towards and away), and it takes only the
// cases it can prove.
#include "TimeOfImpactFilter.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Asks each time of impact query twice, once through the filter and once straight from Box2D's
// full routine, and demands the same state and the same bits of the time. A Query owns one circle,
// one still shape and their sweeps, and turns them into Box2D's input on request. One test uses
// hand-made cases for which the filter's decision is known; the other draws sixty thousand random
// ones and then checks that enough of them fell on either side of the filter.
struct Query {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    bool useEdge = false;
    b2Sweep circleSweep{}, stillSweep{};
    bool circleIsA = true;

    // Puts the circle into slot A or B, its sweep along with it. Box2D's proxies point at the
    // shapes' own vertices, so this Query must outlive the input it returns.
    b2TOIInput input() const
    {
        b2TOIInput in;
        // One arm is cast to the base class because the two pointer types have no common type of
        // their own.
        const b2Shape* still = useEdge ? static_cast<const b2Shape*>(&edge) : &polygon;
        (circleIsA ? in.proxyA : in.proxyB).Set(&circle, 0);
        (circleIsA ? in.proxyB : in.proxyA).Set(still, 0);
        in.sweepA = circleIsA ? circleSweep : stillSweep;
        in.sweepB = circleIsA ? stillSweep : circleSweep;
        // Looks at the whole step, up to its end at 1.
        in.tMax = 1.0f;
        return in;
    }
};

// `from` and `angle0` hold at the fraction alpha0 of the step, `to` and `angle1` at its end. Both
// positions are those of the centre of mass.
b2Sweep sweepAt(b2Vec2 from, b2Vec2 to, float angle0, float angle1, b2Vec2 localCenter, float alpha0)
{
    b2Sweep s;
    s.localCenter = localCenter;
    s.c0 = from;
    s.c = to;
    s.a0 = angle0;
    s.a = angle1;
    s.alpha0 = alpha0;
    return s;
}

// The time is compared bit by bit, which is stricter than ==: 0 and -0 count as different.
bool sameOutput(const b2TOIOutput& a, const b2TOIOutput& b)
{
    return a.state == b.state && std::memcmp(&a.t, &b.t, sizeof a.t) == 0;
}

// A circle of radius 0.25 m at `centre` moving by `travel`, and a 2 m x 0.5 m
// wall at the origin (unturned unless `wallAngle`).
Query wallCase(b2Vec2 centre, b2Vec2 travel, float wallAngle = 0.0f)
{
    Query q;
    q.circle.m_radius = 0.25f;
    // SetAsBox takes half sizes, so the wall's top is at 0.25. A circle at height 0.5 just touches
    // it: 0.5 - 0.25 - 0.25 = 0.
    q.polygon.SetAsBox(1.0f, 0.25f);
    // The circle also turns a little, which must not matter while its centre lies on its centre of
    // mass.
    q.circleSweep = sweepAt(centre, centre + travel, 0.3f, 0.5f, b2Vec2_zero, 0.0f);
    q.stillSweep = sweepAt(b2Vec2_zero, b2Vec2_zero, wallAngle, wallAngle, b2Vec2_zero, 0.0f);
    return q;
}

TEST(TimeOfImpactFilterTest, TakesOnlyWhatItCanProve)
{
    struct Case {
        const char* name;
        Query query;
        // False means that the question goes on to Box2D, not that the shapes meet: the turned
        // wall is well clear of its circle.
        bool filtered;
    };
    Query twoMoving = wallCase({0.0f, 2.0f}, {0.0f, 0.1f});
    // Only the end position changes, so the wall moves by a centimetre during the step.
    twoMoving.stillSweep.c = {0.01f, 0.0f};
    Query offCentre = wallCase({0.0f, 2.0f}, {0.0f, 0.0f});
    offCentre.circle.m_p = {0.1f, 0.0f};  // the circle's centre off its body's centre of mass
    // At height 2 the gap is 2 - 0.25 - 0.25 = 1.5 m. At height 1 it is 0.5 m, and a travel of 0.5
    // m towards the wall uses it up.
    const Case cases[] = {
        {"far above, still", wallCase({0.0f, 2.0f}, {0.0f, 0.0f}), true},
        {"far above, moving away", wallCase({0.0f, 2.0f}, {0.0f, 0.5f}), true},
        {"resting on the wall", wallCase({0.0f, 0.5f}, {0.0f, 0.0f}), false},
        {"within a centimetre of the target", wallCase({0.0f, 0.505f}, {0.0f, 0.0f}), false},
        {"moving further than the gap", wallCase({0.0f, 1.0f}, {0.0f, -0.5f}), false},
        {"beside a corner, far", wallCase({2.0f, 1.0f}, {0.1f, 0.0f}), true},
        {"the wall turned", wallCase({0.0f, 2.0f}, {0.0f, 0.0f}, 0.5f), false},
        {"the wall moving too", twoMoving, false},
        {"circle off its centre of mass", offCentre, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Box2D may hand over the pair either way round, and the decision must not depend on it.
        for (bool circleIsA : {true, false}) {
            Query q = c.query;
            q.circleIsA = circleIsA;
            const b2TOIInput in = q.input();
            EXPECT_EQ(tobrix_box2d::provablyApart(in), c.filtered);
            b2TOIOutput filtered, full;
            b2TimeOfImpact(&filtered, &in);
            b2TimeOfImpactFull(&full, &in);
            EXPECT_TRUE(sameOutput(filtered, full)) << filtered.state << " " << full.state;
        }
    }
}

TEST(TimeOfImpactFilterTest, AnswersAsBox2DOnASeededSampleOfCirclesNearStillShapes)
{
    // The fixed seed repeats the same sample on each run with the same standard library, so a
    // query number from a failure can be found again.
    std::mt19937 random(20261224);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    int filtered = 0, touching = 0, separated = 0;
    const int kQueries = 60000;
    for (int i = 0; i < kQueries; ++i) {
        Query q;
        q.circle.m_radius = uniform(0.05f, 1.0f);
        // Every fifth query has an edge; the others have polygons of 3 to 8 corners, and 8 is
        // Box2D's usual limit.
        q.useEdge = i % 5 == 0;
        if (q.useEdge) {
            q.edge.SetTwoSided({uniform(-2, 0), uniform(-1, 1)}, {uniform(0, 2), uniform(-1, 1)});
        } else {
            // Corners spread round a centre, so that their hull is a proper polygon.
            std::vector<b2Vec2> points(3 + i % 6);
            for (std::size_t k = 0; k < points.size(); ++k) {
                // Each corner stays in the first half of its own sector, so neighbours keep their
                // order and at least half a sector between them. With four corners, corner 1 lies
                // between 90 and 135 degrees.
                const float at = 6.2831853f * (static_cast<float>(k) + uniform(0.0f, 0.5f)) / points.size();
                const float r = uniform(0.3f, 1.5f);
                points[k] = {r * std::cos(at), r * std::sin(at)};
            }
            q.polygon.Set(points.data(), static_cast<int32>(points.size()));
        }
        const b2Vec2 stillAt(uniform(-5, 5), uniform(-5, 5));
        // Shapes off their centre of mass come every seventh query and turned ones every eleventh,
        // so both stay a minority and coincide every 77th.
        const b2Vec2 stillCentre(i % 7 == 0 ? uniform(-0.5f, 0.5f) : 0.0f, 0.0f);
        const float stillAngle = i % 11 == 0 ? uniform(-3, 3) : 0.0f;
        q.stillSweep = sweepAt(stillAt, stillAt, stillAngle, stillAngle, stillCentre, 0.0f);
        // Around the shape, from touching it to two metres off; the travel
        // from nothing to past the gap, any way.
        const float angle = uniform(0, 6.2831853f);
        const float reach = uniform(0.0f, 3.5f);
        const b2Vec2 from = stillAt + b2Vec2(reach * std::cos(angle), reach * std::sin(angle));
        const float travel = i % 3 == 0 ? 0.0f : uniform(0.0f, 0.6f);
        const float heading = uniform(0, 6.2831853f);
        const b2Vec2 to = from + b2Vec2(travel * std::cos(heading), travel * std::sin(heading));
        // The circle's sweep may begin as late as 0.9 into the step while the still shape's begins
        // at 0, so unequal starts are covered too.
        q.circleSweep = sweepAt(from, to, uniform(-4, 4), uniform(-4, 4), b2Vec2_zero, uniform(0.0f, 0.9f));
        q.circleIsA = i % 2 == 0;

        const b2TOIInput in = q.input();
        filtered += tobrix_box2d::provablyApart(in) ? 1 : 0;
        b2TOIOutput viaFilter, full;
        b2TimeOfImpact(&viaFilter, &in);
        b2TimeOfImpactFull(&full, &in);
        // Stops at the first difference, as one is enough to show that the filter changed an
        // answer.
        ASSERT_TRUE(sameOutput(viaFilter, full)) << "query " << i << ": filtered state " << viaFilter.state << " t "
                                                 << viaFilter.t << ", Box2D state " << full.state << " t " << full.t;
        touching += full.state == b2TOIOutput::e_touching ? 1 : 0;
        separated += full.state == b2TOIOutput::e_separated ? 1 : 0;
    }
    // The sample reaches both sides of the filter.
    EXPECT_GT(filtered, kQueries / 5);
    // Filtered queries are among the separated ones, so the difference is what Box2D alone found
    // apart: more than 3000.
    EXPECT_GT(separated - filtered, kQueries / 20) << "apart, but not provably: left to Box2D";
    EXPECT_GT(touching, kQueries / 20);
}

}  // namespace
