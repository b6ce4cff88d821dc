// The pause overlay: its layout and its three buttons, each handed to the game scene.
#include "ScreenTestHelpers.h"

#include "Scenes/ZVNGameInfoLayer.h"
#include "Scenes/ZVNGamePauseLayer.h"
#include "Scenes/ZVNTopScene.h"

using screen_test::findButton;
using screen_test::near;
using screen_test::worldPointAt;

namespace {

class PauseLayerTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        startPausedGame();
    }

    // A new endless game, past its lead-in, paused with the HUD's pause button.
    void startPausedGame()
    {
        scene_ = showNewGame(kGameModeEndless);
        ASSERT_TRUE(scene_);
        advance(kLeadInSeconds + 0.1);
        ASSERT_EQ(scene_->getState(), kGameStatePlaying);
        tapButton("cmm_icon_pause_u.png", scene_->getInfoLayer());
        ASSERT_EQ(scene_->getState(), kGameStatePaused);
        ASSERT_TRUE(scene_->getPauseLayer()->isVisible());
        clicksBefore_ = clicks();
    }

    eng::Node* overlay() { return scene_->getPauseLayer(); }

    eng::RefPtr<ZVNGameScene> scene_;
    std::size_t clicksBefore_ = 0;
};

}  // namespace

// Retry and resume stand side by side, 10 apart at C.y - 228; the title button is centred 12 above them.
TEST_F(PauseLayerTest, Layout)
{
    eng::MenuItemSprite* retry = findButton(overlay(), "cmm_btn_retry_w_u.png");
    eng::MenuItemSprite* resume = findButton(overlay(), "cmm_btn_back_w_u.png");
    eng::MenuItemSprite* top = findButton(overlay(), "cmm_btn_top_u.png");
    ASSERT_TRUE(retry && resume && top);
    EXPECT_TRUE(near(worldPointAt(retry, {0, 0}), {165, 12}));
    EXPECT_TRUE(near(worldPointAt(resume, {1, 0}), {155, 12}));
    const float h = resume->getContentSize().height;
    EXPECT_GT(h, 0.f);
    EXPECT_TRUE(near(worldPointAt(top, {0.5f, 0}), {160, 12 + h + 12}));

    const auto backdrops = screen_test::findSprites(overlay(), "game_bg_black.png");
    ASSERT_EQ(backdrops.size(), 1u);
    EXPECT_TRUE(near(backdrops[0]->getPosition(), {160, 240}));
}

// The resume button clicks and resumes the game: HUD back, overlay gone.
TEST_F(PauseLayerTest, ResumeButtonResumes)
{
    tapButton("cmm_btn_back_w_u.png", overlay());
    EXPECT_EQ(clicks(), clicksBefore_ + 1);
    EXPECT_EQ(scene_->getState(), kGameStatePlaying);
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_TRUE(scene_->getInfoLayer()->isVisible());
}

// Retry and title leave the scene once; a second tap during the cross-fade
// still clicks but changes nothing.
TEST_F(PauseLayerTest, RetryAndTitleLeaveOnce)
{
    for (const char* frame : {"cmm_btn_retry_w_u.png", "cmm_btn_top_u.png"}) {
        SCOPED_TRACE(frame);
        startPausedGame();
        tapButton(frame, overlay());
        auto* fade = runningSceneAs<eng::TransitionCrossFade>();
        ASSERT_TRUE(fade);
        ZVNGameScene* sharedAfterFirst = ZVNGameScene::sharedInstance();
        tapButton(frame, overlay());
        step();
        EXPECT_EQ(clicks(), clicksBefore_ + 2);
        EXPECT_EQ(runningScene(), fade);
        EXPECT_EQ(ZVNGameScene::sharedInstance(), sharedAfterFirst);
        finishTransitions();
        if (std::string(frame) == "cmm_btn_retry_w_u.png") {
            auto* next = runningSceneAs<ZVNGameScene>();
            ASSERT_TRUE(next);
            EXPECT_NE(next, scene_.get());
            EXPECT_EQ(next, ZVNGameScene::sharedInstance());
        } else {
            EXPECT_TRUE(runningSceneAs<ZVNTopScene>());
            // The old game stays the shared one until a new game starts.
            EXPECT_EQ(ZVNGameScene::sharedInstance(), scene_.get());
        }
    }
}

// The resume button clicks before the game scene resumes: the click is heard
// before the paused music goes on.
TEST_F(PauseLayerTest, ClickBeforeTheMusicResumes)
{
    platform().recordedAudio().clearCalls();
    tapButton("cmm_btn_back_w_u.png", overlay());
    const std::vector<std::string> expected{"playEffect cmm_click.mp3", "resumeBackgroundMusic"};
    EXPECT_EQ(audioCalls(), expected);
}
