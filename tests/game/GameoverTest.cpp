// How a game ends: the time-up, the caught endings with the punch sequence and
// its timings, the overlay fade, the capture effect, and a game ending only once.
#include "PlayTestHelpers.h"

#include "Entities/ZVNScoreInfoEntity.h"
#include "Scenes/ZVNGameResultLayer.h"

#include <cmath>

namespace {

class GameoverTest : public PlayFixture {
protected:
    void begin(GameMode mode)
    {
        startGame(mode);
        waitForPile();
    }

    // A drag far above the level-1 speed limit: the cat catches the player at once.
    void fastDrag()
    {
        ZVNB2Sprite* treat = parkItem(0);
        ASSERT_TRUE(grab(treat));
        step();
        platform().touchMove({kParkX, kParkY - 40});  // 40 px in one frame: 2400 px/s
        ASSERT_FALSE(play()->getIsPlaying());
    }

    bool sceneTold() { return scene_->getState() == kGameStateOver; }
    int playCount() { return ZVNGameManager::sharedInstance()->getActiveScoreEt()->getPlayCount(); }
    eng::Node* picture() { return play()->getChildByTag(ZVNGameMainLayer::kTagGameoverPicture); }
    eng::Node* overlay() { return play()->getChildByTag(ZVNGameMainLayer::kTagGameoverOverlay); }
    std::size_t captureEffects()
    {
        std::size_t n = 0;
        for (const auto& child : play()->getChildren())
            if (child->getZOrder() == ZVNGameMainLayer::kZOrderGetItem && shows(child.get(), "ps_game_eff_get.png"))
                ++n;
        return n;
    }
    // Runs frames until `seconds` have passed since the start of the sequence (frame counted).
    void until(double seconds)
    {
        while (framesSinceEnd_ * static_cast<double>(platform().dt()) < seconds - 1e-9) {
            step();
            ++framesSinceEnd_;
        }
    }
    int framesSinceEnd_ = 0;
};

}  // namespace

TEST_F(GameoverTest, ShortModeEndsAtSixtySecondsAsATimeUp)
{
    begin(kGameModeShort);
    const double waited = stepUntil([&] { return !play()->getIsPlaying(); }, 61.0);
    EXPECT_LT(waited, 61.0);
    EXPECT_GE(play()->getTime(), 60.0);
    EXPECT_LT(play()->getTime(), 60.0 + platform().dt() + 1e-6);
    // Told in the same step: no punch, no sound, the cat stays.
    EXPECT_TRUE(sceneTold());
    EXPECT_EQ(logCount("ZVNGameMainLayer::stopGame()"), 1u);
    EXPECT_FALSE(play()->getIsCaught());
    EXPECT_TRUE(cat()->isVisible());
    advance(1.5);
    EXPECT_EQ(effects("game_cat"), 0u);
    EXPECT_EQ(effects("game_punch"), 0u);
    EXPECT_FALSE(picture()->getNumberOfRunningActions());
    EXPECT_EQ(playCount(), 1);
    // The world keeps stepping, play time does not.
    const double time = play()->getTime();
    advance(0.5);
    EXPECT_EQ(play()->getTime(), time);
}

TEST_F(GameoverTest, EndlessModeNeverEndsByTime)
{
    begin(kGameModeEndless);
    advance(61.0);
    EXPECT_TRUE(play()->getIsPlaying());
    EXPECT_GT(play()->getTime(), 60.0);
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
}

// The step in which the time runs out ends the game before the held treat is captured.
TEST_F(GameoverTest, TimeUpComesBeforeTheCapture)
{
    begin(kGameModeShort);
    play()->setTime(60.0 - platform().dt() / 2);
    captureOne();
    EXPECT_FALSE(play()->getIsPlaying());
    EXPECT_EQ(play()->getScore(), 0.0);
    EXPECT_TRUE(sceneTold());
}

// Time-up in the step in which the awake cat would catch the held treat: one time-up ending.
TEST_F(GameoverTest, TimeUpWinsOverTheCatch)
{
    begin(kGameModeShort);
    play()->setTime(59.0);
    ZVNB2Sprite* treat = parkItem(0);
    ASSERT_TRUE(grab(treat));
    cat()->awakeAndSleep(5.f, playTime());
    play()->setTime(60.0 - platform().dt() / 2);
    step();
    EXPECT_FALSE(play()->getIsPlaying());
    EXPECT_FALSE(play()->getIsCaught());
    EXPECT_TRUE(sceneTold());
    advance(1.5);
    EXPECT_EQ(effects("game_punch"), 0u);
    EXPECT_EQ(logCount("ZVNGameMainLayer::stopGame()"), 1u);
    EXPECT_EQ(playCount(), 1);
}

TEST_F(GameoverTest, AwakeCatCatchesAHeldTreatAfterTheCatchDelay)
{
    begin(kGameModeEndless);
    ZVNB2Sprite* treat = parkItem(0);
    ASSERT_TRUE(grab(treat));
    cat()->awakeAndSleep(5.f, playTime());
    advance(0.45);
    EXPECT_TRUE(play()->getIsPlaying());
    advance(0.1);
    EXPECT_FALSE(play()->getIsPlaying());
    EXPECT_TRUE(play()->getIsCaught());
    EXPECT_EQ(effects("game_cat"), 1u);
}

TEST_F(GameoverTest, AwakeCatCatchesNothingWithoutAHeldTreat)
{
    begin(kGameModeEndless);
    cat()->awakeAndSleep(3.f, playTime());
    advance(2.0);
    EXPECT_TRUE(play()->getIsPlaying());
    // A grab while the cat is still awake, long past the delay, is caught at the next step.
    ASSERT_TRUE(grab(parkItem(0)));
    step();
    EXPECT_TRUE(play()->getIsCaught());
}

// The caught sequence, in seconds from the fast drag that ended the game.
TEST_F(GameoverTest, FastDragPlaysThePunchSequenceAtItsTimings)
{
    begin(kGameModeEndless);
    fastDrag();
    EXPECT_TRUE(logContains("★スピードが上限を超えました："));
    EXPECT_TRUE(play()->getIsCaught());
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    EXPECT_EQ(effects("game_cat"), 1u);

    struct Moment {
        double at;
        bool catVisible;
        const char* frame;  // shown by the game-over picture, null for none
        bool told;
        std::size_t punches;
    };
    const Moment moments[] = {
        {0.10, true, nullptr, false, 0},
        {0.14, false, "ps_game_over01.png", false, 0},
        {0.30, false, "ps_game_over02.png", false, 0},
        {0.42, false, "ps_game_over03.png", false, 0},
        {0.54, false, "ps_game_over04.png", false, 0},
        {0.58, false, "ps_game_over04.png", false, 0},
        {0.64, false, "ps_game_over05.png", true, 0},
        {0.70, false, "ps_game_over05.png", true, 0},
        {0.74, false, "ps_game_over05.png", true, 1},
        {1.50, false, "ps_game_over05.png", true, 1},
    };
    for (const Moment& m : moments) {
        until(m.at);
        SCOPED_TRACE(m.at);
        EXPECT_EQ(cat()->isVisible(), m.catVisible);
        if (m.frame)
            EXPECT_TRUE(shows(picture(), m.frame));
        else
            EXPECT_FALSE(dynamic_cast<eng::Sprite*>(picture())->getDisplayFrame());
        EXPECT_EQ(sceneTold(), m.told);
        EXPECT_EQ(effects("game_punch"), m.punches);
    }
    EXPECT_EQ(picture()->getScale(), 1.0f);
    EXPECT_EQ(logCount("ZVNGameMainLayer::stopGame()"), 1u);
    EXPECT_EQ(playCount(), 1);
}

// After the punch at 0.72 s the picture bounces: 1.3 at 0.80, 1.0 at 0.88, 1.15 at 0.96, 1.0 at 1.04.
TEST_F(GameoverTest, PictureBouncesAfterThePunch)
{
    begin(kGameModeEndless);
    fastDrag();
    auto expected = [](double t) {
        const double keys[][2] = {{0.72, 1.0}, {0.80, 1.3}, {0.88, 1.0}, {0.96, 1.15}, {1.04, 1.0}};
        if (t <= keys[0][0]) return 1.0;
        for (int i = 1; i < 5; ++i)
            if (t <= keys[i][0]) return keys[i - 1][1] + (keys[i][1] - keys[i - 1][1]) * (t - keys[i - 1][0]) / 0.08;
        return 1.0;
    };
    double highest = 0;
    for (double t = 0.02; t < 1.2; t += 0.02) {
        until(t);
        const double now = framesSinceEnd_ * static_cast<double>(platform().dt());
        SCOPED_TRACE(now);
        // One frame of slack: the picture moves up to 0.0625 per frame.
        EXPECT_NEAR(picture()->getScale(), expected(now), 0.07);
        highest = std::max(highest, static_cast<double>(picture()->getScale()));
    }
    EXPECT_NEAR(highest, 1.3, 0.07);
    EXPECT_EQ(picture()->getScale(), 1.0f);
}

TEST_F(GameoverTest, CaughtEndingWithSoundOffKeepsItsTiming)
{
    begin(kGameModeEndless);
    setSound(false);
    fastDrag();
    until(0.14);
    EXPECT_FALSE(cat()->isVisible());
    until(0.60);
    EXPECT_FALSE(sceneTold());
    until(0.64);
    EXPECT_TRUE(sceneTold());
    until(1.2);
    EXPECT_EQ(effects("game_cat"), 0u);
    EXPECT_EQ(effects("game_punch"), 0u);
    EXPECT_TRUE(shows(picture(), "ps_game_over05.png"));
}

struct OverlayCase {
    const char* ending;
    bool caught;
};
void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.ending; }

class OverlayFadeTest : public GameoverTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlayFadeTest, FadesInOverSixTenths)
{
    begin(GetParam().caught ? kGameModeEndless : kGameModeShort);
    EXPECT_FALSE(overlay()->isVisible());
    if (GetParam().caught) {
        fastDrag();
    } else {
        play()->setTime(60.0 - platform().dt() / 2);
        step();
        ASSERT_FALSE(play()->getIsPlaying());
    }
    EXPECT_TRUE(overlay()->isVisible());
    // No frame of the fade has run yet, however the game ended.
    EXPECT_EQ(overlay()->getOpacity(), 0);
    until(0.3);
    EXPECT_NEAR(overlay()->getOpacity(), 127, 8);
    until(0.65);
    EXPECT_EQ(overlay()->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Endings, OverlayFadeTest,
                         ::testing::Values(OverlayCase{"TimeUp", false}, OverlayCase{"Caught", true}),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) {
                             return std::string(info.param.ending);
                         });

class ResultDelayTest : public GameoverTest, public ::testing::WithParamInterface<OverlayCase> {};

// The HUD's 1.0 s game-over label runs from the moment the scene is told the
// game ended (from the per-frame update at a time-up, from an action
// call-back after a catch): the result shows on the 60th frame of 1/60 s.
TEST_P(ResultDelayTest, ResultShowsSixtyFramesAfterTheSceneIsTold)
{
    begin(GetParam().caught ? kGameModeEndless : kGameModeShort);
    if (GetParam().caught) {
        fastDrag();
    } else {
        play()->setTime(60.0 - platform().dt() / 2);
    }
    stepUntil([&] { return sceneTold(); }, 1.0);
    ASSERT_TRUE(sceneTold());
    step(59);
    EXPECT_FALSE(scene_->getResultLayer()->isVisible());
    step();
    EXPECT_TRUE(scene_->getResultLayer()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Endings, ResultDelayTest,
                         ::testing::Values(OverlayCase{"TimeUp", false}, OverlayCase{"Caught", true}),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) {
                             return std::string(info.param.ending);
                         });

// A pause and resume between a caught ending and the scene being told: the game does not
// start over, the sequence goes on where it stopped, and the scene books one game.
TEST_F(GameoverTest, PauseDuringTheCaughtSequenceDoesNotRestartTheGame)
{
    begin(kGameModeEndless);
    const std::size_t treats = play()->getItems().count();
    fastDrag();
    until(0.30);
    scene_->onPause();
    EXPECT_EQ(scene_->getState(), kGameStatePaused);
    EXPECT_TRUE(shows(picture(), "ps_game_over02.png"));
    advance(2.0);
    EXPECT_TRUE(shows(picture(), "ps_game_over02.png"));
    EXPECT_EQ(scene_->getState(), kGameStatePaused);

    scene_->onResume();
    EXPECT_FALSE(play()->getIsPlaying());
    EXPECT_EQ(play()->getItems().count(), treats);
    EXPECT_FALSE(play()->getIsAddingItems());
    // 0.32 s of the sequence were left.
    framesSinceEnd_ = 0;
    until(0.28);
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
    until(0.36);
    EXPECT_TRUE(sceneTold());

    // A second trigger finds no game: a fast drag and an awake cat change nothing.
    platform().touchUp({0, 0});
    platform().touchDown(play_test::bodyPixels(parkItem(0)));
    step();
    platform().touchMove({kParkX, kParkY - 60});
    step();
    cat()->awakeAndSleep(3.f, playTime());
    advance(2.0);
    EXPECT_EQ(logCount("ZVNGameMainLayer::stopGame()"), 1u);
    EXPECT_EQ(logCount("★スピードが上限を超えました："), 1u);
    EXPECT_EQ(playCount(), 1);
    EXPECT_EQ(effects("game_cat"), 1u);
    EXPECT_EQ(effects("game_punch"), 1u);
}

TEST_F(GameoverTest, GameoverRunsOnceWhenCalledAgain)
{
    begin(kGameModeShort);
    play()->gameover();
    play()->gameover();
    advance(1.0);
    EXPECT_EQ(logCount("ZVNGameMainLayer::stopGame()"), 1u);
    EXPECT_EQ(playCount(), 1);
}

// Two captures 0.1 s apart show two effects; each rises 30 px and goes 0.35 s after it came.
TEST_F(GameoverTest, EachCaptureShowsAShortLivedEffect)
{
    begin(kGameModeEndless);
    captureOne();
    EXPECT_EQ(captureEffects(), 1u);
    advance(0.1);
    captureOne();
    EXPECT_EQ(captureEffects(), 2u);
    advance(0.1);
    for (const auto& child : play()->getChildren())
        if (shows(child.get(), "ps_game_eff_get.png")) {
            EXPECT_NEAR(child->getPositionX(), kParkX, 1e-3);
            EXPECT_GT(child->getPositionY(), 40.f);
            EXPECT_LE(child->getPositionY(), 70.f + 1e-3f);
        }
    advance(0.1);  // the first is 0.32 s old
    EXPECT_EQ(captureEffects(), 2u);
    advance(0.05);
    EXPECT_EQ(captureEffects(), 1u);
    advance(0.1);
    EXPECT_EQ(captureEffects(), 0u);
}

// Without its picture in the sheets the capture effect is an empty sprite that still rises and goes.
TEST_F(GameoverTest, CaptureEffectWithoutItsPictureStillComesAndGoes)
{
    begin(kGameModeEndless);
    auto effectsAtTheirDepth = [&] {
        std::vector<eng::Node*> found;
        for (const auto& child : play()->getChildren())
            if (child->getZOrder() == ZVNGameMainLayer::kZOrderGetItem) found.push_back(child.get());
        return found;
    };
    eng::SpriteFrameCache::instance().reset();  // every frame is gone from now on
    captureOne();
    EXPECT_EQ(play()->getScore(), 1.0);
    EXPECT_TRUE(logContains("\"ps_game_eff_get.png\" not found"));
    std::vector<eng::Node*> effects = effectsAtTheirDepth();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FALSE(dynamic_cast<eng::Sprite*>(effects[0])->getDisplayFrame());
    advance(0.2);
    EXPECT_NEAR(effects[0]->getPositionY(), static_cast<float>(play()->getCaptureLineY()) + 30.f, 1e-3);
    advance(0.2);
    EXPECT_TRUE(effectsAtTheirDepth().empty());
}
