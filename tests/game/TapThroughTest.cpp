// A player's first session, tapped through at the buttons' real positions:
// title, mode select, the how-to screen before the first game, a short game
// with one capture that runs out of time, the result, retry, back to the
// title, the title's how-to screen, and a second pick that goes straight to play.
#include "ScreenTestHelpers.h"

#include "Entities/ZVNScoreInfoEntity.h"
#include "Parts/ZVNB2Sprite.h"
#include "Scenes/ZVNGameInfoLayer.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGamePauseLayer.h"
#include "Scenes/ZVNGameResultLayer.h"
#include "Scenes/ZVNHowtoLayer.h"
#include "Scenes/ZVNHowtoScene.h"
#include "Scenes/ZVNModeScene.h"
#include "Scenes/ZVNTopScene.h"

namespace {

class TapThroughTest : public ScreenFixture {
protected:
    // Taps the button and waits for the cross-fade it starts; checks the click count it adds.
    void tapAndWait(const std::string& frame, std::size_t expectedClicks, eng::Node* root = nullptr)
    {
        const std::size_t before = clicks();
        tapButton(frame, root);
        EXPECT_EQ(clicks(), before + expectedClicks) << frame;
        finishTransitions();
    }

    // The first tail cycle brings three treats and its pusher settles them.
    static constexpr double kFirstTreatsSeconds = 3.0;

    ZVNHowtoLayer* howto() { return screen_test::findFirst<ZVNHowtoLayer>(runningScene()); }

    // Grabs the lowest treat a little off its centre and drags it slowly (well
    // under the cat's thresholds) down past the capture line.
    void captureOneTreat(ZVNGameMainLayer* play)
    {
        ZVNB2Sprite* lowest = nullptr;
        for (const auto& item : play->getItems())
            if (!lowest || item->getPositionY() < lowest->getPositionY()) lowest = item.get();
        ASSERT_TRUE(lowest) << "no treat in the pile";
        const eng::Point from = lowest->getPosition() + eng::Point(0.5f, 0.5f);
        const eng::Point to(from.x, static_cast<float>(play->getCaptureLineY()) - 10);
        platform().drag(from, to, (from.y - to.y) / 100.0);  // 100 pixels per second
        step(2);
    }
};

}  // namespace

TEST_F(TapThroughTest, FirstSession)
{
    ASSERT_TRUE(runningSceneAs<ZVNTopScene>());
    ASSERT_FALSE(common()->getIsExplain());

    // Title start -> mode select.
    tapAndWait("cmm_btn_start_u.png", 1);
    ASSERT_TRUE(runningSceneAs<ZVNModeScene>());

    // The short mode, the first time -> the how-to screen with its start button only.
    tapAndWait("cmm_btn_short_u.png", 2);
    ASSERT_TRUE(runningSceneAs<ZVNHowtoScene>());
    ASSERT_TRUE(howto());
    EXPECT_TRUE(howto()->getStartButton()->isVisible());
    EXPECT_FALSE(howto()->getTopButton()->isVisible());
    EXPECT_EQ(manager()->getMode(), kGameModeShort);

    // Start -> a short game.
    tapAndWait("cmm_btn_start_u.png", 1);
    eng::RefPtr<ZVNGameScene> game = runningSceneAs<ZVNGameScene>();
    ASSERT_TRUE(game);
    EXPECT_EQ(game.get(), ZVNGameScene::sharedInstance());
    advance(kLeadInSeconds + 0.1);
    ASSERT_EQ(game->getState(), kGameStatePlaying);

    // The cat's tail sweeps the first treats in; one capture, and the HUD catches up with it.
    advance(kFirstTreatsSeconds);
    captureOneTreat(game->getMainLayer());
    EXPECT_DOUBLE_EQ(game->getMainLayer()->getScore(), 1.0);
    ASSERT_EQ(game->getState(), kGameStatePlaying) << "the cat caught the slow drag";
    advance(0.1);
    auto* hudScore =
        dynamic_cast<eng::LabelBMFont*>(game->getInfoLayer()->getChildByTag(ZVNGameInfoLayer::kTagScoreLabel));
    ASSERT_TRUE(hudScore);
    EXPECT_EQ(hudScore->getString(), "1item");

    // Both warnings come on the way; the sixty seconds run out and the result follows.
    for (int frame = 0; frame < 70 * 60 && !game->getResultLayer()->isVisible(); ++frame) step();
    EXPECT_TRUE(game->getInfoLayer()->getIsShown30sec());
    EXPECT_TRUE(game->getInfoLayer()->getIsShown10sec());
    ASSERT_TRUE(game->getResultLayer()->isVisible());
    EXPECT_EQ(game->getState(), kGameStateOver);
    auto* resultScore =
        dynamic_cast<eng::LabelBMFont*>(game->getResultLayer()->getChildByTag(ZVNGameResultLayer::kTagScoreLabel));
    ASSERT_TRUE(resultScore);
    EXPECT_EQ(resultScore->getString(), "1item");
    EXPECT_EQ(manager()->getScoreEt(kGameModeShort)->getPlayCount(), 1);

    // The game over saved the how-to flag with the record.
    manager()->loadData();
    EXPECT_TRUE(common()->getIsExplain());

    // Retry -> a new game straight away.
    tapAndWait("cmm_btn_retry_w_u.png", 1, game->getResultLayer());
    eng::RefPtr<ZVNGameScene> second = runningSceneAs<ZVNGameScene>();
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), game.get());
    EXPECT_EQ(second.get(), ZVNGameScene::sharedInstance());
    advance(kLeadInSeconds + 0.1);
    EXPECT_EQ(second->getState(), kGameStatePlaying);

    // Pause, then back to the title.
    const std::size_t beforePause = clicks();
    tapButton("cmm_icon_pause_u.png", second->getInfoLayer());
    EXPECT_EQ(clicks(), beforePause + 1);
    ASSERT_EQ(second->getState(), kGameStatePaused);
    tapAndWait("cmm_btn_top_u.png", 1, second->getPauseLayer());
    ASSERT_TRUE(runningSceneAs<ZVNTopScene>());

    // The title's how-to button -> the how-to screen with its top button only -> the title.
    tapAndWait("cmm_icon_howto_u.png", 1);
    ASSERT_TRUE(howto());
    EXPECT_FALSE(howto()->getStartButton()->isVisible());
    EXPECT_TRUE(howto()->getTopButton()->isVisible());
    tapAndWait("cmm_btn_top_u.png", 1);
    ASSERT_TRUE(runningSceneAs<ZVNTopScene>());

    // Start -> endless -> straight to the game this time.
    tapAndWait("cmm_btn_start_u.png", 1);
    tapAndWait("cmm_btn_endless_u.png", 2);
    auto* third = runningSceneAs<ZVNGameScene>();
    ASSERT_TRUE(third);
    EXPECT_EQ(third, ZVNGameScene::sharedInstance());
    EXPECT_EQ(manager()->getMode(), kGameModeEndless);
}
