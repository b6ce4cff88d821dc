// The cat: its parts, state entries and log lines, the return-to-sleep timer,
// pausing, and the animations its states start and stop.
#include "PlayTestHelpers.h"

namespace {

class CatTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        startGame();  // level 1: nothing but the test touches the cat
        ASSERT_TRUE(cat());
    }
    eng::Node* part(int tag) { return cat()->getChildByTag(tag); }
    std::size_t lines(const char* state) { return logCount(std::string("★ステータス：") + state); }
};

}  // namespace

TEST_F(CatTest, NewCatSleepsWithSevenPartsInOrder)
{
    EXPECT_EQ(lines("sleep"), 1u);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
    EXPECT_EQ(cat()->getLastPreAwakeTime(), 0.f);
    EXPECT_EQ(cat()->getLastAwakeTime(), 0.f);
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagFace), "ps_game_cat_sleep.png"));

    struct Part {
        int tag;
        const char* firstFrame;
    };
    const Part parts[] = {
        {0, "ps_game_cat_body01.png"}, {1, "ps_game_cat_sleep.png"},     {2, "ps_game_cat_mouth01.png"},
        {5, "ps_game_cat_ear01.png"},  {3, "ps_game_cat_foreleg01.png"}, {4, "ps_game_cat_hindleg01.png"},
        {6, "ps_game_eff_awake.png"},
    };
    // The cat itself draws nothing: no picture, zero size; only its parts show.
    EXPECT_FALSE(cat()->getDisplayFrame());
    EXPECT_EQ(cat()->getContentSize(), eng::Size(0, 0));
    ASSERT_EQ(cat()->getChildrenCount(), 7u);
    for (const Part& p : parts) {
        SCOPED_TRACE(p.tag);
        eng::Node* node = part(p.tag);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getZOrder(), p.tag);
        EXPECT_EQ(node->getPosition(), eng::Point(0, 0));
        EXPECT_EQ(node->getAnchorPoint(), eng::Point(0.5f, 0.5f));  // every part centred on the cat
        EXPECT_EQ(node->isVisible(), p.tag != ZVNCatSprite::kTagAwakeEffect);
    }
    // The legs' loops start on their first frames; the effect and ear show theirs from creation.
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagEar), "ps_game_cat_ear01.png"));
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagAwakeEffect), "ps_game_eff_awake.png"));
}

TEST_F(CatTest, EnteringTheSameStateAgainDoesNothing)
{
    cat()->sleep();
    EXPECT_EQ(lines("sleep"), 1u);

    play()->setTime(2.0);
    cat()->preAwake(playTime());
    play()->setTime(3.0);
    cat()->preAwake(playTime());
    EXPECT_EQ(lines("preawake"), 1u);
    EXPECT_EQ(cat()->getLastPreAwakeTime(), 2.f);

    play()->setTime(4.0);
    cat()->awake(playTime());
    play()->setTime(5.0);
    cat()->awake(playTime());
    EXPECT_EQ(lines("awake"), 1u);
    EXPECT_EQ(cat()->getLastAwakeTime(), 4.f);
    EXPECT_EQ(cat()->getState(), kCatStateAwake);

    cat()->sleep();
    cat()->sleep();
    EXPECT_EQ(lines("sleep"), 2u);
}

TEST_F(CatTest, PreAwakeStartsFaceAndEarAndHoldsTheMouth)
{
    cat()->preAwake(playTime());
    EXPECT_EQ(cat()->getState(), kCatStatePreAwake);
    EXPECT_TRUE(part(ZVNCatSprite::kTagMouth)->isPaused());
    EXPECT_FALSE(part(ZVNCatSprite::kTagBody)->isPaused());
    EXPECT_FALSE(part(ZVNCatSprite::kTagAwakeEffect)->isVisible());
    advance(0.25);
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagFace), "ps_game_cat_preawake03.png"));
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagEar), "ps_game_cat_ear03.png"));
    // The ear plays once and keeps its fifth frame, also after the cat sleeps again.
    advance(0.5);
    cat()->sleep();
    advance(3.0);
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagEar), "ps_game_cat_ear05.png"));
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagFace), "ps_game_cat_sleep.png"));
    EXPECT_FALSE(part(ZVNCatSprite::kTagMouth)->isPaused());
    // The next pre-awake restarts the ear from its first frame.
    cat()->preAwake(playTime());
    advance(0.05);
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagEar), "ps_game_cat_ear01.png"));
}

// The pre-awake face: 01..20, 20 held for 2 s, 19..16 (4.4 s a pass), ten passes, then it keeps 16.
TEST_F(CatTest, PreAwakeFacePlaysTenPassesAndKeepsItsLastFrame)
{
    eng::Node* face = part(ZVNCatSprite::kTagFace);
    cat()->preAwake(playTime());  // no return to sleep: the face runs its whole course
    int frames = 0;
    auto until = [&](double seconds) {
        while (frames * static_cast<double>(platform().dt()) < seconds - 1e-9) {
            step();
            ++frames;
        }
    };
    struct Moment {
        double at;
        const char* frame;
    };
    // Sampled in the middle of a frame's 0.1 s slot.
    const Moment moments[] = {
        {0.05, "01"},  {0.95, "10"},  {1.95, "20"},  {3.05, "20"}, {3.95, "20"}, {4.05, "19"},
        {4.25, "17"},  {4.35, "16"},  {4.45, "01"},  {6.35, "20"}, {8.75, "16"}, {8.85, "01"},
        {39.65, "01"}, {43.95, "16"}, {44.05, "16"}, {60.0, "16"},
    };
    for (const Moment& m : moments) {
        until(m.at);
        SCOPED_TRACE(m.at);
        EXPECT_TRUE(shows(face, std::string("ps_game_cat_preawake") + m.frame + ".png"));
    }
    EXPECT_EQ(face->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(cat()->getState(), kCatStatePreAwake);
    EXPECT_TRUE(part(ZVNCatSprite::kTagMouth)->isPaused());
}

TEST_F(CatTest, AwakeShowsItsFaceAndShakesTheEffect)
{
    cat()->awake(playTime());
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagFace), "ps_game_cat_awake.png"));
    EXPECT_TRUE(part(ZVNCatSprite::kTagBody)->isPaused());
    EXPECT_TRUE(part(ZVNCatSprite::kTagMouth)->isPaused());
    eng::Node* effect = part(ZVNCatSprite::kTagAwakeEffect);
    EXPECT_TRUE(effect->isVisible());

    struct Sample {
        int frames;
        float x, y;
    };
    // Frames at 1/60 s: 0.08 s is frame 4.8, so frame 5 has just passed (10, 10).
    const Sample shake[] = {{5, 10.f, 10.f}, {10, -10.f, -10.f}, {13, 0.f, 0.f}};
    int done = 0;
    for (const Sample& s : shake) {
        step(s.frames - done);
        done = s.frames;
        SCOPED_TRACE(s.frames);
        EXPECT_NEAR(effect->getPositionX(), s.x, 3.f);
        EXPECT_NEAR(effect->getPositionY(), s.y, 3.f);
    }
    EXPECT_EQ(effect->getPosition(), eng::Point(0, 0));

    cat()->sleep();
    EXPECT_FALSE(effect->isVisible());
    EXPECT_FALSE(part(ZVNCatSprite::kTagBody)->isPaused());
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagFace), "ps_game_cat_sleep.png"));
}

// preawakeAndSleep(3), then preawakeAndSleep(10) a second later: the first deadline stands.
TEST_F(CatTest, SecondPreAwakeKeepsTheFirstDeadline)
{
    const double t0 = play()->getTime();
    cat()->preawakeAndSleep(3.f, playTime());
    advance(1.0);
    cat()->preawakeAndSleep(10.f, playTime());
    EXPECT_FLOAT_EQ(cat()->getLastPreAwakeTime(), static_cast<float>(t0));
    advance(1.9);
    EXPECT_EQ(cat()->getState(), kCatStatePreAwake);
    advance(0.2);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
}

// awakeAndSleep(5) on a cat whose return to sleep is due in one second: a fresh 5 s timer.
TEST_F(CatTest, AwakeningDropsThePendingReturnToSleep)
{
    cat()->preawakeAndSleep(2.f, playTime());
    advance(1.0);
    cat()->awakeAndSleep(5.f, playTime());
    advance(4.9);
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    advance(0.2);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
}

TEST_F(CatTest, AwakeningAnAwakeCatDoesNotExtendIt)
{
    cat()->awakeAndSleep(2.f, playTime());
    advance(1.0);
    cat()->awakeAndSleep(5.f, playTime());
    advance(0.9);
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    advance(0.2);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
    EXPECT_EQ(logCount("★ステータス：awake"), 1u);
}

TEST_F(CatTest, PauseHoldsTheReturnToSleep)
{
    cat()->preawakeAndSleep(2.f, playTime());
    advance(1.0);
    play()->pauseGame();
    advance(5.0);
    EXPECT_EQ(cat()->getState(), kCatStatePreAwake);
    play()->startGame();
    advance(0.9);
    EXPECT_EQ(cat()->getState(), kCatStatePreAwake);
    advance(0.2);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
}

TEST_F(CatTest, PauseFreezesThePartsAndResumeRestartsBodyAndMouthEvenAwake)
{
    cat()->awake(playTime());
    play()->pauseGame();
    EXPECT_TRUE(cat()->isPaused());
    for (const auto& child : cat()->getChildren()) EXPECT_TRUE(child->isPaused());
    play()->startGame();
    EXPECT_FALSE(cat()->isPaused());
    for (const auto& child : cat()->getChildren()) EXPECT_FALSE(child->isPaused());
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagFace), "ps_game_cat_awake.png"));
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    // Body and mouth animate again (no hold of their loops lasts 2.5 s), the face stays awake.
    auto* body = dynamic_cast<eng::Sprite*>(part(ZVNCatSprite::kTagBody));
    auto* mouth = dynamic_cast<eng::Sprite*>(part(ZVNCatSprite::kTagMouth));
    eng::SpriteFrame* bodyFrame = body->getDisplayFrame();
    eng::SpriteFrame* mouthFrame = mouth->getDisplayFrame();
    bool bodyMoved = false, mouthMoved = false;
    for (int i = 0; i < 150; ++i) {
        step();
        bodyMoved = bodyMoved || body->getDisplayFrame() != bodyFrame;
        mouthMoved = mouthMoved || mouth->getDisplayFrame() != mouthFrame;
    }
    EXPECT_TRUE(bodyMoved);
    EXPECT_TRUE(mouthMoved);
    EXPECT_TRUE(shows(part(ZVNCatSprite::kTagFace), "ps_game_cat_awake.png"));
}

// Body and mouth loops: 70 frames of 0.1 s; 01..20 rising, held, falling, held.
TEST_F(CatTest, BodyAndMouthLoopInStep)
{
    eng::Node* body = part(ZVNCatSprite::kTagBody);
    eng::Node* mouth = part(ZVNCatSprite::kTagMouth);
    for (int i = 0; i < 140; ++i) {
        step(3);
        // Whatever frame the body shows, the mouth shows the same number.
        auto* b = dynamic_cast<eng::Sprite*>(body);
        auto* m = dynamic_cast<eng::Sprite*>(mouth);
        ASSERT_TRUE(b && m && b->getDisplayFrame() && m->getDisplayFrame());
        bool matched = false;
        for (int n = 1; n <= 20 && !matched; ++n) {
            char bodyName[64], mouthName[64];
            std::snprintf(bodyName, sizeof bodyName, "ps_game_cat_body%02d.png", n);
            std::snprintf(mouthName, sizeof mouthName, "ps_game_cat_mouth%02d.png", n);
            if (shows(b, bodyName)) {
                EXPECT_TRUE(shows(m, mouthName)) << "body shows " << bodyName;
                matched = true;
            }
        }
        EXPECT_TRUE(matched);
    }
}
