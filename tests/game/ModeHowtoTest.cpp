// Mode select and how-to: the stored mode, the first game by way of the how-to
// screen, the how-to screen opened from the title, and the guards on scene changes.
#include "ScreenTestHelpers.h"

#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNHowtoLayer.h"
#include "Scenes/ZVNHowtoScene.h"
#include "Scenes/ZVNModeLayer.h"
#include "Scenes/ZVNModeScene.h"
#include "Scenes/ZVNTopScene.h"

using screen_test::findButton;
using screen_test::near;
using screen_test::worldPointAt;

namespace {

class ModeHowtoTest : public ScreenFixture {
protected:
    void showModeSelect()
    {
        eng::Director::instance().replaceScene(ZVNModeScene::create());
        step();
    }
    ZVNHowtoLayer* howto() { return screen_test::findFirst<ZVNHowtoLayer>(runningScene()); }
};

}  // namespace

// The buttons hang from their top edges at C + (0, 60), C + (0, -40), C + (0, -134).
TEST_F(ModeHowtoTest, ModeSelectLayout)
{
    showModeSelect();
    const struct {
        const char* frame;
        eng::Point topCentre;
        int tag;
    } buttons[] = {
        {"cmm_btn_short_u.png", {160, 300}, ZVNModeLayer::kTagShortButton},
        {"cmm_btn_endless_u.png", {160, 200}, ZVNModeLayer::kTagEndlessButton},
        {"cmm_btn_top_u.png", {160, 106}, eng::kNoTag},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.frame);
        eng::MenuItemSprite* button = findButton(runningScene(), b.frame);
        ASSERT_TRUE(button);
        EXPECT_TRUE(near(worldPointAt(button, {0.5f, 1.f}), b.topCentre));
        EXPECT_EQ(button->getTag(), b.tag);
    }
    const auto backgrounds = screen_test::findSprites(runningScene(), "mode_bg.png");
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_TRUE(near(worldPointAt(backgrounds[0], {0.5f, 0.5f}), {160, 240}));
}

// Once the how-to screen has been seen, a mode button stores its mode, clicks
// twice and goes straight to a new shared game scene.
TEST_F(ModeHowtoTest, ModeButtonStoresModeAndStartsGame)
{
    const struct {
        const char* frame;
        GameMode mode;
    } cases[] = {{"cmm_btn_short_u.png", kGameModeShort}, {"cmm_btn_endless_u.png", kGameModeEndless}};
    common()->setIsExplain(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        manager()->setMode(c.mode == kGameModeShort ? kGameModeEndless : kGameModeShort);
        showModeSelect();
        const std::size_t clicksBefore = clicks();
        tapButton(c.frame);
        EXPECT_EQ(manager()->getMode(), c.mode);
        EXPECT_EQ(clicks(), clicksBefore + 2);
        finishTransitions();
        auto* game = runningSceneAs<ZVNGameScene>();
        ASSERT_TRUE(game);
        EXPECT_EQ(game, ZVNGameScene::sharedInstance());
    }
}

// The first pick goes by way of the how-to screen with only its start button;
// isExplain is set in memory only, until the next save.
TEST_F(ModeHowtoTest, FirstGameGoesThroughHowto)
{
    ASSERT_FALSE(common()->getIsExplain());
    showModeSelect();
    const std::size_t savesBefore = saves();
    tapButton("cmm_btn_endless_u.png");
    finishTransitions();
    ASSERT_TRUE(runningSceneAs<ZVNHowtoScene>());
    ASSERT_TRUE(howto());
    EXPECT_TRUE(howto()->getStartButton()->isVisible());
    EXPECT_FALSE(howto()->getTopButton()->isVisible());
    EXPECT_TRUE(common()->getIsExplain());
    EXPECT_FALSE(common()->getIsExplainBeforeGame());  // read once by the how-to screen
    EXPECT_TRUE(near(worldPointAt(howto()->getStartButton(), {0.5f, 1.f}), {160, 106}));

    const std::size_t clicksBefore = clicks();
    tapButton("cmm_btn_start_u.png");
    EXPECT_EQ(clicks(), clicksBefore + 1);
    finishTransitions();
    auto* game = runningSceneAs<ZVNGameScene>();
    ASSERT_TRUE(game);
    EXPECT_EQ(game, ZVNGameScene::sharedInstance());
    EXPECT_EQ(manager()->getMode(), kGameModeEndless);

    // Nothing was saved on the way: closing the application now would show the
    // how-to screen again next time.
    EXPECT_EQ(saves(), savesBefore);
}

// Opened from the title, the how-to screen shows only its top button, before
// and after a first game; the top button goes back to the title.
TEST_F(ModeHowtoTest, TitleHowtoShowsTopButtonOnly)
{
    for (bool explained : {false, true}) {
        SCOPED_TRACE(explained);
        common()->setIsExplain(explained);
        common()->setIsExplainBeforeGame(true);  // left over from a way to a game
        eng::Director::instance().replaceScene(ZVNTopScene::create());
        step();
        tapButton("cmm_icon_howto_u.png");
        finishTransitions();
        ASSERT_TRUE(howto());
        EXPECT_FALSE(howto()->getStartButton()->isVisible());
        EXPECT_TRUE(howto()->getTopButton()->isVisible());
        EXPECT_TRUE(near(worldPointAt(howto()->getTopButton(), {0.5f, 1.f}), {160, 106}));
        EXPECT_TRUE(near(worldPointAt(howto()->getStartButton(), {0.5f, 1.f}), {160, 106}));
        const auto pictures = screen_test::findSprites(howto(), "howto_bg.png");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_TRUE(near(worldPointAt(pictures[0], {0.5f, 0.5f}), {160, 240}));

        // Both buttons share one place; only the visible one answers.
        tapButton("cmm_btn_top_u.png");
        finishTransitions();
        EXPECT_TRUE(runningSceneAs<ZVNTopScene>());
        EXPECT_EQ(ZVNGameScene::sharedInstance(), nullptr);
    }
}

// Two quick taps on the mode buttons change the scene once and keep the first tap's mode.
TEST_F(ModeHowtoTest, SecondModeTapIsIgnored)
{
    common()->setIsExplain(true);
    showModeSelect();
    tapButton("cmm_btn_short_u.png");
    auto* fade = runningSceneAs<eng::TransitionCrossFade>();
    ASSERT_TRUE(fade);
    tapButton("cmm_btn_endless_u.png", fade->getOutScene());
    step();
    EXPECT_EQ(runningScene(), fade);
    EXPECT_EQ(manager()->getMode(), kGameModeShort);
    EXPECT_EQ(clicks(), 2u);
    finishTransitions();
    EXPECT_TRUE(runningSceneAs<ZVNGameScene>());
}

// The mode screen's top button returns to a fresh title.
TEST_F(ModeHowtoTest, ModeTopButtonReturnsToTitle)
{
    showModeSelect();
    tapButton("cmm_btn_top_u.png");
    EXPECT_EQ(clicks(), 1u);
    finishTransitions();
    EXPECT_TRUE(runningSceneAs<ZVNTopScene>());
}

// On both screens the back key sends "ExitAd" to the host and nothing else happens.
TEST_F(ModeHowtoTest, BackKeyStaysOnScreen)
{
    const eng::RefPtr<eng::Scene> screens[] = {ZVNModeScene::create(), ZVNHowtoScene::create()};
    for (eng::Scene* screen : screens) {
        eng::Director::instance().replaceScene(screen);
        step();
        platform().clearLog();
        const std::size_t boxesBefore = platform().messageBoxes().size();
        platform().backKey();
        advance(0.5);
        SCOPED_TRACE(typeid(*screen).name());
        EXPECT_EQ(runningScene(), screen);
        EXPECT_EQ(platform().logCount("keyBackClicked()"), 1u);
        ASSERT_EQ(platform().messageBoxes().size(), boxesBefore + 1);
        EXPECT_EQ(platform().messageBoxes().back(), std::make_pair(std::string("ExitAd"), std::string("command")));
    }
}
