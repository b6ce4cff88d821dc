// The drag samples' fixed ring against an unbounded list of every sample: at
// every move the speed test must find the same reference sample and newest
// sample, however many moves a frame carries and however long the drag.
#include "Entities/ZVNSpeedSamples.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The window is strict: a sample exactly kWindow older than the newest is not
// "more than" the window, and one a hair older is.
TEST(SpeedSamplesRing, ASampleExactlyOneWindowOlderIsNotTheReference)
{
    const float newest = 0.2f;
    ASSERT_EQ(newest - 0.1f, ZVNSpeedSamples::kWindow);  // 0.2f is twice 0.1f: the difference is exact
    ZVNSpeedSamples ring;
    ring.push(0.f, {0.f, 100.f});
    ring.push(0.1f, {0.f, 200.f});
    ring.push(newest, {0.f, 300.f});
    EXPECT_EQ(ring.reference()->getPositionY(), 100.f);

    ZVNSpeedSamples justOver;
    justOver.push(0.f, {0.f, 100.f});
    justOver.push(std::nextafter(0.1f, 0.f), {0.f, 200.f});
    justOver.push(newest, {0.f, 300.f});
    ASSERT_GT(newest - std::nextafter(0.1f, 0.f), ZVNSpeedSamples::kWindow);
    EXPECT_EQ(justOver.reference()->getPositionY(), 200.f);
}

// More samples than the ring holds inside one window (a display far above 600
// frames per second): the oldest go first, the newest kCapacity stay in order,
// and the reference is the oldest kept one until a later sample finds one
// outside the window.
TEST(SpeedSamplesRing, AFullRingDropsItsOldestAndKeepsTheRestInOrder)
{
    constexpr std::size_t kExtra = 10;
    constexpr std::size_t kPushed = ZVNSpeedSamples::kCapacity + kExtra;
    ZVNSpeedSamples ring;
    auto timeOf = [](std::size_t i) { return 5.f + 0.001f * static_cast<float>(i); };  // 1 ms apart
    for (std::size_t i = 0; i < kPushed; ++i) ring.push(timeOf(i), {0.f, static_cast<float>(i)});
    ASSERT_EQ(ring.count(), ZVNSpeedSamples::kCapacity);
    for (std::size_t k = 0; k < ring.count(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ring.at(k)->getPositionY(), static_cast<float>(k + kExtra));
        EXPECT_EQ(ring.at(k)->getTime(), timeOf(k + kExtra));
    }
    EXPECT_EQ(ring.last()->getPositionY(), static_cast<float>(kPushed - 1));
    EXPECT_EQ(ring.reference(), ring.at(0));

    // A sample at the same time as the newest replaces it: the count stays.
    ring.push(timeOf(kPushed - 1), {0.f, -1.f});
    EXPECT_EQ(ring.count(), ZVNSpeedSamples::kCapacity);
    EXPECT_EQ(ring.last()->getPositionY(), -1.f);
    EXPECT_EQ(ring.at(0)->getPositionY(), static_cast<float>(kExtra));

    // 0.2 s later the newest of the burst is the one more than a window older.
    ring.push(timeOf(kPushed - 1) + 0.2f, {0.f, 1000.f});
    EXPECT_EQ(ring.count(), ZVNSpeedSamples::kCapacity);
    EXPECT_EQ(ring.at(0)->getPositionY(), static_cast<float>(kExtra + 1));
    EXPECT_EQ(ring.reference()->getPositionY(), -1.f);
}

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
