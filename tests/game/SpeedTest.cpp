// The drag-speed test in a running game: the reference sample the layer
// measures from, the level's thresholds reaching the cat, the stirring cat's
// delay, and movements that carry no time span. The thresholds at equality
// are the rules' own (RulesTest).
#include "PlayTestHelpers.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SpeedTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        startGame();
        waitForPile();
        treat_ = parkItem(0, {kParkX, 300});
    }

    // Touches the parked treat at play time `t` (finger at y).
    void down(double t, float y)
    {
        play()->setTime(t);
        play_test::place(treat_, {kParkX, y});
        ASSERT_TRUE(grab(treat_));
    }
    // One finger movement at play time `t` (no frame runs).
    void move(double t, float y)
    {
        play()->setTime(t);
        platform().touchMove({kParkX, y});
    }
    // The speed the limit line reported, or -1 when there is none.
    double reportedSpeed()
    {
        const std::string prefix = "★スピードが上限を超えました：";
        for (const std::string& line : logLines())
            if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size());
        return -1;
    }

    ZVNB2Sprite* treat_ = nullptr;
};

}  // namespace

// Samples at 0, 0.25, 0.5 and 0.55: the reference is the one at 0.25.
TEST_F(SpeedTest, ReferenceIsTheNewestSampleMoreThanATenthOlder)
{
    down(0.0, 470);
    move(0.25, 400);
    move(0.5, 400);
    move(0.55, 40);
    // (400 - 40) / 0.3; the sample at 0.5 would give 7200 px/s, the oldest 781 px/s (no end).
    EXPECT_NEAR(reportedSpeed(), 1200.0, 0.1);
    EXPECT_FALSE(play()->getIsPlaying());
    EXPECT_TRUE(play()->getIsCaught());
}

// Without a sample more than 0.1 s older the oldest one is the reference.
TEST_F(SpeedTest, OldestSampleWhenNoneIsOldEnough)
{
    down(1.0, 300);
    move(1.0625, 300);
    move(1.09375, 180);  // 120 px over 0.09375 s from the oldest: 1280 px/s
    EXPECT_NEAR(reportedSpeed(), 1280.0, 0.1);
}

struct ThresholdCase {
    int level;
    float rise;  // px over 0.25 s
    CatState cat;
    bool ends;
};
void PrintTo(const ThresholdCase& c, std::ostream* out)
{
    *out << "level " << c.level << ", " << c.rise << " px in 0.25 s";
}

class SpeedThresholdTest : public SpeedTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Speeds over 0.25 s against a sleeping cat, at the level the layer is at.
TEST_P(SpeedThresholdTest, SleepingCat)
{
    const ThresholdCase& c = GetParam();
    if (c.level != 1) play()->updateLevel(static_cast<GameLevel>(c.level));
    down(2.0, 300);
    move(2.25, 300 - c.rise);
    EXPECT_EQ(cat()->getState(), c.cat);
    EXPECT_EQ(play()->getIsPlaying(), !c.ends);
    EXPECT_EQ(logContains("★スピードが上限を超えました："), c.ends);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedThresholdTest,
                         ::testing::Values(ThresholdCase{1, 100.f, kCatStateSleep, false},     // 400 px/s < 500
                                           ThresholdCase{4, 100.f, kCatStatePreAwake, false},  // 400 >= 300
                                           ThresholdCase{4, 174.f, kCatStatePreAwake, false},  // 696 < 700
                                           ThresholdCase{4, 175.f, kCatStateAwake, true},      // 700 = limit
                                           ThresholdCase{1, 250.f, kCatStateAwake, true},      // 1000 = limit
                                           ThresholdCase{1, -250.f, kCatStateAwake, true}),    // upwards too
                         [](const ::testing::TestParamInfo<ThresholdCase>& info) {
                             const int rise = static_cast<int>(info.param.rise);
                             return "Level" + std::to_string(info.param.level) + (rise < 0 ? "Up" : "Down") +
                                    std::to_string(rise < 0 ? -rise : rise) + "In250ms";
                         });

// Sideways movement never disturbs the cat.
TEST_F(SpeedTest, SidewaysDragDoesNotCount)
{
    down(2.0, 300);
    play()->setTime(2.25);
    platform().touchMove({kParkX + 200, 300});
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
    EXPECT_TRUE(play()->getIsPlaying());
}

// At level 1 a stirring cat wakes only 0.5 s after it began to stir, then sleeps 1 s later.
TEST_F(SpeedTest, StirringCatWakesOnlyAfterTheAwakeDelay)
{
    down(0.75, 300);
    move(1.0, 150);  // 600 px/s: stirs at 1.0
    ASSERT_EQ(cat()->getState(), kCatStatePreAwake);
    EXPECT_EQ(cat()->getLastPreAwakeTime(), 1.0f);
    move(1.25, 75);  // 300 px/s, 0.25 s after stirring
    EXPECT_EQ(cat()->getState(), kCatStatePreAwake);
    move(1.5, 0);  // 300 px/s, 0.5 s after stirring
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    EXPECT_EQ(cat()->getLastAwakeTime(), 1.5f);
    platform().touchUp({kParkX, 0});  // no treat held: the awake cat catches nothing
    advance(0.9);
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    advance(0.2);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
    EXPECT_TRUE(play()->getIsPlaying());
}

struct SameFrameCase {
    const char* name;
    std::vector<float> fingerYs;  // moves in the grab's frame, from y = 300
    CatState cat;
    bool ends;
    double reported;  // the limit line's speed, -1 for none
};
void PrintTo(const SameFrameCase& c, std::ostream* out) { *out << c.name; }

class SameFrameSpeedTest : public SpeedTest, public ::testing::WithParamInterface<SameFrameCase> {};

// Moves that share the grab's play time took at most one frame step (1/60 s):
// measured over one, they never read faster than they were.
TEST_P(SameFrameSpeedTest, MovesInTheGrabsFrameAreMeasuredOverOneFrameStep)
{
    const SameFrameCase& c = GetParam();
    down(3.0, 300);
    for (float y : c.fingerYs) move(3.0, y);
    EXPECT_EQ(cat()->getState(), c.cat);
    EXPECT_EQ(play()->getIsPlaying(), !c.ends);
    EXPECT_EQ(play()->getIsCaught(), c.ends);
    if (c.reported < 0)
        EXPECT_EQ(reportedSpeed(), -1);
    else
        EXPECT_NEAR(reportedSpeed(), c.reported, 0.5);
    if (!c.ends) {
        // The treat still follows the finger, and later moves are measured as ever.
        EXPECT_EQ(play()->getHoldItem(), treat_);
        move(3.25, c.fingerYs.back() - 50);
        EXPECT_TRUE(play()->getIsPlaying());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SameFrameSpeedTest,
    ::testing::Values(SameFrameCase{"ThreeSmallMovesAreSlow", {299, 298, 297}, kCatStateSleep, false, -1},  // 180
                      SameFrameCase{"TenPixelsStirTheCat", {290}, kCatStatePreAwake, false, -1},            // 600
                      SameFrameCase{"FiftyPixelsAreCaught", {250}, kCatStateAwake, true, 3000},
                      SameFrameCase{"SeveralMovesAddUp", {290, 280}, kCatStateAwake, true, 1200}),
    [](const ::testing::TestParamInfo<SameFrameCase>& info) { return std::string(info.param.name); });

// The flick through real frames: a grab, a 50 px move before the next frame,
// then a still finger. The cat catches the player at once.
TEST_F(SpeedTest, AFlickInTheGrabsFrameIsCaught)
{
    ASSERT_TRUE(grab(treat_));
    platform().touchMove(play_test::bodyPixels(treat_) - eng::Point(0, 50));
    step(10);
    EXPECT_TRUE(play()->getIsCaught());
    EXPECT_NEAR(reportedSpeed(), 3000.0, 0.5);
}

// A finger still on a treat when the game is paused (the back key): its
// moves while play time stands still are neither sampled nor measured.
TEST_F(SpeedTest, MovesWhilePausedAreNotMeasured)
{
    ASSERT_TRUE(grab(treat_));
    moveFinger(play_test::bodyPixels(treat_), play_test::bodyPixels(treat_) - eng::Point(0, 20), 1.f);
    const std::size_t samples = play()->getSpeedEntities().count();
    scene_->onPause();
    platform().touchMove({kParkX, 150});
    platform().touchMove({kParkX, 100});
    EXPECT_EQ(play()->getSpeedEntities().count(), samples);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
    EXPECT_TRUE(play()->getIsPlaying());
    EXPECT_FALSE(play()->getIsCaught());
}

TEST_F(SpeedTest, MovementsWhileNotPlayingAreIgnored)
{
    down(3.0, 300);
    play()->stopGame();
    move(3.25, 0);
    EXPECT_EQ(play()->getSpeedEntities().count(), 1u);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
}
