// Pixel/metre conversions, the screen, random and angle helpers, the physics-bound sprite.
#include "GameFixture.h"

#include "Parts/ZVNB2Sprite.h"
#include "Utils/ZVNB2dUtils.h"
#include "Utils/ZVNUtils.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace {
class PhysicsUtilsTest : public GameFixture {};
}  // namespace

TEST_F(PhysicsUtilsTest, PixelsAndMetres)
{
    // The ratio is 32 pixels to a metre, so 64 and 16 give 2 and 0.5, which floats hold exactly
    // and can be compared with EXPECT_EQ. 0.6 has no exact float, so its 19.2 is compared with a
    // tolerance.
    EXPECT_EQ(ZVNB2dUtils::getRatio(), 32.f);
    const b2Vec2 m = ZVNB2dUtils::toMeters({64, 16});
    EXPECT_EQ(m.x, 2.f);
    EXPECT_EQ(m.y, 0.5f);
    const eng::Point p = ZVNB2dUtils::toPixels(b2Vec2(0.6f, 0.f));
    EXPECT_FLOAT_EQ(p.x, 19.2f);
    EXPECT_EQ(p.y, 0.f);
    EXPECT_EQ(ZVNB2dUtils::toMeter(-48.f), -1.5f);
    EXPECT_EQ(ZVNB2dUtils::toPixel(-1.5f), -48.f);
}

TEST_F(PhysicsUtilsTest, DegreesAndRadians)
{
    struct Case {
        float deg;
        double rad;
    };
    // The radians are worked out in double and narrowed to float, so both directions are compared
    // within float rounding.
    const Case cases[] = {{0, 0}, {180, M_PI}, {-80, -80 * M_PI / 180}, {90, M_PI / 2}, {-3, -3 * M_PI / 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deg);
        EXPECT_FLOAT_EQ(ZVNB2dUtils::toRadian(c.deg), static_cast<float>(c.rad));
        EXPECT_FLOAT_EQ(ZVNB2dUtils::toDegrees(static_cast<float>(c.rad)), c.deg);
    }
}

TEST_F(PhysicsUtilsTest, ScreenSizeAndCentreAreReadAtEveryCall)
{
    EXPECT_EQ(ZVNUtils::getScreenSize(), eng::Size(320, 480));
    EXPECT_EQ(ZVNUtils::getCenterPos(), eng::Point(160, 240));
    // Only the height changes, so the centre moves from 480 / 2 = 240 to 568 / 2 = 284. A size
    // kept from the first call would fail here.
    eng::View::shared().setDesignResolutionSize(320, 568, eng::ResolutionPolicy::ShowAll);
    EXPECT_EQ(ZVNUtils::getScreenSize(), eng::Size(320, 568));
    EXPECT_EQ(ZVNUtils::getCenterPos(), eng::Point(160, 284));
}

TEST_F(PhysicsUtilsTest, RandomWithinItsBoundsFromTheSystemSource)
{
    // Equal bounds leave a span of 1, and any draw mod 1 is 0, so the result is the minimum
    // itself.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ZVNUtils::getRandom(3, 3), 3);
    std::set<int> seen;
    // Both bounds are inclusive. With 300 draws over three values, missing one is practically
    // impossible.
    for (int i = 0; i < 300; ++i) {
        const int r = ZVNUtils::getRandom(0, 2);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 2);
        seen.insert(r);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // min + (r mod span) on the very value the source gives.
    platform().reseed(99);
    // Reseeding with the same number replays the same draw. The span is 10 - (-5) + 1 = 16, so a
    // draw of 35 would give -5 + 3 = -2.
    const std::uint32_t r = eng::arc4random();
    platform().reseed(99);
    EXPECT_EQ(ZVNUtils::getRandom(-5, 10), -5 + static_cast<int>(r % 16u));

    // Spans wider than an int, up to the whole 32-bit range (where max - min + 1 wraps to 0),
    // neither divide by zero nor leave their bounds.
    platform().reseed(7);
    // The two raw draws are taken in the order in which the two getRandom calls below use them up,
    // one each.
    const std::uint32_t whole = eng::arc4random();
    const std::uint32_t wide = eng::arc4random();
    platform().reseed(7);
    // The sum is made in unsigned arithmetic, where wrapping is defined: a draw of 0 gives INT_MIN
    // and the largest draw gives INT_MAX.
    EXPECT_EQ(ZVNUtils::getRandom(INT_MIN, INT_MAX), static_cast<int>(static_cast<std::uint32_t>(INT_MIN) + whole));
    const long long got = ZVNUtils::getRandom(-2000000000, 2000000000);
    // The span of 4000000001 doesn't fit an int, hence the long long. A draw of 4000000000 lands
    // on the upper bound, and one more starts again at the lower.
    EXPECT_EQ(got, -2000000000LL + static_cast<long long>(wide % 4000000001u));
    EXPECT_GE(got, -2000000000LL);
    EXPECT_LE(got, 2000000000LL);
}

TEST_F(PhysicsUtilsTest, ShuffleSwapsFromTheLastElementDown)
{
    std::vector<int> empty;
    ZVNUtils::shuffleArr(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    ZVNUtils::shuffleArr(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // The same draws applied by hand: for i from n-1 down to 0, swap i with r mod (i + 1).
    platform().reseed(4242);
    std::vector<int> expected{1, 2, 3, 4, 5, 6};
    // The test and decrement in one step let the unsigned index run from 5 to 0 without wrapping.
    // At 0 the element swaps with itself.
    for (std::size_t i = expected.size(); i-- > 0;) std::swap(expected[eng::arc4random() % (i + 1)], expected[i]);
    platform().reseed(4242);
    std::vector<int> shuffled{1, 2, 3, 4, 5, 6};
    ZVNUtils::shuffleArr(shuffled);
    EXPECT_EQ(shuffled, expected);

    // Engine arrays shuffle the same way.
    platform().reseed(4242);
    eng::RefVector<eng::Integer> boxed;
    for (int v = 1; v <= 6; ++v) boxed.push(eng::Integer::create(v));
    ZVNUtils::shuffleArr(boxed);
    std::vector<int> unboxed;
    for (const auto& b : boxed) unboxed.push_back(b->value());
    EXPECT_EQ(unboxed, expected);
}

TEST_F(PhysicsUtilsTest, RotationByPoint)
{
    struct Case {
        eng::Point a, b;
        float degrees;
    };
    // Angles run from 0 up to 360, clockwise from the first point to the second with y pointing
    // up: straight down is 90, and straight up is 270, not -90.
    const Case cases[] = {
        {{0, 0}, {10, 0}, 0.f}, {{10, 0}, {0, 0}, 180.f}, {{0, 10}, {0, 0}, 90.f}, {{0, 0}, {0, 10}, 270.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_FLOAT_EQ(ZVNUtils::getRotationByPoint(c.a, c.b), c.degrees);
    }
}

TEST_F(PhysicsUtilsTest, PhysicsSpriteKeepsAnUnownedBody)
{
    ZVNB2Sprite* plain = ZVNB2Sprite::create();
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->getBody());
    EXPECT_FALSE(plain->getDisplayFrame());
    EXPECT_FALSE(ZVNB2Sprite::createWithSpriteFrame(nullptr));

    // An unknown name returns null and logs the assertion text; the process carries on.
    EXPECT_FALSE(ZVNB2Sprite::createWithSpriteFrameName("no_such_frame.png"));
    EXPECT_TRUE(logContains("Assertion failed: Invalid spriteFrameName: no_such_frame.png"));

    ZVNB2Sprite* treat = ZVNB2Sprite::createWithSpriteFrameName("ps_game_item01.png");
    ASSERT_TRUE(treat);
    EXPECT_TRUE(treat->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName("ps_game_item01.png")));

    // The world owns the body: it outlives the sprite.
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    {
        // The sprite is held in an inner scope so that this reference is gone before the body is
        // checked.
        eng::RefPtr<ZVNB2Sprite> held(ZVNB2Sprite::create());
        held->setBody(body);
        EXPECT_EQ(held->getBody(), body);
    }
    // Draining the pool drops the reference left by create(). Without it the sprite could still be
    // alive, and the checks below would prove nothing.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(world.GetBodyCount(), 1);
    EXPECT_EQ(world.GetBodyList(), body);
}
