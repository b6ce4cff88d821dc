// Whole games played through injected touches: treats dragged out of the pile,
// the score and level rising to the top, the pile refilled, and the endings
// booked by the game scene.
#include "PlayTestHelpers.h"

#include "Entities/ZVNScoreInfoEntity.h"

using play_test::bodyPixels;

namespace {

class PlayGamesTest : public PlayFixture {
protected:
    ZVNScoreInfoEntity* record() { return ZVNGameManager::sharedInstance()->getActiveScoreEt(); }

    // Drags the treat from where the physics left it straight down to the capture line, gently.
    void dragOut(ZVNB2Sprite* treat)
    {
        const eng::Point from = bodyPixels(treat);
        platform().touchDown(from);
        ASSERT_EQ(play()->getHoldItem(), treat);
        step();
        moveFinger(from, {from.x, static_cast<float>(play()->getCaptureLineY())}, 2.f);
        step();
        platform().touchUp({from.x, 40});
    }
};

}  // namespace

// Treats taken from the pile where the physics put them; a slow drag leaves the cat asleep.
TEST_F(PlayGamesTest, SlowDragsOutOfThePileScore)
{
    startGame();
    waitForPile();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        waitForPile();
        // The treat on top of the pile: the one with the highest body.
        ZVNB2Sprite* top = item(0);
        for (const auto& t : play()->getItems())
            if (bodyPixels(t.get()).y > bodyPixels(top).y) top = t.get();
        eng::RefPtr<ZVNB2Sprite> taken(top);
        dragOut(top);
        EXPECT_FALSE(play()->getItems().contains(taken.get()));
        EXPECT_EQ(play()->getScore(), static_cast<double>(n));
        EXPECT_EQ(cat()->getState(), kCatStateSleep);
        EXPECT_TRUE(play()->getIsPlaying());
    }
    EXPECT_EQ(logCount("★ステータス：preawake"), 0u);
}

// Every tenth capture raises the level, up to level 11 at the 100th; the pile is refilled
// whenever six or fewer treats remain.
TEST_F(PlayGamesTest, HundredCapturesReachTheTopLevel)
{
    startGame();
    waitForPile();
    for (int n = 1; n <= 101; ++n) {
        SCOPED_TRACE(n);
        if (play()->getItems().count() == 0) stepUntil([&] { return play()->getItems().count() > 0; }, 2.5);
        ASSERT_TRUE(play()->getIsPlaying());
        ASSERT_GT(play()->getItems().count(), 0u);
        captureOne();
        ASSERT_EQ(play()->getCapturedCount(), n);
        EXPECT_EQ(play()->getScore(), static_cast<double>(n));
        const int level = n >= 100 ? 11 : n / 10 + 1;
        EXPECT_EQ(play()->getLevel(), level);
        if (play()->getItems().count() <= 6) {
            EXPECT_TRUE(play()->getIsAddingItems());
        }
        // Let the pile refill now and then, as a player would wait for it.
        if (n % 3 == 0) waitForPile();
    }
    EXPECT_EQ(logCount("◆レベルが更新されました：2"), 1u);
    EXPECT_EQ(logCount("◆レベルが更新されました：11"), 1u);
    EXPECT_EQ(play()->getLevelParams().speedLimit, 50.0);
    EXPECT_EQ(effects("game_get"), 101u);
}

// An endless game: two captures, then a fast drag; the scene books a score of 2 once.
TEST_F(PlayGamesTest, EndlessGameEndsByAFastDragAndIsBookedOnce)
{
    startGame();
    waitForPile();
    captureOne();
    advance(0.2);
    captureOne();
    ZVNB2Sprite* treat = parkItem(0);
    platform().touchDown(bodyPixels(treat));
    step();
    platform().touchMove({kParkX, kParkY - 40});
    EXPECT_TRUE(logContains("★スピードが上限を超えました："));
    advance(0.7);
    EXPECT_EQ(scene_->getState(), kGameStateOver);
    advance(3.0);
    EXPECT_EQ(record()->getPlayCount(), 1);
    EXPECT_EQ(record()->getLastScore(), 2.0);
    EXPECT_EQ(logCount("ZVNGameMainLayer::stopGame()"), 1u);
}

// A short game: three captures, then the time runs out at 60 s.
TEST_F(PlayGamesTest, ShortGameEndsAtSixtySeconds)
{
    startGame(kGameModeShort);
    waitForPile();
    for (int i = 0; i < 3; ++i) captureOne();
    const double waited = stepUntil([&] { return !play()->getIsPlaying(); }, 61.0);
    EXPECT_LT(waited, 61.0);
    EXPECT_GE(play()->getTime(), 60.0);
    EXPECT_EQ(scene_->getState(), kGameStateOver);
    EXPECT_FALSE(play()->getIsCaught());
    advance(3.0);
    EXPECT_EQ(record()->getPlayCount(), 1);
    EXPECT_EQ(record()->getLastScore(), 3.0);
}

// A crow at level 2 wakes the cat while the player holds a treat: caught after the catch delay.
TEST_F(PlayGamesTest, HoldingThroughAVisitorsNoiseGetsCaught)
{
    startGame();
    waitForPile();
    for (int i = 0; i < 10; ++i) {
        captureOne();
        if (play()->getItems().count() <= 6) waitForPile();
    }
    ASSERT_EQ(play()->getLevel(), 2);
    // The first bird comes 1 s after the level change; hold a treat until the cat wakes.
    ASSERT_TRUE(grab(parkItem(0)));
    stepUntil([&] { return cat()->getState() == kCatStateAwake; }, 10.0);
    ASSERT_EQ(cat()->getState(), kCatStateAwake);
    EXPECT_TRUE(play()->getIsPlaying());
    stepUntil([&] { return !play()->getIsPlaying(); }, 1.0);
    EXPECT_TRUE(play()->getIsCaught());
    const double awakeFor = play()->getTime() - cat()->getLastAwakeTime();
    EXPECT_GE(awakeFor, play()->getLevelParams().catchDelay);
    EXPECT_LT(awakeFor, play()->getLevelParams().catchDelay + 2 * platform().dt());
    advance(1.0);
    EXPECT_EQ(record()->getPlayCount(), 1);
    EXPECT_EQ(record()->getLastScore(), 10.0);
}
