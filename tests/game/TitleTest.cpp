// The title screen: layout, scores, host banner, sound switch, sharing, ranking and the back key.
#include "ScreenTestHelpers.h"

#include "Entities/ZVNScoreInfoEntity.h"
#include "Scenes/ZVNHowtoScene.h"
#include "Scenes/ZVNModeScene.h"
#include "Scenes/ZVNTopLayer.h"
#include "Scenes/ZVNTopScene.h"

using screen_test::findButton;
using screen_test::near;
using screen_test::worldPointAt;

namespace {

class TitleTest : public ScreenFixture {
protected:
    ZVNTopLayer* title() { return screen_test::findFirst<ZVNTopLayer>(runningScene()); }

    // Shows a freshly built title scene, as a return from a game would.
    void showNewTitle()
    {
        eng::Director::instance().replaceScene(ZVNTopScene::create());
        step();
    }

    // The score column and the version, top to bottom.
    std::vector<eng::LabelBMFont*> labels() { return screen_test::childrenOfType<eng::LabelBMFont>(title()); }

    eng::Sprite* soundStatus()
    {
        return dynamic_cast<eng::Sprite*>(title()->getChildByTag(ZVNTopLayer::kTagSoundStatus));
    }
    bool showsFrame(eng::Sprite* sprite, const char* frame)
    {
        return sprite && sprite->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(frame));
    }

    // The game manager's common record as the saved document has it.
    bool savedIsSound()
    {
        manager()->loadData();
        return common()->getIsSound();
    }
};

// Other targets than Android use the default ranking frames.
class TitleOnDesktopTest : public TitleTest {
protected:
    eng::HeadlessOptions options() override
    {
        eng::HeadlessOptions opts = TitleTest::options();
        opts.target = eng::TargetPlatform::Linux;
        return opts;
    }
};

}  // namespace

// Every node sits where the layout rules put it (C = (160, 240), W = 320).
TEST_F(TitleTest, LayoutFollowsTheRules)
{
    ASSERT_TRUE(title());
    const struct {
        const char* frame;
        eng::Point anchor;
        eng::Point world;
    } buttons[] = {
        {"cmm_btn_rank_and_u.png", {0.5f, 0.f}, {160, 62}}, {"cmm_btn_start_u.png", {0.5f, 0.f}, {160, 114}},
        {"cmm_icon_sound_u.png", {0.f, 0.f}, {20, 180}},    {"cmm_icon_howto_u.png", {0.f, 0.f}, {72, 180}},
        {"cmm_icon_tw_u.png", {1.f, 0.f}, {300, 180}},      {"cmm_icon_fb_u.png", {1.f, 0.f}, {248, 180}},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.frame);
        eng::MenuItemSprite* button = findButton(title(), b.frame);
        ASSERT_TRUE(button);
        EXPECT_TRUE(near(worldPointAt(button, b.anchor), b.world));
    }

    ASSERT_TRUE(soundStatus());
    EXPECT_TRUE(near(worldPointAt(soundStatus(), {0, 0}), eng::Point(20, 180)));
    const auto boards = screen_test::findSprites(title(), "top_score.png");
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_TRUE(near(worldPointAt(boards[0], {0.5f, 1.f}), eng::Point(160, 320)));

    const auto column = labels();
    ASSERT_EQ(column.size(), 4u);
    const eng::Point labelCorners[] = {{290, 278}, {290, 255}, {290, 232}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(worldPointAt(column[i], {1, 0}), labelCorners[i]));
        EXPECT_FLOAT_EQ(column[i]->getScale(), manager()->getScale());
    }
    EXPECT_EQ(column[3]->getString(), "1.2.0");
    EXPECT_TRUE(near(worldPointAt(column[3], {1, 1}), eng::Point(310, 360)));
    EXPECT_TRUE(column[0]->getColor() == eng::Color3B(210, 210, 210));
}

// On Android the ranking button uses its own frames; elsewhere the defaults.
TEST_F(TitleTest, AndroidRankingFrames)
{
    EXPECT_TRUE(findButton(title(), "cmm_btn_rank_and_u.png"));
    EXPECT_FALSE(findButton(title(), "cmm_btn_rank_u.png"));
}

TEST_F(TitleOnDesktopTest, DefaultRankingFrames)
{
    EXPECT_TRUE(findButton(title(), "cmm_btn_rank_u.png"));
    EXPECT_FALSE(findButton(title(), "cmm_btn_rank_and_u.png"));
}

// A fresh install shows the placeholder three times; later the total of both
// modes and each mode's best.
TEST_F(TitleTest, ScoreColumnShowsTotalAndBests)
{
    for (int i = 0; i < 3; ++i) EXPECT_EQ(labels()[i]->getString(), "---item") << i;

    manager()->getScoreEt(kGameModeEndless)->updateScore(12);
    manager()->getScoreEt(kGameModeShort)->updateScore(7);
    showNewTitle();
    ASSERT_TRUE(title());
    EXPECT_EQ(labels()[0]->getString(), "19item");
    EXPECT_EQ(labels()[1]->getString(), "7item");
    EXPECT_EQ(labels()[2]->getString(), "12item");
}

// The host banner shows while the title is on stage and the icon is hidden on entry.
TEST_F(TitleTest, HostBannerWhileOnStage)
{
    const std::vector<std::string> onEntry{"showMyBanner", "hideIcon"};
    EXPECT_EQ(hostRequestNames(), onEntry);

    tapButton("cmm_btn_start_u.png");
    finishTransitions();
    ASSERT_TRUE(runningSceneAs<ZVNModeScene>());
    const std::vector<std::string> afterLeaving{"showMyBanner", "hideIcon", "hideMyBanner"};
    EXPECT_EQ(hostRequestNames(), afterLeaving);
}

// Turning the sound off clicks; turning it back on does not (the flag is still
// off when the click is asked for). Each switch is saved and shown.
TEST_F(TitleTest, SoundSwitch)
{
    ASSERT_TRUE(common()->getIsSound());
    EXPECT_TRUE(showsFrame(soundStatus(), "cmm_icon_sound_on.png"));

    tapButton("cmm_icon_sound_u.png");
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(saves(), 1u);
    EXPECT_FALSE(common()->getIsSound());
    EXPECT_TRUE(showsFrame(soundStatus(), "cmm_icon_sound_off.png"));
    EXPECT_FALSE(savedIsSound());

    tapButton("cmm_icon_sound_u.png");
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(saves(), 2u);
    EXPECT_TRUE(common()->getIsSound());
    EXPECT_TRUE(showsFrame(soundStatus(), "cmm_icon_sound_on.png"));
    EXPECT_TRUE(savedIsSound());
    // No music is started or stopped by the switch.
    EXPECT_EQ(platform().recordedAudio().currentMusic(), "");
}

// Twitter shares the text without a score; the Facebook button is hidden and cannot be tapped.
TEST_F(TitleTest, ShareButtons)
{
    const std::string text = manager()->getScoreComment(false, true, true, true);
    platform().tap(buttonCentre("cmm_icon_tw_u.png"));
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(hostCount("postMsg " + text), 1u);

    eng::MenuItemSprite* facebook = findButton(title(), "cmm_icon_fb_u.png");
    ASSERT_TRUE(facebook);
    EXPECT_FALSE(facebook->isVisible());
    platform().tap(screen_test::worldCentre(facebook));
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(hostRequests().size(), 3u);  // banner, icon, the one post
}

// The ranking, share and sound buttons stay active while the cross-fade that
// the start tap began is running.
TEST_F(TitleTest, OtherButtonsDuringCrossFade)
{
    tapButton("cmm_btn_rank_and_u.png");
    EXPECT_EQ(hostCount("showRankView"), 1u);

    tapButton("cmm_btn_start_u.png");
    auto* fade = runningSceneAs<eng::TransitionCrossFade>();
    ASSERT_TRUE(fade);
    eng::Node* leaving = fade->getOutScene();
    const std::string text = manager()->getScoreComment(false, true, true, true);

    tapButton("cmm_btn_rank_and_u.png", leaving);
    EXPECT_EQ(hostCount("showRankView"), 2u);
    tapButton("cmm_icon_tw_u.png", leaving);
    EXPECT_EQ(hostCount("postMsg " + text), 1u);
    tapButton("cmm_icon_sound_u.png", leaving);
    EXPECT_FALSE(common()->getIsSound());
    EXPECT_EQ(clicks(), 5u);  // the sound tap clicks before it turns the sound off
    EXPECT_EQ(runningScene(), fade);
}

// A second scene-change tap during the cross-fade is ignored, silently: the
// same transition keeps running, towards the first tap's screen.
TEST_F(TitleTest, SecondSceneChangeTapIsIgnored)
{
    const struct {
        const char* second;
    } cases[] = {{"cmm_btn_start_u.png"}, {"cmm_icon_howto_u.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        showNewTitle();
        finishTransitions();
        const std::size_t clicksBefore = clicks();
        tapButton("cmm_btn_start_u.png");
        auto* fade = runningSceneAs<eng::TransitionCrossFade>();
        ASSERT_TRUE(fade);
        tapButton(c.second, fade->getOutScene());
        step();
        EXPECT_EQ(runningScene(), fade);
        EXPECT_EQ(clicks(), clicksBefore + 1);
        finishTransitions();
        EXPECT_TRUE(runningSceneAs<ZVNModeScene>());
    }
}

// The back key hands the host the "ExitAd" command and leaves the title where it is.
TEST_F(TitleTest, BackKeySendsExitCommand)
{
    eng::Scene* before = runningScene();
    platform().backKey();
    advance(0.5);
    EXPECT_TRUE(logContains("keyBackClicked()"));
    ASSERT_EQ(platform().messageBoxes().size(), 1u);
    EXPECT_EQ(platform().messageBoxes()[0].first, "ExitAd");
    EXPECT_EQ(platform().messageBoxes()[0].second, "command");
    EXPECT_EQ(runningScene(), before);
}
