// The game manager's core: records per mode, sums, host views, transitions,
// label scale and the drawing loop's stop/start pair.
#include <gtest/gtest.h>

#include "Entities/ZVNCommonInfoEntity.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "GameFixture.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"

// Calls the manager directly on a freshly launched application and checks the results through its
// getters, the host requests, the log and the director. Each test fetches the manager through
// manager(), so what it sets on a record, the mode or the drawing loop is seen again by its later
// calls. The expected sums and the default mode rely on starting with empty records and endless
// mode. No game scene is made here: scores are booked on the records by hand.
class GameManagerTest : public GameFixture {
protected:
    ZVNGameManager* manager() { return ZVNMainManager::getGameManager(); }
};

TEST_F(GameManagerTest, MainManagerHandsOutTheSingleton)
{
    EXPECT_EQ(ZVNMainManager::getGameManager(), ZVNGameManager::sharedInstance());
    EXPECT_NE(ZVNMainManager::getSoundManager(), nullptr);
    EXPECT_EQ(ZVNMainManager::getSoundManager(), ZVNMainManager::getSoundManager());
    ASSERT_NE(ZVNMainManager::getSnsManager(), nullptr);
    EXPECT_EQ(ZVNMainManager::getSnsManager(), ZVNMainManager::getSnsManager());
}

TEST_F(GameManagerTest, RecordsAreConfiguredPerMode)
{
    // The two pointers must differ, or a short game would be booked into the endless record. The
    // prefixes must differ too, as they keep the stored values apart.
    ZVNScoreInfoEntity* endless = manager()->getScoreEt(kGameModeEndless);
    ZVNScoreInfoEntity* shortRecord = manager()->getScoreEt(kGameModeShort);
    ASSERT_NE(endless, nullptr);
    ASSERT_NE(shortRecord, nullptr);
    EXPECT_NE(endless, shortRecord);
    EXPECT_EQ(endless->getPrefix(), "normal_");
    EXPECT_EQ(shortRecord->getPrefix(), "1min_");
    for (ZVNScoreInfoEntity* record : {endless, shortRecord}) {
        EXPECT_EQ(record->getUnit(), "item");
        EXPECT_EQ(record->getDecimals(), 0);
        EXPECT_EQ(record->getOrder(), DESC);
    }
    EXPECT_EQ(manager()->getCommonEt()->getPrefix(), "");
}

TEST_F(GameManagerTest, ModeSelectsTheActiveRecordAndOtherModesHaveNone)
{
    EXPECT_EQ(manager()->getMode(), kGameModeEndless);
    EXPECT_EQ(manager()->getActiveScoreEt(), manager()->getScoreEt(kGameModeEndless));
    manager()->setMode(kGameModeShort);
    EXPECT_EQ(manager()->getActiveScoreEt(), manager()->getScoreEt(kGameModeShort));
    // Only the two real modes own a record. The neighbours on both sides of the range give null,
    // so a caller has to check before using the result.
    for (int mode : {0, 3, -1}) EXPECT_EQ(manager()->getScoreEt(mode), nullptr) << mode;
    // The cast puts a value without a record into the mode, and setMode takes it. The active
    // record is then null rather than falling back to the endless one.
    manager()->setMode(static_cast<GameMode>(3));
    EXPECT_EQ(manager()->getActiveScoreEt(), nullptr);
}

TEST_F(GameManagerTest, TotalsAddBothModes)
{
    // A booked score adds to the total and counts as one play: 12 + 7 gives 19 from two plays.
    manager()->getScoreEt(kGameModeEndless)->updateScore(12);
    manager()->getScoreEt(kGameModeShort)->updateScore(7);
    EXPECT_DOUBLE_EQ(manager()->getTotalScore(), 19);
    EXPECT_EQ(manager()->getPlayCount(), 2);
    // A game that ends with 0 points still counts: the total stays 19 while the plays go from 2 to
    // 3.
    manager()->getScoreEt(kGameModeShort)->updateScore(0);
    EXPECT_DOUBLE_EQ(manager()->getTotalScore(), 19);
    EXPECT_EQ(manager()->getPlayCount(), 3);
}

TEST_F(GameManagerTest, PlayCountSumStopsAtTheIntRange)
{
    // The true sum, 2147483652, does not fit in an int, so the result must stop at the largest int
    // instead of wrapping to a negative number.
    manager()->getScoreEt(kGameModeEndless)->setPlayCount(2147483647);
    manager()->getScoreEt(kGameModeShort)->setPlayCount(5);
    EXPECT_EQ(manager()->getPlayCount(), 2147483647);
    // The same at the lower end, where one less than the smallest int stays there. The value is
    // written as a subtraction because 2147483648 itself does not fit in an int.
    manager()->getScoreEt(kGameModeEndless)->setPlayCount(-2147483647 - 1);
    manager()->getScoreEt(kGameModeShort)->setPlayCount(-1);
    EXPECT_EQ(manager()->getPlayCount(), -2147483647 - 1);
}

TEST_F(GameManagerTest, OverScoreNeverAsksForASave)
{
    // A score is booked first, so the false result is not merely that of an empty record.
    manager()->getActiveScoreEt()->updateScore(50);
    EXPECT_FALSE(manager()->updateOverScore());
}

TEST_F(GameManagerTest, HostViewsGoToTheHost)
{
    // The launch may already have left requests from the title scene, and the comparison below is
    // with the whole list.
    clearHostRequests();
    manager()->showRankView();
    manager()->showReviewView();
    const std::vector<std::string> expected = {"showRankView", "showReviewView"};
    EXPECT_EQ(hostRequests(), expected);
}

TEST_F(GameManagerTest, TransitionIsAFifthOfASecondCrossFade)
{
    eng::Scene* target = eng::Scene::create();
    auto* fade = dynamic_cast<eng::TransitionCrossFade*>(manager()->getTransition(target));
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
    EXPECT_EQ(fade->getInScene(), target);
}

TEST_F(GameManagerTest, ScaleIsHalfTheContentScale)
{
    EXPECT_FLOAT_EQ(manager()->getScale(), 0.5f);
    // The second value shows that the scale follows the director's current factor: 2.0 halved is
    // 1.0.
    eng::Director::instance().setContentScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(manager()->getScale(), 1.0f);
}

TEST_F(GameManagerTest, OnlyTheControlThatStoppedTheLoopRestartsIt)
{
    eng::Director& director = eng::Director::instance();
    ASSERT_TRUE(director.isAnimating());

    manager()->stopAnimation(kControlTypeHome);
    EXPECT_FALSE(director.isAnimating());
    // The number in brackets is the control that stopped the loop. The later checks leave it out,
    // so they count the calls of all controls.
    EXPECT_EQ(logCount("stopAnimation(1)"), 1u);

    manager()->stopAnimation(kControlTypeHome);  // already stopped: nothing
    EXPECT_EQ(logCount("stopAnimation("), 1u);

    // A refused start must leave no trace: the loop stays stopped and no log line is written.
    manager()->startAnimation(kControlTypeNone);  // not the one that stopped it
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(logCount("startAnimation("), 0u);

    manager()->startAnimation(kControlTypeHome);
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(logCount("startAnimation(1)"), 1u);
    EXPECT_EQ(manager()->getStoppedControl(), kControlTypeNone);
    EXPECT_TRUE(manager()->getIsAnimating());

    // The stopper is back to none, so the same control no longer matches and the log still holds
    // one start.
    manager()->startAnimation(kControlTypeHome);  // the stopper was cleared
    EXPECT_EQ(logCount("startAnimation("), 1u);
}

TEST_F(GameManagerTest, StoppedLoopRunsNoFrames)
{
    const std::uint64_t before = eng::Director::instance().frameCount();
    manager()->stopAnimation(kControlTypeHome);
    step(5);
    EXPECT_EQ(eng::Director::instance().frameCount(), before);
    // Exactly five more frames are expected after the restart, so the five steps made while
    // stopped are not caught up later.
    manager()->startAnimation(kControlTypeHome);
    step(5);
    EXPECT_EQ(eng::Director::instance().frameCount(), before + 5);
}
