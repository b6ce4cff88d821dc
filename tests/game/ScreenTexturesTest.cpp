// What each screen change asks of the renderer's textures. With no renderer
// the requests wait in the texture cache, so the test reads what a screen
// asked for: the front end and the game screen give back each other's
// sheets and have them decoded ahead of the ways that lead there, and a new
// game uploads its later sheet apart from the two it draws at once, whose
// storage the screens before it have made (one while a button that starts
// the game is held).
#include "ScreenTestHelpers.h"

#include "Scenes/ZVNGameInfoLayer.h"
#include "Scenes/ZVNGamePauseLayer.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNTopScene.h"

#include <set>

namespace {

const std::set<std::string> kPlayTextures = {"game_parts1.png", "game_parts2.png", "game_parts3.png", "fnt_score.png"};
const std::set<std::string> kFrontEndTextures = {"other_parts1.png", "fnt_version.png"};

std::set<std::string> fileNames(const std::vector<eng::RefPtr<eng::Texture>>& textures)
{
    std::set<std::string> names;
    for (const auto& texture : textures) names.insert(texture->path().substr(texture->path().rfind('/') + 1));
    return names;
}

class ScreenTexturesTest : public ScreenFixture {
protected:
    struct Requests {
        std::set<std::string> release, decodeAhead, uploadAhead, storageAhead;
    };
    // What was asked since the last call.
    static Requests take()
    {
        eng::TextureCache& cache = eng::TextureCache::instance();
        return {fileNames(cache.takeReleaseRequests()), fileNames(cache.takeDecodeAheadRequests()),
                fileNames(cache.takeUploadAheadRequests()), fileNames(cache.takeStorageAheadRequests())};
    }
};

TEST_F(ScreenTexturesTest, EachKindOfScreenGivesBackTheOthersSheetsAndDecodesThemAhead)
{
    ASSERT_TRUE(runningSceneAs<ZVNTopScene>());
    step();
    Requests launch = take();
    EXPECT_EQ(launch.decodeAhead, kPlayTextures) << "the title waits for the player: the game's sheets decode";
    EXPECT_TRUE(launch.uploadAhead.empty());

    tapAndWait("cmm_btn_start_u.png");
    tapAndWait("cmm_btn_endless_u.png");
    tapAndWait("cmm_btn_start_u.png");  // the how-to's start
    eng::RefPtr<ZVNGameScene> game = runningSceneAs<ZVNGameScene>();
    ASSERT_TRUE(game);
    Requests shown = take();
    EXPECT_EQ(shown.uploadAhead, std::set<std::string>{"game_parts3.png"}) << "drawn only from the ready label on";
    EXPECT_EQ(shown.release, kFrontEndTextures) << "once the game screen has faded in";
    EXPECT_TRUE(shown.decodeAhead.empty());

    advance(1.0);
    tapButton("cmm_icon_pause_u.png", game->getInfoLayer());
    ASSERT_EQ(game->getState(), kGameStatePaused);
    Requests paused = take();
    EXPECT_EQ(paused.decodeAhead, kFrontEndTextures) << "a way back to the title";
    EXPECT_TRUE(paused.release.empty());

    tapAndWait("cmm_btn_top_u.png", game->getPauseLayer());
    ASSERT_TRUE(runningSceneAs<ZVNTopScene>());
    Requests back = take();
    EXPECT_EQ(back.release, kPlayTextures) << "the title holds no play sheet";
    EXPECT_EQ(back.decodeAhead, kPlayTextures) << "and has them decoded for the next game";
    EXPECT_TRUE(back.uploadAhead.empty());
}

TEST_F(ScreenTexturesTest, TheGamesFirstSheetsAreMadeOnTheScreensBeforeItTheLargerWhileAStartIsHeld)
{
    const std::set<std::string> small = {"game_parts2.png"}, large = {"game_parts1.png"};
    const std::set<std::string> both = {"game_parts1.png", "game_parts2.png"};
    const std::set<std::string> none;
    step();
    take();
    tapAndWait("cmm_btn_start_u.png");
    EXPECT_EQ(take().storageAhead, small) << "the mode select: a game is a tap away (or two)";

    // Before a first game a mode leads to the how-to: holding one readies nothing.
    const eng::Point endless = buttonCentre("cmm_btn_endless_u.png");
    platform().touchDown(endless);
    step();
    EXPECT_EQ(take().storageAhead, none);
    tapAndWait("cmm_btn_endless_u.png");
    EXPECT_EQ(take().storageAhead, small) << "the how-to before a first game";

    const eng::Point start = buttonCentre("cmm_btn_start_u.png");
    platform().touchDown(start);
    step();
    EXPECT_EQ(take().storageAhead, both) << "the start held";
    platform().touchMove({start.x, start.y - 100});
    platform().touchUp({start.x, start.y - 100});
    step();
    Requests givenUp = take();
    EXPECT_EQ(givenUp.release, large) << "lifted off the button: no game, the how-to holds the small sheet only";
    EXPECT_EQ(givenUp.decodeAhead, large) << "decoded again, as the title has it";
    ASSERT_FALSE(runningSceneAs<ZVNGameScene>());

    platform().touchDown(start);
    step();
    EXPECT_EQ(take().storageAhead, both);
    platform().touchUp(start);
    finishTransitions();
    eng::RefPtr<ZVNGameScene> game = runningSceneAs<ZVNGameScene>();
    ASSERT_TRUE(game);
    EXPECT_EQ(take().release, kFrontEndTextures) << "tapped: the game's sheets stay";

    advance(1.0);
    tapButton("cmm_icon_pause_u.png", game->getInfoLayer());
    tapAndWait("cmm_btn_top_u.png", game->getPauseLayer());
    tapAndWait("cmm_btn_start_u.png");
    take();
    platform().touchDown(buttonCentre("cmm_btn_short_u.png"));
    step();
    EXPECT_EQ(take().storageAhead, both) << "after the first game a mode's tap starts the game at once";
}

}  // namespace
