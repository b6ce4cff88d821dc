// The level table and level changes: parameters, the log line, the visitor timers.
#include "PlayTestHelpers.h"

namespace {

class LevelTableTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        startGame();
    }
    bool birdPending() { return play()->isScheduled(&ZVNGameMainLayer::onAppearBird); }
    bool flyPending() { return play()->isScheduled(&ZVNGameMainLayer::onAppearFly); }
};

// The values the game holds after rising to each level, starting from a fresh layer
// (fields a level leaves alone keep what an earlier level set, or 0).
struct Row {
    int level;
    ZVNLevelParams p;
};
const Row kRows[] = {
    {1, {1000, 500, 300, 2.0, 1.0, 0.5, 0.5, 0, 0, 0, 0}},
    {2, {900, 450, 250, 2.049999952316284, 1.0499999523162842, 0.47999998927116394, 0.47999998927116394, 20, 0, 1, 0}},
    {3, {800, 400, 200, 2.0999999046325684, 1.100000023841858, 0.46000000834465027, 0.46000000834465027, 15, 0, 1, 0}},
    {4, {700, 300, 150, 2.1500000953674316, 1.149999976158142, 0.4399999976158142, 0.4399999976158142, 10, 0, 1, 0}},
    {5, {600, 200, 100, 2.200000047683716, 1.2000000476837158, 0.41999998688697815, 0.41999998688697815, 7, 0, 1, 0}},
    {6, {500, 100, 50, 2.25, 1.25, 0.4000000059604645, 0.4000000059604645, 20, 10, 8, 1}},
    {7, {400, 70, 40, 2.299999952316284, 1.2999999523162842, 0.3799999952316284, 0.3799999952316284, 15, 8, 8, 1}},
    {8, {300, 50, 30, 2.3499999046325684, 1.350000023841858, 0.36000001430511475, 0.36000001430511475, 10, 7, 8, 1}},
    {9, {200, 30, 20, 2.4000000953674316, 1.399999976158142, 0.33000001311302185, 0.33000001311302185, 8, 5, 7, 1}},
    {10, {100, 10, 5, 2.5, 1.5, 0.30000001192092896, 0.30000001192092896, 6, 4, 5, 1}},
    {11, {50, 10, 5, 2.5, 1.5, 0.20000000298023224, 0.20000000298023224, 6, 4, 5, 1}},
};

void expectParams(const ZVNLevelParams& got, const ZVNLevelParams& want)
{
    // Exact: the widened single-precision constants must be the very same doubles.
    EXPECT_EQ(got.speedLimit, want.speedLimit);
    EXPECT_EQ(got.preAwakeSpeed, want.preAwakeSpeed);
    EXPECT_EQ(got.awakeSpeed, want.awakeSpeed);
    EXPECT_EQ(got.preAwakeDuration, want.preAwakeDuration);
    EXPECT_EQ(got.awakeDuration, want.awakeDuration);
    EXPECT_EQ(got.awakeDelay, want.awakeDelay);
    EXPECT_EQ(got.catchDelay, want.catchDelay);
    EXPECT_EQ(got.birdInterval, want.birdInterval);
    EXPECT_EQ(got.flyInterval, want.flyInterval);
    EXPECT_EQ(got.birdFirstDelay, want.birdFirstDelay);
    EXPECT_EQ(got.flyFirstDelay, want.flyFirstDelay);
}

}  // namespace

TEST_F(LevelTableTest, EveryLevelSetsItsRowExactly)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.level);
        play()->updateLevel(static_cast<GameLevel>(row.level));
        EXPECT_EQ(play()->getLevel(), row.level);
        expectParams(play()->getLevelParams(), row.p);
        EXPECT_EQ(logCount("◆レベルが更新されました：" + std::to_string(row.level)), 1u);
    }
}

// Level numbers outside 2..11 take the first row.
TEST_F(LevelTableTest, OtherLevelNumbersTakeTheFirstRow)
{
    for (int level : {0, 1, 12, -3}) {
        SCOPED_TRACE(level);
        const ZVNLevelParams row = ZVNGameMainLayer::levelTableRow(level);
        EXPECT_EQ(row.speedLimit, 1000.0);
        EXPECT_EQ(row.catchDelay, 0.5);
    }
}

TEST_F(LevelTableTest, SameLevelAgainLogsAndReschedulesNothing)
{
    play()->updateLevel(kGameLevel3);
    advance(0.5);
    play()->updateLevel(kGameLevel3);
    EXPECT_EQ(logCount("◆レベルが更新されました：3"), 1u);
    // Level 3 sets no first delay, and straight from level 1 none was left: no bird is due.
    EXPECT_FALSE(birdPending());
}

TEST_F(LevelTableTest, VisitorTimersFollowTheLevelChanges)
{
    EXPECT_EQ(play()->getLevel(), 1);
    EXPECT_FALSE(birdPending());
    EXPECT_FALSE(flyPending());

    play()->updateLevel(kGameLevel2);
    EXPECT_TRUE(birdPending());
    EXPECT_FALSE(flyPending());
    advance(0.6);
    // Level 3 sets no first delay of its own, yet moves the pending bird to 1 s after the change.
    play()->updateLevel(kGameLevel3);
    advance(0.9);
    EXPECT_FALSE(play()->getIsBirdAppearing());
    advance(0.2);
    EXPECT_TRUE(play()->getIsBirdAppearing());
    EXPECT_EQ(play()->getBirdIndex(), 0);
}

TEST_F(LevelTableTest, SameLevelAgainKeepsThePendingBirdsDeadline)
{
    play()->updateLevel(kGameLevel2);
    advance(0.6);
    play()->updateLevel(kGameLevel2);
    advance(0.5);
    EXPECT_TRUE(play()->getIsBirdAppearing());
}

TEST_F(LevelTableTest, FlyFirstComesOneSecondAfterTheChangeToLevelSix)
{
    for (int level = 2; level <= 6; ++level) play()->updateLevel(static_cast<GameLevel>(level));
    EXPECT_TRUE(flyPending());
    advance(0.9);
    EXPECT_FALSE(play()->getIsFlyAppearing());
    advance(0.2);
    EXPECT_TRUE(play()->getIsFlyAppearing());
    // The bird follows 8 s after the change.
    EXPECT_FALSE(play()->getIsBirdAppearing());
    advance(7.0);
    EXPECT_TRUE(play()->getIsBirdAppearing());
}
