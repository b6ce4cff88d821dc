// The level table and level changes: parameters, the log line, the visitor timers.
#include "LevelParamsMatch.h"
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

}  // namespace

// Each change holds the parameters the level rules give (every field) and logs the level once.
TEST_F(LevelTableTest, EveryLevelChangeHoldsTheRulesParameters)
{
    ZVNLevelParams held{};
    for (int level = 1; level <= 11; ++level) {
        SCOPED_TRACE(level);
        held = rules::paramsForLevel(held, level);
        if (level > 1) play()->updateLevel(static_cast<GameLevel>(level));
        EXPECT_EQ(play()->getLevel(), level);
        expectParams(play()->getLevelParams(), held);
        EXPECT_EQ(logCount("◆レベルが更新されました：" + std::to_string(level)), 1u);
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
