// The shape cache: the shape-file format field by field, its reports, and
// attaching the loaded fixtures to bodies.
#include "GameFixture.h"

#include "Utils/GB2ShapeCache.h"

#include <box2d/box2d.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

namespace {

class ShapeCacheTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        cache().reset();
    }
    static GB2ShapeCache& cache() { return *GB2ShapeCache::sharedGB2ShapeCache(); }
    static std::string fixture(const std::string& name)
    {
        return eng::defaultResourceRoot() + "/../tests/data/game/" + name;
    }
    // The chain of a loaded body, in chain order.
    static std::vector<const GB2ShapeCache::FixtureDef*> chain(const std::string& body)
    {
        std::vector<const GB2ShapeCache::FixtureDef*> out;
        const GB2ShapeCache::BodyDef* def = cache().bodyDefForShape(body);
        for (const GB2ShapeCache::FixtureDef* f = def ? def->firstFixture.get() : nullptr; f; f = f->next.get())
            out.push_back(f);
        return out;
    }
    static const b2PolygonShape* polygon(const GB2ShapeCache::FixtureDef* f)
    {
        return f->definition.shape && f->definition.shape->GetType() == b2Shape::e_polygon
                   ? static_cast<const b2PolygonShape*>(f->definition.shape)
                   : nullptr;
    }
    static const b2CircleShape* circle(const GB2ShapeCache::FixtureDef* f)
    {
        return f->definition.shape && f->definition.shape->GetType() == b2Shape::e_circle
                   ? static_cast<const b2CircleShape*>(f->definition.shape)
                   : nullptr;
    }
};

}  // namespace

TEST_F(ShapeCacheTest, LoadsPolygonsAndCirclesWithTheirMaterialAndFilter)
{
    cache().addShapesWithFile(fixture("shapes_basic.plist"));
    EXPECT_TRUE(logContains("ptmRatio = 16.000000"));
    EXPECT_EQ(cache().getPtmRatio(), 16.f);
    EXPECT_EQ(cache().shapeCount(), 2u);
    EXPECT_EQ(cache().anchorPointForShape("box"), eng::Point(0.25f, 0.75f));

    // Two polygons from the first fixture, the edge fixture skipped, then the circle.
    const auto box = chain("box");
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(logCount("Assertion failed: Unknown fixtureType"), 1u);

    const b2PolygonShape* triangle = polygon(box[0]);
    ASSERT_TRUE(triangle);
    ASSERT_EQ(triangle->m_count, 3);
    const b2PolygonShape* octagon = polygon(box[1]);
    ASSERT_TRUE(octagon);
    EXPECT_EQ(octagon->m_count, 8);
    // Lengths divided by the file's 16 px per metre.
    std::vector<std::pair<float, float>> corners;
    for (int i = 0; i < 3; ++i) corners.emplace_back(triangle->m_vertices[i].x, triangle->m_vertices[i].y);
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<float, float>>{{0.f, 0.f}, {2.f, 0.f}, {2.f, 1.f}}));

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const b2FixtureDef& d = box[static_cast<std::size_t>(i)]->definition;
        EXPECT_EQ(d.filter.categoryBits, 2);  // 65538 truncated to 16 bits
        EXPECT_EQ(d.filter.maskBits, 0xffff);
        EXPECT_EQ(d.filter.groupIndex, -1);  // 65535 as a signed 16-bit value
        EXPECT_FLOAT_EQ(d.friction, 0.4f);
        EXPECT_FLOAT_EQ(d.density, 2.5f);
        EXPECT_FLOAT_EQ(d.restitution, 0.25f);
        EXPECT_TRUE(d.isSensor);
        EXPECT_EQ(box[static_cast<std::size_t>(i)]->callbackValue, 7);
    }
    const b2CircleShape* round = circle(box[2]);
    ASSERT_TRUE(round);
    EXPECT_FLOAT_EQ(round->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(round->m_p.x, 1.f);
    EXPECT_FLOAT_EQ(round->m_p.y, -0.5f);
    EXPECT_EQ(box[2]->callbackValue, 0);  // absent in the file
    EXPECT_EQ(box[2]->definition.filter.groupIndex, -3);
    EXPECT_EQ(box[2]->definition.filter.maskBits, 4);
    EXPECT_FALSE(box[2]->definition.isSensor);

    const auto wheel = chain("wheel");
    ASSERT_EQ(wheel.size(), 1u);
    ASSERT_TRUE(circle(wheel[0]));
    EXPECT_FLOAT_EQ(circle(wheel[0])->m_radius, 2.f);
}

TEST_F(ShapeCacheTest, AddsOneFixturePerChainElement)
{
    cache().addShapesWithFile(fixture("shapes_basic.plist"));
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    cache().addFixturesToBody(body, "box");
    // Box2D lists the newest fixture first: circle, octagon, triangle.
    std::vector<int> kinds;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        kinds.push_back(f->GetType() == b2Shape::e_circle ? 0 : static_cast<b2PolygonShape*>(f->GetShape())->m_count);
    EXPECT_EQ(kinds, (std::vector<int>{0, 8, 3}));
    EXPECT_TRUE(body->GetFixtureList()->GetNext()->IsSensor());
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 2);
    EXPECT_FALSE(logContains("pos != shapeObjects.end()"));
}

TEST_F(ShapeCacheTest, UnknownShapeNameIsReportedAndAddsNothing)
{
    cache().addShapesWithFile(fixture("shapes_basic.plist"));
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    cache().addFixturesToBody(body, "nothing");
    EXPECT_FALSE(body->GetFixtureList());
    EXPECT_EQ(cache().anchorPointForShape("nothing"), eng::Point(0, 0));
    EXPECT_EQ(logCount("Assertion failed: pos != shapeObjects.end()"), 2u);
}

TEST_F(ShapeCacheTest, FormatOtherThanOneIsReportedAndStillLoaded)
{
    cache().addShapesWithFile(fixture("shapes_format2.plist"));
    EXPECT_TRUE(logContains("Assertion failed: Format not supported"));
    ASSERT_EQ(chain("pebble").size(), 1u);
    EXPECT_FLOAT_EQ(circle(chain("pebble")[0])->m_radius, 0.5f);
}

TEST_F(ShapeCacheTest, MissingAndEmptyFilesAreReported)
{
    cache().addShapesWithFile(fixture("no_such_file.plist"));
    EXPECT_TRUE(logContains("Assertion failed: Shape-file not found"));
    cache().addShapesWithFile(fixture("shapes_empty.plist"));
    EXPECT_GE(logCount("Assertion failed: plist file empty or not existing"), 1u);
    EXPECT_EQ(cache().shapeCount(), 0u);
}

// A polygon of more than eight points is reported and left out; the rest of the body loads.
TEST_F(ShapeCacheTest, PolygonOverEightPointsIsReportedAndSkipped)
{
    cache().addShapesWithFile(fixture("shapes_nine_points.plist"));
    EXPECT_TRUE(logContains("Assertion failed: polygonArray->count() <= b2_maxPolygonVertices"));
    const auto star = chain("star");
    ASSERT_EQ(star.size(), 1u);
    ASSERT_TRUE(polygon(star[0]));
    EXPECT_EQ(polygon(star[0])->m_count, 3);
}

TEST_F(ShapeCacheTest, LoadingTwiceKeepsOneDefinitionPerName)
{
    cache().addShapesWithFile(fixture("shapes_basic.plist"));
    cache().addShapesWithFile(fixture("shapes_basic.plist"));
    EXPECT_EQ(cache().shapeCount(), 2u);
    EXPECT_EQ(chain("box").size(), 3u);
    cache().addShapesWithFile(fixture("shapes_format2.plist"));
    EXPECT_EQ(cache().shapeCount(), 3u);
    EXPECT_EQ(cache().getPtmRatio(), 32.f);
    cache().reset();
    EXPECT_EQ(cache().shapeCount(), 0u);
    EXPECT_FALSE(cache().bodyDefForShape("box"));
}

// The game's own file provides the ground and the tail pusher's shape.
TEST_F(ShapeCacheTest, GameShapeFileHasGroundAndTailAdd)
{
    cache().addShapesWithFile("ps_ground.plist");
    EXPECT_FALSE(logContains("Assertion failed"));
    EXPECT_FALSE(chain("ground").empty());
    EXPECT_FALSE(chain("tail_add").empty());
    EXPECT_EQ(cache().getPtmRatio(), 32.f);
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* pusher = world.CreateBody(&def);
    cache().addFixturesToBody(pusher, "tail_add");
    EXPECT_GT(pusher->GetMass(), 0.f);
    EXPECT_GT(pusher->GetInertia(), 0.f);
}

// Polygons Box2D cannot build (fewer than three points, all on one line, points merged
// into fewer than three) are reported and left out instead of stopping the game;
// duplicate points that still leave a triangle load.
TEST_F(ShapeCacheTest, PolygonsWithoutAreaAreReportedAndSkipped)
{
    cache().addShapesWithFile(fixture("shapes_flat_polygons.plist"));
    EXPECT_EQ(logCount("Assertion failed: polygon needs at least 3 points"), 1u);
    EXPECT_EQ(logCount("Assertion failed: polygon has no area (points on one line or too close together)"), 2u);
    const auto shard = chain("shard");
    ASSERT_EQ(shard.size(), 2u);
    for (const GB2ShapeCache::FixtureDef* f : shard) {
        ASSERT_TRUE(polygon(f));
        EXPECT_EQ(polygon(f)->m_count, 3);
    }
    // What loaded can be put on a body.
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    cache().addFixturesToBody(body, "shard");
    EXPECT_GT(body->GetMass(), 0.f);
}

// Shapes reaching absurdly far, circles of no usable size and negative densities are
// reported and left out, so every body made of what loaded has a
// positive mass and moment of inertia instead of one Box2D cannot work with.
TEST_F(ShapeCacheTest, ShapesOutOfRangeAreReportedAndLeftOut)
{
    cache().addShapesWithFile(fixture("shapes_out_of_range.plist"));
    EXPECT_EQ(logCount("Assertion failed: polygon point out of range"), 1u);
    EXPECT_EQ(logCount("Assertion failed: circle out of range"), 2u);
    EXPECT_EQ(logCount("Assertion failed: fixture 0 of body \"heavy\": density -5 is not from 0 to 100000; the "
                       "fixture is left out"),
              1u);
    const struct {
        const char* body;
        std::size_t fixtures;
    } cases[] = {{"far", 1}, {"heavy", 1}, {"rings", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(chain(c.body).size(), c.fixtures);
        b2World world(b2Vec2(0, 0));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        cache().addFixturesToBody(body, c.body);
        EXPECT_GT(body->GetMass(), 0.f);
        EXPECT_GT(body->GetInertia(), 0.f);
    }
    EXPECT_EQ(chain("heavy").back()->definition.density, 8.f);
}

// Lengths are divided by ptm_ratio: a file without a positive one is reported and none
// of its bodies is loaded; what earlier files loaded stays.
TEST_F(ShapeCacheTest, FileWithoutPositiveRatioLoadsNothing)
{
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {{"shapes_ratio_zero.plist", "ptmRatio = 0.000000"},
                          {"shapes_ratio_negative.plist", "ptmRatio = -32.000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cache().reset();
        cache().addShapesWithFile(fixture("shapes_basic.plist"));
        platform().clearLog();
        cache().addShapesWithFile(fixture(c.file));
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_EQ(logCount("Assertion failed: ptm_ratio must be a positive number; no body of the file loaded"), 1u);
        EXPECT_FALSE(cache().bodyDefForShape("flat"));
        EXPECT_EQ(cache().shapeCount(), 2u);
        EXPECT_EQ(chain("box").size(), 3u);
    }
}

namespace {

// A shape file of one body "piece": a 1 m square (32 px per metre) of the given
// material, then a second fixture given whole.
std::string onePieceFile(const std::string& density, const std::string& friction, const std::string& restitution,
                         const std::string& secondFixture = "")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
           R"(<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>)"
           R"(<key>bodies</key><dict><key>piece</key><dict><key>anchorpoint</key><string>{0,0}</string>)"
           R"(<key>fixtures</key><array><dict><key>density</key><real>)" +
           density + R"(</real><key>friction</key><real>)" + friction + R"(</real><key>restitution</key><real>)" +
           restitution +
           R"(</real><key>filter_categoryBits</key><integer>1</integer><key>filter_groupIndex</key><integer>0</integer>)"
           R"(<key>filter_maskBits</key><integer>65535</integer><key>isSensor</key><integer>0</integer>)"
           R"(<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array><array>)"
           R"(<string>{0,0}</string><string>{32,0}</string><string>{32,32}</string><string>{0,32}</string>)"
           R"(</array></array></dict>)" +
           secondFixture + "</array></dict></dict></dict></plist>";
}

struct MaterialCase {
    const char* name;
    const char* density;
    const char* friction;
    const char* restitution;
    const char* report;  // after "Assertion failed: fixture 0 of body "piece": "; "" : loaded
};
void PrintTo(const MaterialCase& c, std::ostream* out) { *out << c.name; }

class ShapeMaterialTest : public ShapeCacheTest, public testing::WithParamInterface<MaterialCase> {};

}  // namespace

// Each material value must be a finite number in its range; out of range, the
// fixture is refused with a report naming it, and whatever loads makes a body
// that Box2D steps with a positive, finite mass and inertia.
TEST_P(ShapeMaterialTest, OutOfRangeIsReportedWithTheFixturesNameAndLeftOut)
{
    const MaterialCase& c = GetParam();
    const std::string file = dataDir() + "/shapes.plist";
    std::ofstream(file) << onePieceFile(c.density, c.friction, c.restitution);
    cache().addShapesWithFile(file);

    const std::string report = c.report;
    EXPECT_EQ(chain("piece").size(), report.empty() ? 1u : 0u);
    EXPECT_EQ(logCount("Assertion failed:"), report.empty() ? 0u : 1u);
    if (!report.empty()) {
        EXPECT_EQ(logCount("Assertion failed: fixture 0 of body \"piece\": " + report), 1u) << report;
    }

    b2World world(b2Vec2(0, -10));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    cache().addFixturesToBody(body, "piece");
    for (int i = 0; i < 30; ++i) world.Step(1.f / 60, 8, 3);
    EXPECT_TRUE(std::isfinite(body->GetMass()));
    EXPECT_TRUE(std::isfinite(body->GetInertia()));
    EXPECT_TRUE(body->GetPosition().IsValid());
    if (report.empty() && chain("piece")[0]->definition.density > 0.f) {
        EXPECT_GT(body->GetInertia(), 0.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Materials, ShapeMaterialTest,
    testing::Values(MaterialCase{"Ordinary", "8", "0.4", "0.2", ""},
                    MaterialCase{"AtTheLimits", "100000", "10", "1", ""}, MaterialCase{"Weightless", "0", "0", "0", ""},
                    MaterialCase{"DensityOfTheTailPusherFile", "3e38", "0.4", "0",
                                 "density 3e+38 is not from 0 to 100000; the fixture is left out"},
                    MaterialCase{"DensityJustOver", "100001", "0.4", "0",
                                 "density 100001 is not from 0 to 100000; the fixture is left out"},
                    MaterialCase{"DensityBeyondFloat", "1e39", "0.4", "0",
                                 "density inf is not from 0 to 100000; the fixture is left out"},
                    MaterialCase{"DensityNegative", "-1", "0.4", "0",
                                 "density -1 is not from 0 to 100000; the fixture is left out"},
                    MaterialCase{"DensityNotANumber", "nan", "0.4", "0",
                                 "density nan is not from 0 to 100000; the fixture is left out"},
                    MaterialCase{"FrictionNegative", "1", "-0.5", "0",
                                 "friction -0.5 is not from 0 to 10; the fixture is left out"},
                    MaterialCase{"FrictionHuge", "1", "1e30", "0",
                                 "friction 1e+30 is not from 0 to 10; the fixture is left out"},
                    MaterialCase{"RestitutionAboveOne", "1", "0.4", "1.5",
                                 "restitution 1.5 is not from 0 to 1; the fixture is left out"},
                    MaterialCase{"RestitutionNegative", "1", "0.4", "-inf",
                                 "restitution -inf is not from 0 to 1; the fixture is left out"}),
    [](const testing::TestParamInfo<MaterialCase>& info) { return std::string(info.param.name); });

// Values each in range can still sum to mass data Box2D cannot work with: a
// speck of a circle far from the body's origin has an inertia about its centre
// that float sums lose entirely (Box2D stops the program there). Such a body is
// refused whole, with a report naming it.
TEST_F(ShapeCacheTest, ABodyWhoseMassDataBox2DCannotUseIsLeftOut)
{
    const std::string speck =
        R"(<dict><key>density</key><real>1</real><key>friction</key><real>0.5</real><key>restitution</key><real>0</real>)"
        R"(<key>filter_categoryBits</key><integer>1</integer><key>filter_groupIndex</key><integer>0</integer>)"
        R"(<key>filter_maskBits</key><integer>65535</integer><key>isSensor</key><integer>0</integer>)"
        R"(<key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key><real>0.001</real>)"
        R"(<key>position</key><string>{6400,0}</string></dict></dict>)";
    const std::string file = dataDir() + "/shapes.plist";
    std::ofstream(file) << onePieceFile("0", "0.5", "0", speck);
    cache().addShapesWithFile(file);
    EXPECT_FALSE(cache().bodyDefForShape("piece"));
    EXPECT_EQ(logCount("Assertion failed: body \"piece\": its shapes give no usable mass and inertia; the body is "
                       "left out"),
              1u);
}
