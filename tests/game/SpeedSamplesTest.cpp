// The drag samples' fixed ring against an unbounded list of every sample: at
// every move the speed test must find the same reference sample and newest
// sample, however many moves a frame carries and however long the drag.
#include "Entities/ZVNSpeedSamples.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Sample {
    float time;
    eng::Point position;
};

// The speed test's choice on the full list: the newest sample more than the
// window older than the last one, else the first.
const Sample& unboundedReference(const std::vector<Sample>& all)
{
    for (std::size_t k = all.size(); k > 0; --k)
        if (all.back().time - all[k - 1].time > ZVNSpeedSamples::kWindow) return all[k - 1];
    return all.front();
}

struct DragCase {
    const char* name;
    double frameRate;
    int frames;
    int movesPerFrame;
    int movesAtGrab;  // extra moves in the grab's own frame
};

std::ostream& operator<<(std::ostream& out, const DragCase& c) { return out << c.name; }

class SpeedSamplesTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(SpeedSamplesTest, RingFindsWhatTheFullListFinds)
{
    const DragCase c = GetParam();
    ZVNSpeedSamples ring;
    std::vector<Sample> all;
    double playTime = 12.5;  // the game's clock: a double, read as float
    int move = 0;
    auto take = [&](float time) {
        // A position that differs at every move, so a wrong reference shows.
        const eng::Point position(static_cast<float>(move % 7), 400.f - 1.5f * static_cast<float>(move));
        ++move;
        ring.push(time, position);
        all.push_back({time, position});
        const Sample& expected = unboundedReference(all);
        ASSERT_NE(ring.reference(), nullptr);
        ASSERT_EQ(ring.reference()->getTime(), expected.time) << "move " << move;
        ASSERT_EQ(ring.reference()->getPositionY(), expected.position.y) << "move " << move;
        ASSERT_EQ(ring.last()->getPositionY(), position.y) << "move " << move;
        ASSERT_LE(ring.count(), ZVNSpeedSamples::kCapacity);
    };

    ring.clear();
    take(static_cast<float>(playTime));  // the grab
    for (int i = 0; i < c.movesAtGrab; ++i) take(static_cast<float>(playTime));
    for (int frame = 0; frame < c.frames; ++frame) {
        playTime += 1.0 / c.frameRate;
        for (int i = 0; i < c.movesPerFrame; ++i) take(static_cast<float>(playTime));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SpeedSamplesTest,
    ::testing::Values(DragCase{"OneMovePerFrame", 60, 600, 1, 0}, DragCase{"SeveralMovesPerFrame", 60, 300, 5, 0},
                      DragCase{"MovesInTheGrabsFrame", 60, 120, 1, 4}, DragCase{"FastDisplay", 240, 600, 2, 1},
                      DragCase{"FiveHundredFramesPerSecond", 500, 1000, 1, 0}, DragCase{"ShortDrag", 60, 3, 1, 0}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// A new touch starts from its own grab: nothing of the last drag is read.
TEST(SpeedSamplesRing, ClearForgetsTheLastDrag)
{
    ZVNSpeedSamples ring;
    for (int i = 0; i < 100; ++i) ring.push(static_cast<float>(i) / 60.f, {0.f, static_cast<float>(i)});
    ring.clear();
    EXPECT_TRUE(ring.empty());
    EXPECT_EQ(ring.reference(), nullptr);
    ring.push(5.f, {0.f, 300.f});
    EXPECT_EQ(ring.count(), 1u);
    EXPECT_EQ(ring.reference()->getPositionY(), 300.f);
}

}  // namespace
