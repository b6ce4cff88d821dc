// The result screen: score texts and colours, the new-best effects, the review
// prompt after thirty games, sharing and the more-games button.
#include "ScreenTestHelpers.h"

#include "Entities/ZVNScoreInfoEntity.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameResultLayer.h"
#include "Scenes/ZVNTopScene.h"

using screen_test::findButton;
using screen_test::near;
using screen_test::worldPointAt;

namespace {

const eng::Color3B kPink(255, 160, 193);
const eng::Color3B kOffWhite(245, 245, 245);

class ResultLayerTest : public ScreenFixture {
protected:
    // Books the earlier games in `mode`, then plays a game of `mode` that ends
    // with `score`: game over, and the result screen once the game-over label has run.
    void finishGame(GameMode mode, const std::vector<double>& earlier, double score)
    {
        manager()->setMode(mode);
        for (double s : earlier) manager()->getActiveScoreEt()->updateScore(s);
        scene_ = showNewGame(mode);
        advance(kLeadInSeconds + 0.1);
        ASSERT_EQ(scene_->getState(), kGameStatePlaying);
        ASSERT_TRUE(scene_->getMainLayer());
        scene_->getMainLayer()->setScore(score);
        platform().recordedAudio().clearCalls();
        scene_->onGameover();
        advance(kGameoverLabelSeconds - 0.05);
        ASSERT_FALSE(result()->isVisible());
        // Up to the frame on which the label's sequence ends and the screen appears.
        for (int frame = 0; frame < 10 && !result()->isVisible(); ++frame) step();
        ASSERT_TRUE(result()->isVisible());
        ASSERT_EQ(scene_->getState(), kGameStateOver);
    }
    static constexpr double kGameoverLabelSeconds = 1.0;

    ZVNGameResultLayer* result() { return scene_->getResultLayer(); }
    eng::LabelBMFont* label(int tag) { return dynamic_cast<eng::LabelBMFont*>(result()->getChildByTag(tag)); }
    eng::Node* badge() { return result()->getChildByTag(ZVNGameResultLayer::kTagNewBestBadge); }
    eng::Node* hint() { return result()->getChildByTag(ZVNGameResultLayer::kTagShareHint); }

    eng::RefPtr<ZVNGameScene> scene_;
};

struct ResultCase {
    const char* name;
    GameMode mode;
    std::vector<double> earlier;
    double score;
    bool alreadyShared;
    const char* scoreText;
    const char* bestText;
    const char* totalText;
    eng::Color3B bestColor;
    bool newBestEffects;  // badge and clap
    bool hint;
};

const ResultCase kResultCases[] = {
    {"first game of a mode", kGameModeEndless, {}, 12, false, "12item", "12item", "12item", kPink, false, false},
    {"new best from the second game",
     kGameModeEndless,
     {8},
     20,
     false,
     "20item",
     "20item",
     "28item",
     kPink,
     true,
     true},
    {"a tie counts as a new best", kGameModeShort, {20}, 20, false, "20item", "20item", "40item", kPink, true, true},
    {"new best after sharing shows no hint",
     kGameModeEndless,
     {8},
     20,
     true,
     "20item",
     "20item",
     "28item",
     kPink,
     true,
     false},
    {"lower than the best", kGameModeShort, {20}, 8, false, "8item", "20item", "28item", kOffWhite, false, false},
    {"no capture", kGameModeEndless, {15}, 0, false, "---item", "15item", "15item", kOffWhite, false, false},
    {"no capture in a first game",
     kGameModeEndless,
     {},
     0,
     false,
     "---item",
     "---item",
     "---item",
     kOffWhite,
     false,
     false},
};

}  // namespace

// Each kind of finished game: texts, colours, badge, share hint and clap.
TEST_F(ResultLayerTest, ShowsEachKindOfGame)
{
    for (const ResultCase& c : kResultCases) {
        SCOPED_TRACE(c.name);
        // Every case starts from fresh records.
        for (int mode : {kGameModeEndless, kGameModeShort}) {
            ZVNScoreInfoEntity* record = manager()->getScoreEt(mode);
            record->setPlayCount(0);
            record->setHighScore(0);
            record->setTotalScore(0);
            record->setLastScore(0);
        }
        common()->setIsSnsPosted(c.alreadyShared);
        finishGame(c.mode, c.earlier, c.score);

        ASSERT_TRUE(label(ZVNGameResultLayer::kTagScoreLabel));
        EXPECT_EQ(label(ZVNGameResultLayer::kTagScoreLabel)->getString(), c.scoreText);
        EXPECT_EQ(label(ZVNGameResultLayer::kTagBestLabel)->getString(), c.bestText);
        EXPECT_EQ(label(ZVNGameResultLayer::kTagTotalLabel)->getString(), c.totalText);
        EXPECT_TRUE(label(ZVNGameResultLayer::kTagScoreLabel)->getColor() == kPink);
        EXPECT_TRUE(label(ZVNGameResultLayer::kTagBestLabel)->getColor() == c.bestColor);
        EXPECT_TRUE(label(ZVNGameResultLayer::kTagTotalLabel)->getColor() == kOffWhite);
        EXPECT_EQ(badge()->isVisible(), c.newBestEffects);
        EXPECT_EQ(hint()->isVisible(), c.hint);
        EXPECT_EQ(effects("game_handclap"), c.newBestEffects ? 1u : 0u);
        const char* title = c.mode == kGameModeShort ? "result_short.png" : "result_endless.png";
        EXPECT_EQ(screen_test::findSprites(result(), title).size(), 1u);
    }
}

// The badge grows in from 1.5 times, fading in to 0.9 and settling at 1.0 within 0.4 s.
TEST_F(ResultLayerTest, NewBestBadgeAnimates)
{
    finishGame(kGameModeEndless, {5}, 9);
    ASSERT_TRUE(badge()->isVisible());
    EXPECT_FLOAT_EQ(badge()->getScale(), 1.5f);
    EXPECT_EQ(badge()->getOpacity(), 0);
    advance(0.2);
    EXPECT_NEAR(badge()->getScale(), 0.9f, 0.02f);
    EXPECT_GT(badge()->getOpacity(), 240);
    advance(0.25);
    EXPECT_FLOAT_EQ(badge()->getScale(), 1.0f);
    EXPECT_EQ(badge()->getOpacity(), 255);
}

// The review prompt opens at the first result screen after the thirtieth game
// of both modes together, once, and the flag is saved.
TEST_F(ResultLayerTest, ReviewPromptOnceAtThirtiethGame)
{
    manager()->getScoreEt(kGameModeShort)->setPlayCount(10);
    finishGame(kGameModeEndless, std::vector<double>(18, 3.0), 4);  // 29 games
    EXPECT_TRUE(logContains("プレイ回数： 29"));
    EXPECT_EQ(hostCount("showReviewView"), 0u);
    EXPECT_FALSE(common()->getIsReview());

    for (int game = 30; game <= 31; ++game) {
        SCOPED_TRACE(game);
        manager()->getActiveScoreEt()->updateScore(4);
        result()->showResult();
        EXPECT_TRUE(logContains("プレイ回数： " + std::to_string(game)));
        EXPECT_EQ(hostCount("showReviewView"), 1u);
    }
    common()->setIsReview(false);
    manager()->loadData();
    EXPECT_TRUE(manager()->getCommonEt()->getIsReview());
}

// The first tap on a share button hides the hint and saves the shared flag;
// a second tap shares again without saving.
TEST_F(ResultLayerTest, ShareFlagSavedOnce)
{
    finishGame(kGameModeEndless, {3}, 7);
    ASSERT_TRUE(hint()->isVisible());
    const std::string text = manager()->getScoreComment(true, true, true, true);
    const std::size_t savesBefore = saves();

    tapButton("cmm_icon_tw_u.png", result());
    EXPECT_FALSE(hint()->isVisible());
    EXPECT_TRUE(common()->getIsSnsPosted());
    EXPECT_EQ(effects("cmm_click"), 1u);
    EXPECT_EQ(hostCount("postMsg " + text), 1u);
    EXPECT_EQ(saves(), savesBefore + 1);

    tapButton("cmm_icon_tw_u.png", result());
    EXPECT_EQ(effects("cmm_click"), 2u);
    EXPECT_EQ(hostCount("postMsg " + text), 2u);
    EXPECT_EQ(saves(), savesBefore + 1);

    common()->setIsSnsPosted(false);
    manager()->loadData();
    EXPECT_TRUE(manager()->getCommonEt()->getIsSnsPosted());
}

// Where the buttons are, which share buttons show, and what the hint does.
TEST_F(ResultLayerTest, LayoutAndShareButtons)
{
    finishGame(kGameModeEndless, {3}, 7);
    const struct {
        const char* frame;
        eng::Point anchor;
        eng::Point world;
        bool visible;
    } buttons[] = {
        {"cmm_btn_top_w_u.png", {1, 0}, {155, 12}, true},          {"cmm_btn_retry_w_u.png", {0, 0}, {165, 12}, true},
        {"cmm_btn_more_games_u.png", {0.5f, 1}, {160, 148}, true}, {"cmm_icon_tw_u.png", {1, 1}, {300, 415}, true},
        {"cmm_icon_fb_u.png", {1, 1}, {246, 415}, false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.frame);
        eng::MenuItemSprite* button = findButton(result(), b.frame);
        ASSERT_TRUE(button);
        EXPECT_TRUE(near(worldPointAt(button, b.anchor), b.world));
        EXPECT_EQ(button->isVisible(), b.visible);
    }
    // Backdrop, panel and mode title first, all centred on C; then the two menus at C.
    const char* pictures[] = {"game_bg_black.png", "result_bg.png", "result_endless.png"};
    const auto& children = result()->getChildren();
    ASSERT_GE(children.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(pictures[i]);
        auto* sprite = dynamic_cast<eng::Sprite*>(children[i].get());
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(pictures[i])));
        EXPECT_TRUE(near(worldPointAt(sprite, {0.5f, 0.5f}), {160, 240}));
    }
    for (int i = 3; i < 5; ++i) {
        ASSERT_TRUE(dynamic_cast<eng::Menu*>(children[i].get())) << i;
        EXPECT_TRUE(near(children[i]->getPosition(), {160, 240}));
    }

    // The score column hangs from its right-bottom corners; best and total at half size.
    const struct {
        int tag;
        eng::Point world;
        float factor;
    } labels[] = {
        {ZVNGameResultLayer::kTagScoreLabel, {290, 312}, 1.f},
        {ZVNGameResultLayer::kTagBestLabel, {290, 284}, 0.5f},
        {ZVNGameResultLayer::kTagTotalLabel, {290, 262}, 0.5f},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.tag);
        eng::LabelBMFont* text = label(l.tag);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->getAnchorPoint() == eng::Point(1, 0));
        EXPECT_TRUE(near(text->getPosition(), l.world));
        EXPECT_FLOAT_EQ(text->getScale(), manager()->getScale() * l.factor);
    }
    EXPECT_TRUE(near(worldPointAt(badge(), {0.5f, 0.5f}), {54, 385}));

    EXPECT_EQ(result()->getTwitterButton()->getTag(), ZVNGameResultLayer::kTagTwitterButton);
    EXPECT_EQ(result()->getFacebookButton()->getTag(), ZVNGameResultLayer::kTagFacebookButton);

    // The hidden Facebook button cannot be tapped.
    platform().tap(screen_test::worldCentre(result()->getFacebookButton()));
    EXPECT_EQ(effects("cmm_click"), 0u);

    // The hint sits under the Twitter button and blinks between 100 and 255.
    EXPECT_TRUE(near(worldPointAt(hint(), {1, 1}), {300, 381}));
    EXPECT_EQ(hint()->getZOrder(), 10);
    int lowest = 255;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        step();
        lowest = std::min<int>(lowest, hint()->getOpacity());
    }
    EXPECT_LE(lowest, 101);
    EXPECT_GE(lowest, 99);
}

// More games asks the host for its feature view; the title button returns to a new title.
TEST_F(ResultLayerTest, MoreGamesAndTitle)
{
    finishGame(kGameModeEndless, {}, 5);
    tapButton("cmm_btn_more_games_u.png", result());
    EXPECT_EQ(effects("cmm_click"), 1u);
    EXPECT_EQ(hostCount("showAdGameFeatView"), 1u);

    tapButton("cmm_btn_top_w_u.png", result());
    EXPECT_EQ(effects("cmm_click"), 2u);
    finishTransitions();
    EXPECT_TRUE(runningSceneAs<ZVNTopScene>());
}

// Retry starts one new game even when tapped twice during the cross-fade; the
// second tap still clicks.
TEST_F(ResultLayerTest, RetryTwiceStartsOneGame)
{
    finishGame(kGameModeEndless, {}, 5);
    tapButton("cmm_btn_retry_w_u.png", result());
    auto* fade = runningSceneAs<eng::TransitionCrossFade>();
    ASSERT_TRUE(fade);
    ZVNGameScene* next = ZVNGameScene::sharedInstance();
    EXPECT_EQ(fade->getInScene(), next);
    tapButton("cmm_btn_retry_w_u.png", result());
    EXPECT_EQ(effects("cmm_click"), 2u);
    EXPECT_EQ(ZVNGameScene::sharedInstance(), next);
    finishTransitions();
    EXPECT_EQ(runningScene(), next);
}

// A tap on the Facebook button counts as shared too, posted or not (this host
// has no Facebook, so nothing goes out); a second tap saves nothing.
TEST_F(ResultLayerTest, FacebookTapCountsAsShared)
{
    finishGame(kGameModeEndless, {3}, 7);
    ASSERT_TRUE(hint()->isVisible());
    const std::size_t savesBefore = saves();
    clearHostRequests();
    result()->onSnsTapped(result()->getFacebookButton());
    EXPECT_FALSE(hint()->isVisible());
    EXPECT_TRUE(common()->getIsSnsPosted());
    EXPECT_EQ(saves(), savesBefore + 1);
    EXPECT_EQ(effects("cmm_click"), 1u);
    EXPECT_TRUE(hostRequests().empty());

    result()->onSnsTapped(result()->getFacebookButton());
    EXPECT_EQ(saves(), savesBefore + 1);
    EXPECT_EQ(effects("cmm_click"), 2u);
}
