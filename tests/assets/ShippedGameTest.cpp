// Whole games on the shipped data, tapped through at the buttons' real
// positions: title, mode select, how-to, play with captures, the pause
// overlay, the crow, the chicken and the fly, a caught ending and the result
// in the endless mode; a short game that runs out of time. Along the way every
// label's text must be in its font, and at the end the log must hold no line
// about a missing frame, font, texture, sound or file.
#include "ShippedData.h"

#include "Entities/ZVNScoreInfoEntity.h"
#include "Parts/ZVNB2Sprite.h"
#include "Parts/ZVNCatSprite.h"
#include "Scenes/ZVNGameInfoLayer.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGamePauseLayer.h"
#include "Scenes/ZVNGameResultLayer.h"
#include "Scenes/ZVNHowtoScene.h"
#include "Scenes/ZVNModeScene.h"
#include "Scenes/ZVNTopScene.h"
#include "Utils/ZVNB2dUtils.h"

#include <box2d/box2d.h>

namespace {

class ShippedGameTest : public ShippedFixture {
protected:
    ZVNGameScene* game() const { return ZVNGameScene::sharedInstance(); }
    ZVNGameMainLayer* play() const { return game() ? game()->getMainLayer() : nullptr; }
    ZVNCatSprite* cat() const { return play() ? play()->getCat() : nullptr; }

    // Runs frames until `done()` holds, at most `seconds`; false when it never did.
    template <class Pred>
    bool stepUntil(Pred done, double seconds)
    {
        const int frames = static_cast<int>(seconds / platform().dt()) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // Title -> mode select -> the mode's button -> (how-to, the first time) -> the game's lead-in done.
    void startFromTheTitle(const std::string& modeButton)
    {
        ASSERT_TRUE(runningSceneAs<ZVNTopScene>());
        expectLabelsHaveTheirGlyphs("title");
        tapAndWait("cmm_btn_start_u.png");
        ASSERT_TRUE(runningSceneAs<ZVNModeScene>());
        tapAndWait(modeButton);
        if (runningSceneAs<ZVNHowtoScene>()) tapAndWait("cmm_btn_start_u.png");
        ASSERT_TRUE(runningSceneAs<ZVNGameScene>());
        ASSERT_TRUE(stepUntil([&] { return game()->getState() == kGameStatePlaying; }, kLeadInSeconds + 0.5));
        ASSERT_TRUE(play()->getIsPlaying());
        expectLabelsHaveTheirGlyphs("play");
    }

    // The tail cycles have filled the pile and the tail rests.
    void waitForPile()
    {
        ASSERT_TRUE(stepUntil([&] { return !play()->getIsAddingItems() && play()->getItems().count() > 6; }, 20.0));
    }

    // The lowest treat of the pile, grabbed a little off its centre and dragged
    // slowly (100 px/s) down past the capture line.
    void dragOutOfThePile()
    {
        ZVNB2Sprite* lowest = nullptr;
        for (const auto& item : play()->getItems())
            if (!lowest || item->getPositionY() < lowest->getPositionY()) lowest = item.get();
        ASSERT_TRUE(lowest) << "no treat in the pile";
        const double before = play()->getScore();
        const eng::Point from = lowest->getPosition() + eng::Point(0.5f, 0.5f);
        const eng::Point to(from.x, static_cast<float>(play()->getCaptureLineY()) - 10);
        platform().drag(from, to, (from.y - to.y) / 100.0);
        step(2);
        EXPECT_EQ(play()->getScore(), before + 1) << "the drag from (" << from.x << ", " << from.y << ") took nothing";
    }

    // One quick capture while the cat sleeps: a treat put on the capture line and touched there.
    void captureOne()
    {
        ASSERT_TRUE(
            stepUntil([&] { return cat()->getState() == kCatStateSleep && play()->getItems().count() > 0; }, 30.0));
        const eng::Point line(80.f, static_cast<float>(play()->getCaptureLineY()));
        ZVNB2Sprite* treat = play()->getItems().at(0);
        treat->setPosition(line);
        treat->getBody()->SetTransform(ZVNB2dUtils::toMeters(line), 0.f);
        platform().touchDown(line);
        step();
        platform().touchUp(line);
        step();
    }

    void pauseAndResume()
    {
        tapButton("cmm_icon_pause_u.png", game()->getInfoLayer());
        ASSERT_EQ(game()->getState(), kGameStatePaused);
        ASSERT_TRUE(game()->getPauseLayer()->isVisible());
        EXPECT_EQ(screen_test::findSprites(game()->getPauseLayer(), "game_bg_black.png").size(), 1u);
        advance(0.5);
        tapButton("cmm_btn_back_w_u.png", game()->getPauseLayer());
        EXPECT_EQ(game()->getState(), kGameStatePlaying);
    }

    bool resultShown() const { return game()->getResultLayer()->isVisible(); }
};

}  // namespace

TEST_F(ShippedGameTest, EndlessGameWithEveryVisitorEndsCaught)
{
    EXPECT_EQ(eng::FileUtils::instance().resourceRoot(), shipped::resourceDir());
    startFromTheTitle("cmm_btn_endless_u.png");
    ASSERT_EQ(manager()->getMode(), kGameModeEndless);
    EXPECT_TRUE(logContains("ptmRatio = 32.000000")) << "the shape file was not read";

    // Every treat the supply hands out has its frame.
    for (const std::string& number : play()->getItemNames())
        EXPECT_TRUE(eng::SpriteFrameCache::instance().hasFrame("ps_game_item" + number + ".png")) << number;

    waitForPile();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        dragOutOfThePile();
        waitForPile();
    }
    pauseAndResume();

    // Up to level 6: from level 2 the birds come, from level 6 the fly.
    while (play()->getCapturedCount() < 50 && !HasFatalFailure()) captureOne();
    ASSERT_EQ(play()->getLevel(), 6);
    ASSERT_TRUE(play()->getIsPlaying());
    const bool allCame = stepUntil(
        [&] { return effects("game_crow") > 0 && effects("game_chicken") > 0 && effects("game_fly") > 0; }, 240.0);
    EXPECT_TRUE(allCame) << "crow " << effects("game_crow") << ", chicken " << effects("game_chicken") << ", fly "
                         << effects("game_fly");
    ASSERT_TRUE(play()->getIsPlaying()) << "nobody held a treat, yet the game ended";

    // Hold a treat until a visitor wakes the cat: caught, the punch, the result.
    ASSERT_TRUE(stepUntil([&] { return cat()->getState() == kCatStateSleep; }, 10.0));
    const eng::Point park(80.f, 140.f);
    ZVNB2Sprite* treat = play()->getItems().at(0);
    treat->setPosition(park);
    treat->getBody()->SetTransform(ZVNB2dUtils::toMeters(park), 0.f);
    platform().touchDown(park);
    step();
    ASSERT_EQ(play()->getHoldItem(), treat);
    ASSERT_TRUE(stepUntil([&] { return !play()->getIsPlaying(); }, 120.0));
    EXPECT_TRUE(play()->getIsCaught());
    platform().touchUp(park);
    ASSERT_TRUE(stepUntil([&] { return resultShown(); }, 10.0));
    EXPECT_EQ(effects("game_punch"), 1u) << "the punch frames ran their course";
    advance(3.0);  // the score counts up
    expectLabelsHaveTheirGlyphs("result");
    EXPECT_EQ(manager()->getScoreEt(kGameModeEndless)->getLastScore(), 50.0);

    tapAndWait("cmm_btn_top_w_u.png", game()->getResultLayer());
    ASSERT_TRUE(runningSceneAs<ZVNTopScene>());
    expectLabelsHaveTheirGlyphs("title after a game");
    expectNoMissingData("the endless game");
}

TEST_F(ShippedGameTest, ShortGameRunsOutOfTime)
{
    startFromTheTitle("cmm_btn_short_u.png");
    ASSERT_EQ(manager()->getMode(), kGameModeShort);
    waitForPile();
    dragOutOfThePile();
    captureOne();
    pauseAndResume();

    ASSERT_TRUE(stepUntil([&] { return resultShown(); }, 70.0));
    EXPECT_TRUE(game()->getInfoLayer()->getIsShown30sec());
    EXPECT_TRUE(game()->getInfoLayer()->getIsShown10sec());
    EXPECT_FALSE(play()->getIsCaught());
    advance(3.0);
    expectLabelsHaveTheirGlyphs("result");
    EXPECT_EQ(manager()->getScoreEt(kGameModeShort)->getLastScore(), 2.0);

    // Retry: a second short game straight away.
    tapAndWait("cmm_btn_retry_w_u.png", game()->getResultLayer());
    ASSERT_TRUE(stepUntil([&] { return game()->getState() == kGameStatePlaying; }, kLeadInSeconds + 0.5));
    advance(5.0);
    expectLabelsHaveTheirGlyphs("second game");
    expectNoMissingData("the short games");
}

// The plate as the room picture draws it (design pixels, y up).
constexpr float kPlateX = 258, kPlateY = 112, kPlateRadiusX = 80, kPlateRadiusY = 40;

// Refill after refill, the pusher leaves every treat's centre well inside the plate's rim.
TEST_F(ShippedGameTest, SweptTreatsRestOnThePlate)
{
    startFromTheTitle("cmm_btn_endless_u.png");
    for (int refill = 0; refill < 6; ++refill) {
        SCOPED_TRACE(refill);
        waitForPile();
        advance(1.0);
        for (const auto& treat : play()->getItems()) {
            const eng::Point p = treat->getPosition();
            const float dx = (p.x - kPlateX) / kPlateRadiusX, dy = (p.y - kPlateY) / kPlateRadiusY;
            EXPECT_LT(dx * dx + dy * dy, 0.8f) << "a treat rests at (" << p.x << ", " << p.y << "), off the plate";
        }
        for (int i = 0; i < 3; ++i) dragOutOfThePile();
    }
    EXPECT_EQ(play()->getScore(), 18.0);
}

bool overlaps(const eng::Rect& a, const eng::Rect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The mode badge hangs above the HUD's score label, clear of its letters, however long the score.
TEST_F(ShippedGameTest, ModeBadgeClearsTheScoreLabel)
{
    for (const char* mode : {"cmm_btn_endless_u.png", "cmm_btn_short_u.png"}) {
        SCOPED_TRACE(mode);
        startFromTheTitle(mode);
        if (HasFatalFailure()) return;
        const char* badgeFrame =
            manager()->getMode() == kGameModeShort ? "game_mode_short.png" : "game_mode_endless.png";
        const std::vector<eng::Sprite*> badges = screen_test::findSprites(game()->getInfoLayer(), badgeFrame);
        ASSERT_EQ(badges.size(), 1u);
        const eng::Rect badge = screen_test::worldRect(badges[0]);
        auto* label =
            dynamic_cast<eng::LabelBMFont*>(game()->getInfoLayer()->getChildByTag(ZVNGameInfoLayer::kTagScoreLabel));
        ASSERT_TRUE(label);
        for (const char* text : {"0item", "1234item"}) {
            label->setString(text);
            ASSERT_FALSE(label->glyphs().empty()) << text;
            for (const auto& glyph : label->glyphs()) {
                const eng::Point a = label->convertToWorldSpace(glyph.quad.origin);
                const eng::Point b = label->convertToWorldSpace(
                    {glyph.quad.origin.x + glyph.quad.size.width, glyph.quad.origin.y + glyph.quad.size.height});
                const eng::Rect letter(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                       std::abs(b.y - a.y));
                EXPECT_FALSE(overlaps(letter, badge))
                    << text << ": a letter at y " << letter.minY() << ".." << letter.maxY() << ", x " << letter.minX()
                    << ".." << letter.maxX() << " runs into the badge at y " << badge.minY() << ".." << badge.maxY()
                    << ", x " << badge.minX() << ".." << badge.maxX();
            }
        }
        // Back to the title for the other mode.
        tapButton("cmm_icon_pause_u.png", game()->getInfoLayer());
        tapAndWait("cmm_btn_top_u.png", game()->getPauseLayer());
    }
}

// The log check above must recognise the engine's own lines: each kind of
// missing data, provoked here, is spotted; ordinary lines are not.
TEST_F(ShippedFixture, MissingDataLinesAreSpotted)
{
    ASSERT_TRUE(shipped::missingDataIn(logLines()).empty()) << shipped::joined(shipped::missingDataIn(logLines()));
    const std::vector<std::string> ordinary(logLines().begin(), logLines().end());
    ASSERT_FALSE(ordinary.empty());

    struct Provocation {
        const char* what;
        void (*provoke)();
    };
    const Provocation provocations[] = {
        {"frame", [] { eng::SpriteFrameCache::instance().spriteFrameByName("no_such_frame.png"); }},
        {"sprite", [] { eng::Sprite::createWithSpriteFrameName("no_such_sprite.png"); }},
        {"sheet", [] { eng::SpriteFrameCache::instance().addSpriteFramesWithFile("no_such_sheet.plist"); }},
        {"texture", [] { eng::TextureCache::instance().textureForFile("no_such_texture.png"); }},
        {"font", [] { eng::LabelBMFont::create("1", "no_such_font.fnt"); }},
        {"file",
         [] {
             std::string bytes;
             eng::FileUtils::instance().readFile("no_such_file.txt", bytes);
         }},
        {"sound", [] { eng::Audio::instance().playEffect("no_such_sound.mp3"); }},
        {"physics sprite", [] { ZVNB2Sprite::createWithSpriteFrameName("no_such_treat.png"); }},
    };
    for (const Provocation& p : provocations) {
        SCOPED_TRACE(p.what);
        const std::size_t before = logLines().size();
        p.provoke();
        ASSERT_GT(logLines().size(), before) << "nothing was logged";
        const std::vector<std::string> fresh(logLines().begin() + static_cast<std::ptrdiff_t>(before),
                                             logLines().end());
        EXPECT_FALSE(shipped::missingDataIn(fresh).empty()) << "not spotted:" << shipped::joined(fresh);
    }
}
