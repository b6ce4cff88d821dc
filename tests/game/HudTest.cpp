// The HUD: layout, the score's easing, the short mode's gauge and warnings, the
// centre labels and their timing, pausing, the pause button and the back key.
#include "ScreenTestHelpers.h"

#include "Parts/ZVNTimeSprite.h"
#include "Scenes/ZVNGameInfoLayer.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGamePauseLayer.h"
#include "Scenes/ZVNGameResultLayer.h"

using screen_test::near;
using screen_test::worldPointAt;

namespace {

class HudTest : public ScreenFixture {
protected:
    void startGame(GameMode mode)
    {
        scene_ = showNewGame(mode);
        ASSERT_TRUE(scene_);
        ASSERT_TRUE(hud());
        ASSERT_TRUE(play());
    }
    void startPlaying(GameMode mode)
    {
        startGame(mode);
        advance(kLeadInSeconds + 0.1);
        ASSERT_EQ(scene_->getState(), kGameStatePlaying);
    }

    ZVNGameInfoLayer* hud() { return scene_->getInfoLayer(); }
    ZVNGameMainLayer* play() { return scene_->getMainLayer(); }
    std::string scoreText()
    {
        auto* label = dynamic_cast<eng::LabelBMFont*>(hud()->getChildByTag(ZVNGameInfoLayer::kTagScoreLabel));
        return label ? label->getString() : "<no label>";
    }
    eng::Sprite* centreLabel() { return hud()->getLabelSprite(); }
    bool centreShows(const char* frame)
    {
        return centreLabel()->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(frame));
    }
    // Remaining seconds in the short mode, as the play layer would have them.
    void setRemaining(double seconds) { play()->setTime(60.0 - seconds); }

    eng::RefPtr<ZVNGameScene> scene_;
};

}  // namespace

// Score label, gauge, badge, pause button and centre label where the layout puts them (C = (160, 240), H = 480).
TEST_F(HudTest, Layout)
{
    for (GameMode mode : {kGameModeShort, kGameModeEndless}) {
        SCOPED_TRACE(mode);
        startGame(mode);
        eng::Node* score = hud()->getChildByTag(ZVNGameInfoLayer::kTagScoreLabel);
        ASSERT_TRUE(score);
        EXPECT_TRUE(near(worldPointAt(score, {1, 0}), {295, 380}));
        EXPECT_FLOAT_EQ(score->getScale(), manager()->getScale());

        eng::Node* gauge = hud()->getChildByTag(ZVNGameInfoLayer::kTagTimeGauge);
        ASSERT_TRUE(gauge);
        EXPECT_EQ(gauge->getZOrder(), 6);
        EXPECT_TRUE(near(gauge->getPosition(), {89, 396}));
        EXPECT_EQ(gauge->isVisible(), mode == kGameModeShort);

        const char* badgeFrame = mode == kGameModeShort ? "game_mode_short.png" : "game_mode_endless.png";
        const auto badges = screen_test::findSprites(hud(), badgeFrame);
        ASSERT_EQ(badges.size(), 1u);
        EXPECT_TRUE(near(worldPointAt(badges[0], {1, 1}), {299, 428}));

        eng::Node* pauseMenu = hud()->getChildByTag(ZVNGameInfoLayer::kTagPauseMenu);
        ASSERT_TRUE(pauseMenu);
        eng::Node* pauseButton = pauseMenu->getChildByTag(ZVNGameInfoLayer::kTagPauseButton);
        ASSERT_TRUE(pauseButton);
        EXPECT_TRUE(near(worldPointAt(pauseButton, {0, 1}), {10, 420}));

        eng::Node* centre = hud()->getChildByTag(ZVNGameInfoLayer::kTagLabelSprite);
        ASSERT_TRUE(centre);
        EXPECT_TRUE(near(centre->getPosition(), {160, 240}));
    }
}

// After the score jumps from 0 to 10 the label closes a fifth of the gap per
// tick and snaps once the step is under half a point.
TEST_F(HudTest, ScoreEasesTowardsThePlayScore)
{
    startPlaying(kGameModeEndless);
    hud()->onUpdate(0);
    EXPECT_EQ(scoreText(), "0item");

    play()->setScore(10);
    std::vector<std::string> shown;
    for (int tick = 0; tick < 9; ++tick) {
        hud()->onUpdate(0);
        shown.push_back(scoreText());
    }
    const std::vector<std::string> expected{"2item", "3item", "4item",  "5item", "6item",
                                            "7item", "7item", "10item", "10item"};
    EXPECT_EQ(shown, expected);
    EXPECT_DOUBLE_EQ(hud()->getDisplayScore(), 10.0);
}

// The poll runs every 0.03 s on its own: the label follows the play layer without any call.
TEST_F(HudTest, PollsThePlayLayerOnATimer)
{
    startPlaying(kGameModeEndless);
    play()->setScore(3);
    advance(0.5);
    EXPECT_EQ(scoreText(), "3item");
    EXPECT_DOUBLE_EQ(hud()->getScore(), 3.0);
}

// Short mode: 30.01 s left shows nothing, 30 s shows the 30-second warning,
// 10 s the 10-second one, each once; the gauge follows the time left.
TEST_F(HudTest, ShortModeWarningsOnce)
{
    startPlaying(kGameModeShort);
    ZVNTimeSprite* gauge = hud()->getTimeSprite();
    ASSERT_TRUE(gauge);
    auto* gaugeText = dynamic_cast<eng::LabelBMFont*>(gauge->getChildByTag(ZVNTimeSprite::kTagValueLabel));
    ASSERT_TRUE(gaugeText);

    setRemaining(30.01);
    hud()->onUpdate(0);
    EXPECT_FALSE(hud()->getIsShown30sec());
    EXPECT_EQ(gaugeText->getString(), "31");

    setRemaining(30.0);
    hud()->onUpdate(0);
    EXPECT_TRUE(hud()->getIsShown30sec());
    EXPECT_TRUE(centreShows("game_control_30sec.png"));
    EXPECT_EQ(gaugeText->getString(), "30");
    advance(1.1);  // the warning has run: scale 0.9, transparent
    EXPECT_EQ(centreLabel()->getOpacity(), 0);

    setRemaining(20.0);
    hud()->onUpdate(0);
    EXPECT_EQ(centreLabel()->getScale(), 0.9f);  // not shown again
    EXPECT_FALSE(hud()->getIsShown10sec());

    setRemaining(10.0);
    hud()->onUpdate(0);
    EXPECT_TRUE(hud()->getIsShown10sec());
    EXPECT_TRUE(centreShows("game_control_10sec.png"));
    advance(1.1);
    setRemaining(5.0);
    hud()->onUpdate(0);
    EXPECT_EQ(centreLabel()->getScale(), 0.9f);
    EXPECT_TRUE(centreShows("game_control_10sec.png"));
}

// When the time left is already under 10 s, the 30-second warning still comes
// first and ends that tick; the 10-second one follows on the next tick.
TEST_F(HudTest, WarningsOneTickApart)
{
    startPlaying(kGameModeShort);
    setRemaining(5.0);
    hud()->onUpdate(0);
    EXPECT_TRUE(hud()->getIsShown30sec());
    EXPECT_FALSE(hud()->getIsShown10sec());
    EXPECT_TRUE(centreShows("game_control_30sec.png"));

    hud()->onUpdate(0);
    EXPECT_TRUE(hud()->getIsShown10sec());
    EXPECT_TRUE(centreShows("game_control_10sec.png"));
    EXPECT_FLOAT_EQ(centreLabel()->getScale(), 1.5f);  // started afresh, cutting the first off
}

// Warnings are looked for only while playing: not in the lead-in, not after
// the game is over, and never in the endless mode.
TEST_F(HudTest, NoWarningsOutsidePlay)
{
    const struct {
        const char* name;
        GameMode mode;
        GameState state;
    } cases[] = {
        {"lead-in", kGameModeShort, kGameStateReady},
        {"over", kGameModeShort, kGameStateOver},
        {"endless", kGameModeEndless, kGameStatePlaying},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startGame(c.mode);
        if (c.state != kGameStateReady) advance(kLeadInSeconds + 0.1);
        if (c.state == kGameStateOver) scene_->onGameover();
        ASSERT_EQ(scene_->getState(), c.state);
        for (double remaining : {25.0, 5.0}) {
            setRemaining(remaining);
            hud()->onUpdate(0);
        }
        EXPECT_FALSE(hud()->getIsShown30sec());
        EXPECT_FALSE(hud()->getIsShown10sec());
        EXPECT_FALSE(centreShows("game_control_30sec.png"));
        EXPECT_FALSE(centreShows("game_control_10sec.png"));
    }
}

// The lead-in: ready label at 0.2 s, the game starts 1.3 s later with the start label.
TEST_F(HudTest, ReadyLabelStartsTheGame)
{
    startGame(kGameModeEndless);
    advance(0.25);
    EXPECT_TRUE(centreShows("game_control_ready.png"));
    advance(1.15);  // 1.4 s in
    EXPECT_EQ(scene_->getState(), kGameStateReady);
    EXPECT_FALSE(play()->getIsPlaying());
    advance(0.15);  // 1.55 s in
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
    EXPECT_TRUE(play()->getIsPlaying());
    EXPECT_TRUE(centreShows("game_control_start.png"));
}

// Every label appears (scale 1.5 -> 1.0, fading in) over 0.2 s, holds 0.6 s and
// vanishes (to 0.9, fading out) over 0.2 s.
TEST_F(HudTest, LabelAppearsHoldsAndVanishes)
{
    startPlaying(kGameModeEndless);
    hud()->showLabelStart();
    EXPECT_FLOAT_EQ(centreLabel()->getScale(), 1.5f);
    EXPECT_EQ(centreLabel()->getOpacity(), 0);

    const struct {
        double at;
        float scale;
        int opacity;
    } timeline[] = {{0.25, 1.0f, 255}, {0.75, 1.0f, 255}, {1.05, 0.9f, 0}};
    double now = 0;
    for (const auto& point : timeline) {
        SCOPED_TRACE(point.at);
        advance(point.at - now);
        now = point.at;
        EXPECT_FLOAT_EQ(centreLabel()->getScale(), point.scale);
        EXPECT_EQ(centreLabel()->getOpacity(), point.opacity);
    }
    ASSERT_EQ(hud()->getLabelActions().count(), 3u);
}

// The game-over label, and the finish and time-is-up labels that end the same
// way, hand over to the result screen 1.0 s after they start, once: a label
// started over the game-over one cuts it off, callback included. The hidden
// HUD goes on polling the play layer.
TEST_F(HudTest, EndLabelsLeadToResult)
{
    const struct {
        const char* frame;
        void (ZVNGameInfoLayer::*show)();  // null: the game over's own label
    } cases[] = {
        {"game_control_over.png", nullptr},
        {"game_control_finish.png", &ZVNGameInfoLayer::showLabelFinish},
        {"game_control_timeisup.png", &ZVNGameInfoLayer::showLabelTimeisup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        startPlaying(kGameModeEndless);
        const std::size_t iconsBefore = hostCount("showIcon");
        scene_->onGameover();
        if (c.show) (hud()->*c.show)();
        EXPECT_TRUE(centreShows(c.frame));
        advance(0.95);
        EXPECT_FALSE(scene_->getResultLayer()->isVisible());
        advance(0.1);
        EXPECT_TRUE(scene_->getResultLayer()->isVisible());
        EXPECT_FALSE(hud()->isVisible());
        advance(1.0);
        EXPECT_EQ(hostCount("showIcon"), iconsBefore + 1);  // the result was shown once

        play()->setScore(7);
        advance(0.5);
        EXPECT_EQ(scoreText(), "7item");
    }

    startPlaying(kGameModeEndless);
    hud()->showLabelGameover();
    advance(0.5);
    hud()->showLabelStart();
    advance(1.5);
    EXPECT_FALSE(scene_->getResultLayer()->isVisible());
}

// A HUD just built: the score label stays empty until the first poll, the
// gauge is full and shows 60, nothing has been read or shown yet.
TEST_F(HudTest, FreshHudBeforeTheFirstPoll)
{
    manager()->setMode(kGameModeShort);
    eng::RefPtr<ZVNGameInfoLayer> fresh = ZVNGameInfoLayer::create();
    ASSERT_TRUE(fresh);
    auto* score = dynamic_cast<eng::LabelBMFont*>(fresh->getChildByTag(ZVNGameInfoLayer::kTagScoreLabel));
    ASSERT_TRUE(score);
    EXPECT_EQ(score->getString(), "");

    ZVNTimeSprite* gauge = fresh->getTimeSprite();
    ASSERT_TRUE(gauge);
    EXPECT_EQ(fresh->getChildByTag(ZVNGameInfoLayer::kTagTimeGauge), gauge);
    auto* gaugeText = dynamic_cast<eng::LabelBMFont*>(gauge->getChildByTag(ZVNTimeSprite::kTagValueLabel));
    ASSERT_TRUE(gaugeText);
    EXPECT_EQ(gaugeText->getString(), "60");
    EXPECT_FLOAT_EQ(gauge->getMaxValue(), 60.f);

    EXPECT_EQ(fresh->getScore(), 0.0);
    EXPECT_EQ(fresh->getDisplayScore(), 0.0);
    EXPECT_FALSE(fresh->getIsShown30sec());
    EXPECT_FALSE(fresh->getIsShown10sec());
    EXPECT_TRUE(near(fresh->getCenterPoint(), {160, 240}));
    ASSERT_TRUE(fresh->getLabelSprite());
    EXPECT_EQ(fresh->getLabelSprite()->getNumberOfRunningActions(), 0u);
}

// pauseGame holds the layer and each child (a running label stops where it is); resumeGame lets them go on.
TEST_F(HudTest, PauseHoldsLayerAndChildren)
{
    startPlaying(kGameModeEndless);
    hud()->showLabelStart();
    hud()->pauseGame();
    EXPECT_TRUE(hud()->isPaused());
    for (const auto& child : hud()->getChildren()) EXPECT_TRUE(child->isPaused());
    play()->setScore(4);
    advance(0.5);
    EXPECT_FLOAT_EQ(centreLabel()->getScale(), 1.5f);
    EXPECT_EQ(scoreText(), "0item");  // no poll while paused

    hud()->resumeGame();
    EXPECT_FALSE(hud()->isPaused());
    for (const auto& child : hud()->getChildren()) EXPECT_FALSE(child->isPaused());
    advance(0.3);
    EXPECT_FLOAT_EQ(centreLabel()->getScale(), 1.0f);
    EXPECT_NE(scoreText(), "0item");
}

// The pause button clicks and pauses in every state the HUD is seen in,
// including the game-over label's second.
TEST_F(HudTest, PauseButtonPausesWheneverVisible)
{
    for (GameState state : {kGameStateReady, kGameStatePlaying, kGameStateOver}) {
        SCOPED_TRACE(state);
        startGame(kGameModeEndless);
        if (state != kGameStateReady) advance(kLeadInSeconds + 0.1);
        if (state == kGameStateOver) scene_->onGameover();
        ASSERT_EQ(scene_->getState(), state);
        const std::size_t clicksBefore = clicks();
        tapButton("cmm_icon_pause_u.png", hud());
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_EQ(scene_->getState(), kGameStatePaused);
        EXPECT_TRUE(scene_->getPauseLayer()->isVisible());
    }
}

// The back key pauses in the lead-in and in play; when paused or over it hands
// the host the "ExitAd" command and the game stays as it is.
TEST_F(HudTest, BackKeyPausesOrExits)
{
    const struct {
        GameState state;
        bool pauses;
    } cases[] = {
        {kGameStateReady, true},
        {kGameStatePlaying, true},
        {kGameStatePaused, false},
        {kGameStateOver, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        startGame(kGameModeEndless);
        if (c.state != kGameStateReady) advance(kLeadInSeconds + 0.1);
        if (c.state == kGameStatePaused) scene_->onPause();
        if (c.state == kGameStateOver) scene_->onGameover();
        ASSERT_EQ(scene_->getState(), c.state);
        platform().clearLog();
        const std::size_t boxesBefore = platform().messageBoxes().size();

        platform().backKey();
        if (c.pauses) {
            EXPECT_TRUE(logContains("戻るボタン：ポーズします。"));
            EXPECT_EQ(scene_->getState(), kGameStatePaused);
            EXPECT_EQ(platform().messageBoxes().size(), boxesBefore);
        } else {
            EXPECT_TRUE(logContains("戻るボタン：アプリを終了します。"));
            EXPECT_TRUE(logContains("keyBackClicked()"));
            EXPECT_EQ(scene_->getState(), c.state);
            ASSERT_EQ(platform().messageBoxes().size(), boxesBefore + 1);
            EXPECT_EQ(platform().messageBoxes().back(), std::make_pair(std::string("ExitAd"), std::string("command")));
        }
    }
}
