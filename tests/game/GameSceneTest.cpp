// The game scene's flow through its public operations: lead-in, play, pause,
// game over with its record, and leaving with one transition per request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Config/GameConfig.h"
#include "Entities/ZVNCommonInfoEntity.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "GameFixture.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Scenes/ZVNGameBgLayer.h"
#include "Scenes/ZVNGameInfoLayer.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGamePauseLayer.h"
#include "Scenes/ZVNGameResultLayer.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNTopScene.h"

// Drives one game scene through the calls its buttons and labels make, and after each checks the
// state, the visible overlays, the music, the host requests and the records. SetUp replaces the
// title with a new shared scene and empties the recordings, so the tests can compare exact counts
// and lists. Play begins only when the lead-in reaches onStart, so tests about a running game call
// playUntilStarted() first. The scene's state and the play layer's own playing flag are separate,
// and several tests check that they differ.
class GameSceneTest : public GameFixture {
protected:
    // 0.2 s to the ready label, then the HUD's ready label before it calls onStart.
    static constexpr double kLeadInSeconds = 1.5;

    void SetUp() override
    {
        // The base set-up comes first, as it creates the platform and launches the application the
        // scene runs on.
        GameFixture::SetUp();
        scene_ = ZVNGameScene::createSharedInstance();
        eng::Director::instance().replaceScene(scene_.get());
        // One frame brings the new scene in. It already counts towards the lead-in, which the
        // frame-exact test below has to allow for.
        step();
        ASSERT_EQ(runningScene(), scene_.get());
        // Drops what the launch, the title and the scene change recorded, so that counts in the
        // tests start from zero.
        platform().recordedAudio().clearCalls();
        clearHostRequests();
        platform().clearLog();
    }
    void TearDown() override
    {
        // This reference must go before the base class takes the platform and the application
        // down, or the scene would outlive both.
        scene_.reset();
        GameFixture::TearDown();
    }

    ZVNGameManager* manager() { return ZVNMainManager::getGameManager(); }
    void playUntilStarted()
    {
        // 1.6 s is 96 frames of 1/60 s, a few more than the 90 the lead-in needs.
        advance(kLeadInSeconds + 0.1);
        ASSERT_EQ(scene_->getState(), kGameStatePlaying);
    }
    bool musicPlaying() { return platform().recordedAudio().isBackgroundMusicPlaying(); }
    // Which of HUD, pause overlay and result screen are visible, e.g. "H--".
    std::string overlays()
    {
        // The letters keep a fixed order, so one string comparison checks which overlay is shown
        // and that the other two are hidden.
        std::string shown;
        shown += scene_->getInfoLayer()->isVisible() ? 'H' : '-';
        shown += scene_->getPauseLayer()->isVisible() ? 'P' : '-';
        shown += scene_->getResultLayer()->isVisible() ? 'R' : '-';
        return shown;
    }
    // Runs frames while any cross-fade runs; returns how many transitions were seen.
    int transitionsUntilSettled()
    {
        // A transition counts when its pointer differs from the one seen a frame before, so a fade
        // lasting many frames counts once. All 120 frames run, even after the fade has ended: 2 s
        // are ten times the 0.2 s fade and also long enough for a new game's lead-in.
        int seen = 0;
        eng::Scene* last = nullptr;
        for (int i = 0; i < 120; ++i) {
            auto* fade = dynamic_cast<eng::TransitionCrossFade*>(runningScene());
            if (fade && fade != last) ++seen;
            last = fade;
            step();
        }
        return seen;
    }

    // Keeps the scene alive after the director has moved on or the shared instance was replaced,
    // so a test can still call and query it.
    eng::RefPtr<ZVNGameScene> scene_;
};

TEST_F(GameSceneTest, FiveLayersWithTheirTagsAndZOrders)
{
    struct Expected {
        eng::Node* layer;
        int tag;
    };
    // Tag and z-order are the same number for these layers, so one column serves both checks.
    const Expected layers[] = {
        {scene_->getMainLayer(), 1},   {scene_->getInfoLayer(), 2}, {scene_->getPauseLayer(), 4},
        {scene_->getResultLayer(), 5}, {scene_->getBgLayer(), 0},
    };
    for (const Expected& e : layers) {
        ASSERT_NE(e.layer, nullptr) << "tag " << e.tag;
        EXPECT_EQ(e.layer->getParent(), scene_.get());
        EXPECT_EQ(e.layer->getTag(), e.tag);
        EXPECT_EQ(e.layer->getZOrder(), e.tag);
        EXPECT_EQ(scene_->getChildByTag(e.tag), e.layer);
    }
    // Tag 3 is a gap in the numbering. Together with the count of five this rules out a further
    // layer.
    EXPECT_EQ(scene_->getChildByTag(3), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 5u);
    EXPECT_NE(dynamic_cast<ZVNGameBgLayer*>(scene_->getChildren().front().get()), nullptr) << "background draws first";
}

TEST_F(GameSceneTest, ReadyAfterSetUpWithTheHudShown)
{
    EXPECT_EQ(scene_->getState(), kGameStateReady);
    EXPECT_FALSE(scene_->getIsGameStarted());
    EXPECT_FALSE(scene_->getIsLeaving());
    EXPECT_EQ(overlays(), "H--");
    EXPECT_EQ(ZVNGameScene::sharedInstance(), scene_.get());
    EXPECT_FALSE(scene_->getMainLayer()->getIsPlaying());
}

TEST_F(GameSceneTest, UpdateLayerShowsTheOverlayOfEachState)
{
    // The last case is a number that none of the four states above it uses; it falls back to the
    // HUD.
    const std::pair<GameState, const char*> cases[] = {
        {kGameStatePaused, "-P-"},          {kGameStateOver, "--R"},
        {kGameStateReady, "H--"},           {kGameStatePlaying, "H--"},
        {static_cast<GameState>(7), "H--"},
    };
    for (const auto& c : cases) {
        // The cases share one scene, so each call must also hide what the one before it showed:
        // ready after game over has to turn "--R" back into "H--".
        scene_->updateLayer(c.first);
        EXPECT_EQ(overlays(), c.second) << c.first;
        EXPECT_EQ(scene_->getState(), kGameStateReady) << "updateLayer leaves the state alone";
        EXPECT_TRUE(scene_->getMainLayer()->isVisible());
        EXPECT_TRUE(scene_->getBgLayer()->isVisible());
    }
}

TEST_F(GameSceneTest, LeadInStartsPlayAndMusic)
{
    // 0.1 s is still before the 0.2 s timer of the ready label has fired.
    advance(0.1);
    EXPECT_EQ(scene_->getState(), kGameStateReady);
    advance(kLeadInSeconds);
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
    EXPECT_TRUE(scene_->getIsGameStarted());
    EXPECT_TRUE(scene_->getMainLayer()->getIsPlaying());
    EXPECT_TRUE(musicPlaying());
    // The count of one covers the loop flag as well, since it is part of the recorded call.
    EXPECT_EQ(audioCount("playBackgroundMusic game_bgm.mp3 loop"), 1u);
}

// The ready label waits 0.2 s and runs 1.3 s from that timer: play starts on
// the 90th frame of 1/60 s after the scene arrived (set-up ran one).
TEST_F(GameSceneTest, LeadInLastsNinetyFrames)
{
    // 0.2 s + 1.3 s are 90 frames. With the one from set-up these 88 make 89, so the scene must
    // still be waiting, and the single step below is the ninetieth.
    step(88);
    EXPECT_EQ(scene_->getState(), kGameStateReady);
    EXPECT_FALSE(scene_->getMainLayer()->getIsPlaying());
    step();
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
    EXPECT_TRUE(scene_->getMainLayer()->getIsPlaying());
}

TEST_F(GameSceneTest, SecondStartKeepsTheMusicGoing)
{
    playUntilStarted();
    // The first start recorded its own music call; without this the zero below could not show what
    // the second start did.
    platform().recordedAudio().clearCalls();
    scene_->onStart();
    EXPECT_EQ(audioCount("playBackgroundMusic game_bgm.mp3 loop"), 0u);
    // No stop either: a stop followed by a new start would also leave music playing, but from the
    // beginning.
    EXPECT_EQ(audioCount("stopBackgroundMusic"), 0u);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(GameSceneTest, StartWithSoundOffPlaysNoMusic)
{
    // Has to be set before the lead-in ends, because the music is started with play. Play itself
    // must still begin, which playUntilStarted() asserts.
    manager()->getCommonEt()->setIsSound(false);
    playUntilStarted();
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(audioCount("playBackgroundMusic game_bgm.mp3 loop"), 0u);
}

TEST_F(GameSceneTest, PauseAndResumeDuringPlay)
{
    playUntilStarted();
    scene_->onPause();
    EXPECT_EQ(scene_->getState(), kGameStatePaused);
    EXPECT_EQ(overlays(), "-P-");
    EXPECT_FALSE(musicPlaying());
    // Besides the state, the scene node itself is paused; that is what holds its timers.
    EXPECT_TRUE(scene_->isPaused());

    scene_->onResume();
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
    EXPECT_EQ(overlays(), "H--");
    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(scene_->isPaused());
    EXPECT_TRUE(scene_->getMainLayer()->getIsPlaying());
}

TEST_F(GameSceneTest, PauseDuringLeadInHoldsItAndResumePlaysAtOnce)
{
    // Seven frames have run, counting the one from set-up, so the ready label's 0.2 s timer is
    // still pending when the pause comes.
    advance(0.1);
    scene_->onPause();
    advance(3.0);  // the pending ready label is held with the scene's timers
    EXPECT_EQ(scene_->getState(), kGameStatePaused);
    EXPECT_FALSE(scene_->getIsGameStarted());

    // Resuming sets the state to playing although onStart has not run yet. Until the rest of the
    // lead-in is over, the state alone does not tell whether the game has started.
    scene_->onResume();
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
    EXPECT_FALSE(scene_->getMainLayer()->getIsPlaying()) << "the play layer starts only at onStart";
    EXPECT_FALSE(scene_->getIsGameStarted());
    // The lead-in goes on where it was held: 83 of its 90 frames remain, and 1.5 s covers them.
    advance(kLeadInSeconds);
    EXPECT_TRUE(scene_->getIsGameStarted());
    EXPECT_TRUE(scene_->getMainLayer()->getIsPlaying());
}

TEST_F(GameSceneTest, BackgroundDuringPlayHoldsTheGameWithoutPausingIt)
{
    playUntilStarted();
    // Taken before the trip to the background, to show that play time stands still there and moves
    // on afterwards.
    const double playTime = scene_->getMainLayer()->getTime();
    platform().enterBackground();
    EXPECT_FALSE(musicPlaying());
    advance(2.0);
    EXPECT_EQ(scene_->getState(), kGameStatePlaying) << "the scene is not paused by the background";
    EXPECT_EQ(overlays(), "H--");
    EXPECT_FALSE(scene_->isPaused());
    EXPECT_EQ(scene_->getMainLayer()->getTime(), playTime) << "no frame runs in the background";

    // The game was never paused, so the music comes back by itself, unlike in the next test.
    platform().enterForeground();
    EXPECT_TRUE(musicPlaying());
    advance(0.5);
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
    EXPECT_GT(scene_->getMainLayer()->getTime(), playTime);
}

TEST_F(GameSceneTest, PausedGameStaysSilentAfterABackgroundTrip)
{
    playUntilStarted();
    scene_->onPause();
    // In a running game this round trip would bring the music back, so the pause state has to be
    // respected on the way to the foreground.
    platform().enterBackground();
    platform().enterForeground();
    EXPECT_EQ(scene_->getState(), kGameStatePaused);
    EXPECT_EQ(overlays(), "-P-");
    EXPECT_FALSE(musicPlaying()) << "only the resume button brings the music back";
    scene_->onResume();
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
}

TEST_F(GameSceneTest, GameOverBooksSavesSubmitsThenShowsTheResult)
{
    playUntilStarted();
    // The score is set by hand, so the booked, stored and submitted values are known without
    // playing.
    scene_->getMainLayer()->setScore(12);
    scene_->onGameover();

    // No frame has run since onGameover, so everything checked from here to the submitted list
    // happens within that one call.
    EXPECT_EQ(scene_->getState(), kGameStateOver);
    EXPECT_FALSE(scene_->getIsGameStarted());
    EXPECT_FALSE(scene_->getMainLayer()->getIsPlaying());
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(overlays(), "H--") << "the HUD stays while its game-over label runs";

    ZVNScoreInfoEntity* record = manager()->getScoreEt(kGameModeEndless);
    EXPECT_EQ(record->getPlayCount(), 1);
    EXPECT_EQ(record->getLastScore(), 12);
    EXPECT_EQ(record->getHighScore(), 12);
    EXPECT_EQ(logCount("データが保存されました。"), 1u);
    // The record is looked up in the saved text under its prefix "normal_", with numbers written
    // to six decimals. This shows that the booking came before the save.
    EXPECT_NE(stored("app_data").find(R"("normal_":{"highScore":12.000000,"playCount":1.000000,)"), std::string::npos);
    // This is the first game, so the total equals its score and both boards receive 12. The whole
    // list is compared, which also fixes the order and shows that the icon has not been asked for
    // yet.
    const std::vector<std::string> submitted = {
        std::string("submitRankData ") + GameConfig::kLeaderboardScore + " 12",
        std::string("submitRankData ") + GameConfig::kLeaderboardTotalScore + " 12",
    };
    EXPECT_EQ(hostRequests(), submitted);

    // The HUD's game-over label ends in onGameoverEnded.
    for (int i = 0; i < 600 && !scene_->getResultLayer()->isVisible(); ++i) step();
    // The wait above is capped at 600 frames, or 10 s, so a label that never hands over fails here
    // instead of hanging the test.
    EXPECT_EQ(overlays(), "--R");
    EXPECT_EQ(hostCount("showIcon"), 1u);
    EXPECT_EQ(hostRequests().back(), "showIcon");
}

// Pausing while the game-over label runs, then resuming, leaves the game
// ended: the label still hands over to the result, where the back key asks
// the host to quit instead of pausing a finished game.
TEST_F(GameSceneTest, AResumeDuringTheGameOverLabelKeepsTheGameOver)
{
    playUntilStarted();
    scene_->onGameover();
    // Ten frames put the pause in the middle of the label rather than at its very start.
    step(10);
    scene_->onPause();
    EXPECT_EQ(overlays(), "-P-");
    scene_->onResume();

    // In a running game onResume sets the state to playing. Here it must not, or the finished game
    // would look alive again while its label runs.
    EXPECT_EQ(scene_->getState(), kGameStateOver);
    EXPECT_EQ(overlays(), "H--");
    EXPECT_FALSE(scene_->getMainLayer()->getIsPlaying());
    for (int i = 0; i < 600 && !scene_->getResultLayer()->isVisible(); ++i) step();
    EXPECT_EQ(overlays(), "--R");

    // Empties the log so that the count below belongs to this one press of the back key.
    platform().clearLog();
    platform().backKey();
    step();
    EXPECT_EQ(scene_->getState(), kGameStateOver);
    EXPECT_EQ(overlays(), "--R");
    EXPECT_EQ(logCount("戻るボタン：アプリを終了します。"), 1u);
}

TEST_F(GameSceneTest, ShortModeGameOverBooksTheShortRecord)
{
    // The scene already exists when the mode changes, but play has not started. The game over must
    // book into the record of the mode now set.
    manager()->setMode(kGameModeShort);
    playUntilStarted();
    scene_->getMainLayer()->setScore(7);
    scene_->onGameover();
    EXPECT_EQ(manager()->getScoreEt(kGameModeShort)->getHighScore(), 7);
    // The other mode's record stays untouched, and the score goes to a leaderboard of its own.
    EXPECT_EQ(manager()->getScoreEt(kGameModeEndless)->getPlayCount(), 0);
    EXPECT_EQ(hostCount(std::string("submitRankData ") + GameConfig::kLeaderboardScore1min + " 7"), 1u);
}

TEST_F(GameSceneTest, RestartTwiceMakesOneNewGame)
{
    playUntilStarted();
    scene_->onGameover();
    // Removes the rank submissions of the game over, so the list below holds just what leaving
    // asks for.
    clearHostRequests();
    scene_->onRestart();
    // Read between the two calls: the first restart has already replaced the shared scene, and a
    // second replacement would change this pointer.
    ZVNGameScene* next = ZVNGameScene::sharedInstance();
    scene_->onRestart();
    EXPECT_TRUE(scene_->getIsLeaving());
    EXPECT_EQ(ZVNGameScene::sharedInstance(), next) << "the second tap made no scene";
    EXPECT_NE(next, scene_.get());
    EXPECT_EQ(hostRequests(), std::vector<std::string>{"hideIcon"});

    // The cross-fade is already the running scene here, without a step in between.
    auto* fade = dynamic_cast<eng::TransitionCrossFade*>(runningScene());
    ASSERT_NE(fade, nullptr) << "the change goes through a cross-fade";
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
    EXPECT_EQ(fade->getInScene(), next);
    EXPECT_EQ(transitionsUntilSettled(), 1);
    EXPECT_EQ(runningScene(), next);
    // The 2 s run by the helper above cover the fade and the 90 frames of the lead-in.
    EXPECT_EQ(next->getState(), kGameStatePlaying) << "the new game has run its own lead-in";
    EXPECT_EQ(logCount("データが保存されました。"), 1u) << "leaving saves nothing more";
}

TEST_F(GameSceneTest, RestartFromPauseRecordsNothing)
{
    playUntilStarted();
    scene_->onPause();
    // The game is left without onGameover, which is where plays are booked and saved, so the play
    // count stays 0 and no save is logged.
    scene_->onRestart();
    EXPECT_EQ(manager()->getScoreEt(kGameModeEndless)->getPlayCount(), 0);
    EXPECT_FALSE(logContains("データが保存されました。"));
    EXPECT_FALSE(musicPlaying());
}

TEST_F(GameSceneTest, TitleTwiceMakesOneTitleAndKeepsTheSharedGame)
{
    playUntilStarted();
    scene_->onPause();
    scene_->onGotoTop();
    // The first call marks the scene as leaving, and later requests of either kind do nothing. A
    // second title would have added its own banner and icon requests to the list.
    scene_->onGotoTop();
    scene_->onRestart();  // also ignored once leaving
    // This scene's hideIcon, then the one title entering the stage.
    const std::vector<std::string> expected = {"hideIcon", "showMyBanner", "hideIcon"};
    EXPECT_EQ(hostRequests(), expected);
    // Going to the title makes no new game, so unlike a restart it leaves the shared pointer
    // alone.
    EXPECT_EQ(ZVNGameScene::sharedInstance(), scene_.get());
    EXPECT_EQ(transitionsUntilSettled(), 1);
    EXPECT_NE(runningSceneAs<ZVNTopScene>(), nullptr);
    EXPECT_EQ(ZVNGameScene::sharedInstance(), scene_.get()) << "kept until the next game starts";
    EXPECT_FALSE(musicPlaying());
}

TEST_F(GameSceneTest, SharedInstanceIsReplacedAndCleared)
{
    // The first scene is still held by scene_, so the new one cannot take over its address and
    // comparing the pointers is meaningful.
    ZVNGameScene* second = ZVNGameScene::createSharedInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, scene_.get());
    EXPECT_EQ(ZVNGameScene::sharedInstance(), second);
    // From here on the second scene's pointer is no longer used, as clearing may have released the
    // scene.
    ZVNGameScene::clearSharedInstance();
    EXPECT_EQ(ZVNGameScene::sharedInstance(), nullptr);
    ZVNGameScene::clearSharedInstance();  // twice is harmless
    EXPECT_EQ(ZVNGameScene::sharedInstance(), nullptr);
}
