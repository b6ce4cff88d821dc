// The cross-fade between scenes as drawn: the outgoing scene fades out under
// the incoming one, which fades in over it.
#include "RenderFixture.h"

#include <cmath>

namespace rendertest {
namespace {

TEST_F(RenderTest, CrossFadeBlendsTheOutgoingSceneIntoTheIncomingOne)
{
    eng::Scene* out = runNewScene();
    out->addChild(solidSprite(kRed, 64, 64, {32, 32}));
    EXPECT_TRUE(colourNear(pixel(render(), 32, 32), kRed));

    eng::Scene* in = eng::Scene::create();
    in->addChild(solidSprite(kBlue, 64, 64, {32, 32}));
    eng::TransitionCrossFade* fade = eng::TransitionCrossFade::create(1.f, in);
    ASSERT_NE(fade, nullptr);
    eng::Director::instance().replaceScene(fade);
    platform_->step(30);
    ASSERT_EQ(eng::Director::instance().getRunningScene(), fade);
    const float t = fade->getProgress();
    ASSERT_GT(t, 0.3f);
    ASSERT_LT(t, 0.7f);
    // Red at 1 - t over black, then blue at t over that.
    const Rgba expected{static_cast<std::uint8_t>(std::lround(255 * (1 - t) * (1 - t))), 0,
                        static_cast<std::uint8_t>(std::lround(255 * t)), 255};
    EXPECT_TRUE(colourNear(pixel(render(), 32, 32), expected, 3)) << "at progress " << t;

    platform_->step(60);
    EXPECT_EQ(eng::Director::instance().getRunningScene(), in);
    EXPECT_TRUE(colourNear(pixel(render(), 32, 32), kBlue)) << "only the incoming scene once the fade is over";
}

}  // namespace
}  // namespace rendertest
