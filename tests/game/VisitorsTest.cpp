// The visitors: the three scenes of the crow, the chicken and the fly with their
// timings (variants chosen through the seeded random source), the order of the
// birds, and the scheduling rules.
#include "PlayTestHelpers.h"

#include <algorithm>
#include <functional>

namespace {

struct FrameChange {
    double at;          // seconds from the start of the scene
    const char* frame;  // the number of the bird's frame shown from then on
};

class VisitorsTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        startGame();
    }

    // Reseeds the random source so that the next getRandom(0, 2) gives `variant`.
    void forceVariant(int variant)
    {
        for (std::uint32_t seed = 1;; ++seed) {
            platform().reseed(seed);
            if (static_cast<int>(eng::arc4random() % 3u) == variant) {
                platform().reseed(seed);
                return;
            }
        }
    }

    eng::Node* node(int tag) { return play()->getChildByTag(tag); }
    double secondsOf(int frames) { return frames * static_cast<double>(platform().dt()); }

    // Steps one frame at a time after a scene began; records when `cond` first held.
    struct Watch {
        std::function<bool()> cond;
        double at = -1;
    };
    void watch(std::vector<Watch*> watches, double seconds)
    {
        const int frames = static_cast<int>(seconds / platform().dt()) + 1;
        for (int f = 1; f <= frames; ++f) {
            step();
            for (Watch* w : watches)
                if (w->at < 0 && w->cond()) w->at = secondsOf(f);
        }
    }

    std::size_t awakenings() { return logCount("★ステータス：awake"); }

    // Steps `seconds` from the start of a scene and checks each change of the sprite's
    // picture (among "<stem>01.png" to "<stem>04.png") against `expected`.
    void checkFrames(eng::Node* sprite, const std::string& stem, const std::vector<FrameChange>& expected,
                     double seconds)
    {
        auto current = [&]() -> std::string {
            for (const char* n : {"01", "02", "03", "04"})
                if (shows(sprite, stem + n + ".png")) return n;
            return "none";
        };
        std::vector<std::pair<double, std::string>> seen{{0.0, current()}};
        const int frames = static_cast<int>(seconds / platform().dt()) + 1;
        for (int f = 1; f <= frames; ++f) {
            step();
            const std::string now = current();
            if (now != seen.back().second) seen.emplace_back(secondsOf(f), now);
        }
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].second, expected[i].frame);
            EXPECT_NEAR(seen[i].first, expected[i].at, 0.04);
        }
    }
};

struct SceneTiming {
    int variant;
    double call;                      // seconds from the start to the noise that wakes the cat
    double length;                    // seconds from the start to the departure
    std::vector<FrameChange> frames;  // every change of the bird's picture, the first at 0
};
void PrintTo(const SceneTiming& c, std::ostream* out) { *out << "variant " << c.variant; }

std::string variantName(const ::testing::TestParamInfo<SceneTiming>& info)
{
    return "Variant" + std::to_string(info.param.variant);
}

class CrowSceneTest : public VisitorsTest, public ::testing::WithParamInterface<SceneTiming> {};
class ChickenSceneTest : public VisitorsTest, public ::testing::WithParamInterface<SceneTiming> {};
class FlySceneTest : public VisitorsTest, public ::testing::WithParamInterface<int> {};

constexpr double kSlack = 0.04;  // two frames

}  // namespace

TEST_P(CrowSceneTest, CawsAndLeavesOnTime)
{
    const SceneTiming& t = GetParam();
    forceVariant(t.variant);
    play()->appearCrow();
    eng::Node* crow = node(ZVNGameMainLayer::kTagCrow);
    EXPECT_TRUE(play()->getIsBirdAppearing());
    EXPECT_TRUE(crow->isVisible());
    EXPECT_EQ(crow->getPosition(), eng::Point(160, 140));

    Watch risen{[&] { return crow->getPosition() == eng::Point(160, 240); }};
    Watch caw{[&] { return node(ZVNGameMainLayer::kTagCrowEffect)->isVisible(); }};
    Watch woke{[&] { return cat()->getState() == kCatStateAwake; }};
    Watch quiet{[&] { return caw.at > 0 && !node(ZVNGameMainLayer::kTagCrowEffect)->isVisible(); }};
    Watch left{[&] { return !crow->isVisible(); }};
    watch({&risen, &caw, &woke, &quiet, &left}, t.length + 0.5);
    EXPECT_NEAR(risen.at, 0.4, kSlack);
    EXPECT_NEAR(caw.at, t.call, kSlack);
    EXPECT_NEAR(quiet.at, t.call + 1.0, kSlack);  // the effect goes when the crow looks back
    EXPECT_NEAR(woke.at, t.call, kSlack);
    EXPECT_NEAR(left.at, t.length, kSlack);
    EXPECT_FALSE(play()->getIsBirdAppearing());
    EXPECT_FALSE(node(ZVNGameMainLayer::kTagCrowEffect)->isVisible());
    EXPECT_EQ(crow->getPosition(), eng::Point(160, 140));
    EXPECT_TRUE(shows(crow, "ps_game_crow01.png"));
    EXPECT_EQ(effects("game_crow"), 1u);
    EXPECT_EQ(awakenings(), 1u);
    // Level 1 has no bird interval: nothing more is due.
    EXPECT_FALSE(play()->isScheduled(&ZVNGameMainLayer::onAppearBird));
}

// Look (02), caw (03), look back (02), rest (01), each at its time.
TEST_P(CrowSceneTest, ShowsItsFramesInTurn)
{
    const SceneTiming& t = GetParam();
    forceVariant(t.variant);
    play()->appearCrow();
    checkFrames(node(ZVNGameMainLayer::kTagCrow), "ps_game_crow", t.frames, t.length + 0.3);
    EXPECT_FALSE(node(ZVNGameMainLayer::kTagCrow)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, CrowSceneTest,
    ::testing::Values(
        SceneTiming{0, 4.4, 7.0, {{0, "01"}, {3.4, "02"}, {4.4, "03"}, {5.4, "02"}, {6.2, "01"}}},
        SceneTiming{1, 3.9, 7.0, {{0, "01"}, {3.4, "02"}, {3.9, "03"}, {4.9, "02"}, {5.7, "01"}}},
        SceneTiming{
            2, 5.4, 7.7, {{0, "01"}, {0.9, "02"}, {1.4, "01"}, {4.4, "02"}, {5.4, "03"}, {6.4, "02"}, {6.9, "01"}}}),
    variantName);

TEST_P(ChickenSceneTest, CallsAndLeavesOnTime)
{
    const SceneTiming& t = GetParam();
    forceVariant(t.variant);
    play()->appearChicken();
    eng::Node* chicken = node(ZVNGameMainLayer::kTagChicken);
    eng::Node* effect = node(ZVNGameMainLayer::kTagChickenEffect);
    EXPECT_EQ(chicken->getPosition(), eng::Point(80, 140));

    Watch landed{[&] { return chicken->getPosition() == eng::Point(160, 240); }};
    Watch call{[&] { return effect->isVisible(); }};
    Watch quiet{[&] { return call.at > 0 && !effect->isVisible(); }};
    Watch left{[&] { return !chicken->isVisible(); }};
    // Runs to just before the hop out (0.4 s before leaving).
    watch({&landed, &call, &quiet}, t.length - 0.45);
    const eng::Point atHopOut = chicken->getPosition();
    watch({&left}, 1.0);
    EXPECT_NEAR(landed.at, 0.4, kSlack);
    EXPECT_NEAR(call.at, t.call, kSlack);
    EXPECT_NEAR(quiet.at, t.call + 0.5, kSlack);
    EXPECT_NEAR((t.length - 0.45) + left.at, t.length, kSlack);
    // Variant 0 steps 45 px to the right before it hops out; the others stay where they landed.
    EXPECT_NEAR(atHopOut.x, t.variant == 0 ? 205.f : 160.f, 1e-3);
    EXPECT_NEAR(atHopOut.y, 240.f, 1e-3);
    EXPECT_NEAR(chicken->getPositionX(), atHopOut.x + 100, 1e-3);
    EXPECT_NEAR(chicken->getPositionY(), 140.f, 1e-3);
    EXPECT_TRUE(shows(chicken, "ps_game_chicken01.png"));
    EXPECT_FALSE(play()->getIsBirdAppearing());
    EXPECT_EQ(effects("game_chicken"), 1u);
    EXPECT_EQ(awakenings(), 1u);
}

// Pecks (02 for 0.25 s), long pecks (03 for 1 s), the call (04 for 0.5 s), each at its time.
TEST_P(ChickenSceneTest, ShowsItsFramesInTurn)
{
    const SceneTiming& t = GetParam();
    forceVariant(t.variant);
    play()->appearChicken();
    checkFrames(node(ZVNGameMainLayer::kTagChicken), "ps_game_chicken", t.frames, t.length + 0.3);
    EXPECT_FALSE(node(ZVNGameMainLayer::kTagChicken)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ChickenSceneTest,
    ::testing::Values(
        SceneTiming{0,
                    4.1,
                    7.7,
                    {{0, "01"},
                     {1.4, "03"},
                     {2.4, "01"},
                     {3.4, "02"},
                     {3.65, "01"},
                     {4.1, "04"},
                     {4.6, "01"},
                     {5.1, "02"},
                     {5.35, "01"},
                     {5.8, "02"},
                     {6.05, "01"},
                     {6.8, "02"},
                     {7.05, "01"}}},
        SceneTiming{1, 1.6, 3.5, {{0, "01"}, {0.9, "02"}, {1.15, "01"}, {1.6, "04"}, {2.1, "01"}}},
        SceneTiming{
            2, 2.1, 6.5, {{0, "01"}, {1.4, "02"}, {1.65, "01"}, {2.1, "04"}, {2.6, "01"}, {3.6, "03"}, {4.6, "01"}}}),
    variantName);

TEST_P(FlySceneTest, LandsBuzzesAndLeaves)
{
    const int v = GetParam();
    struct Path {
        eng::Point start, land, leave;
        bool mirrored;
    };
    // Screen 320 x 480, centre (160, 240).
    const Path paths[] = {
        {{340, 300}, {100, 260}, {-20, 300}, false},
        {{-20, 120}, {160, 270}, {340, 340}, true},
        {{340, 180}, {260, 270}, {-20, 340}, false},
    };
    const Path& p = paths[v];
    forceVariant(v);
    play()->appearFly();
    auto* fly = dynamic_cast<eng::Sprite*>(node(ZVNGameMainLayer::kTagFly));
    eng::Node* effect = node(ZVNGameMainLayer::kTagFlyEffect);
    EXPECT_TRUE(play()->getIsFlyAppearing());
    EXPECT_TRUE(fly->isVisible());
    EXPECT_EQ(fly->isFlipX(), p.mirrored);
    EXPECT_EQ(fly->getPosition(), p.start);

    Watch landed{[&] { return effect->isVisible(); }};
    watch({&landed}, 2.2 - 1e-9);
    EXPECT_NEAR(landed.at, 2.0, kSlack);
    EXPECT_NEAR(fly->getPositionX(), p.land.x, 1e-3);
    EXPECT_NEAR(fly->getPositionY(), p.land.y, 1e-3);
    EXPECT_EQ(effect->getPosition(), fly->getPosition() + eng::Point(5, -5));
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    EXPECT_EQ(effects("game_fly"), 1u);
    // The wings rest while it sits.
    eng::SpriteFrame* sitting = fly->getDisplayFrame();
    for (int i = 0; i < 30; ++i) {
        step();
        EXPECT_EQ(fly->getDisplayFrame(), sitting);
    }
    Watch tookOff{[&] { return !effect->isVisible(); }};
    Watch left{[&] { return !fly->isVisible(); }};
    watch({&tookOff, &left}, 2.0);
    const double before = 2.2 + secondsOf(30);  // watched so far
    EXPECT_NEAR(before + tookOff.at, 3.0, kSlack);
    EXPECT_NEAR(before + left.at, 4.5, kSlack);
    EXPECT_NEAR(fly->getPositionX(), p.leave.x, 1e-3);
    EXPECT_NEAR(fly->getPositionY(), p.leave.y, 1e-3);
    EXPECT_FALSE(play()->getIsFlyAppearing());
}

INSTANTIATE_TEST_SUITE_P(Variants, FlySceneTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Variant" + std::to_string(info.param);
                         });

TEST_F(VisitorsTest, NoVisitorsAtLevelOne)
{
    advance(30.0);
    EXPECT_FALSE(play()->getIsBirdAppearing());
    EXPECT_FALSE(play()->getIsFlyAppearing());
    EXPECT_EQ(play()->getBirdIndex(), -1);
    EXPECT_EQ(awakenings(), 0u);
}

// Four unskipped appearances follow birdOrder (two crows, two chickens); the fifth repeats the first.
TEST_F(VisitorsTest, BirdsComeInTheShuffledOrder)
{
    std::vector<int> order = play()->getBirdOrder();
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{4, 4, 5, 5}));
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        play()->onAppearBird(0);
        EXPECT_EQ(play()->getBirdIndex(), k % 4);
        const int expected = order[static_cast<std::size_t>(k % 4)];
        const int other = expected == 4 ? 5 : 4;
        EXPECT_TRUE(node(expected)->isVisible());
        EXPECT_FALSE(node(other)->isVisible());
        stepUntil([&] { return !play()->getIsBirdAppearing(); }, 9.0);
        ASSERT_FALSE(play()->getIsBirdAppearing());
    }
}

// An appearance while a bird is on stage is skipped but uses up the next entry.
TEST_F(VisitorsTest, SkippedAppearanceStillAdvancesTheOrder)
{
    play()->onAppearBird(0);
    const int first = play()->getBirdOrder()[0];
    play()->onAppearBird(0);
    EXPECT_EQ(play()->getBirdIndex(), 1);
    const int second = play()->getBirdOrder()[1];
    if (second != first) {
        EXPECT_FALSE(node(second)->isVisible());
    }
    stepUntil([&] { return !play()->getIsBirdAppearing(); }, 9.0);
    play()->onAppearBird(0);
    EXPECT_EQ(play()->getBirdIndex(), 2);
    EXPECT_TRUE(node(play()->getBirdOrder()[2])->isVisible());
}

// A departing bird brings the next one birdInterval later (20 s at level 2).
TEST_F(VisitorsTest, DepartureSchedulesTheNextBird)
{
    play()->updateLevel(kGameLevel2);
    stepUntil([&] { return play()->getIsBirdAppearing(); }, 1.2);
    ASSERT_TRUE(play()->getIsBirdAppearing());
    stepUntil([&] { return !play()->getIsBirdAppearing(); }, 9.0);
    EXPECT_TRUE(play()->isScheduled(&ZVNGameMainLayer::onAppearBird));
    advance(19.9);
    EXPECT_FALSE(play()->getIsBirdAppearing());
    advance(0.15);
    EXPECT_TRUE(play()->getIsBirdAppearing());
    EXPECT_EQ(play()->getBirdIndex(), 1);
}

// A departing fly brings the next one flyInterval later (10 s at level 6, where
// birds wait 20 s); a level change moves a pending fly to 1 s after the change.
TEST_F(VisitorsTest, FliesKeepTheirOwnIntervalAndALevelChangeBringsTheNextSooner)
{
    for (int level = 2; level <= 6; ++level) play()->updateLevel(static_cast<GameLevel>(level));
    stepUntil([&] { return play()->getIsFlyAppearing(); }, 1.2);
    ASSERT_TRUE(play()->getIsFlyAppearing());
    stepUntil([&] { return !play()->getIsFlyAppearing(); }, 5.0);
    ASSERT_FALSE(play()->getIsFlyAppearing());
    advance(9.9);
    EXPECT_FALSE(play()->getIsFlyAppearing());
    advance(0.15);
    EXPECT_TRUE(play()->getIsFlyAppearing());

    stepUntil([&] { return !play()->getIsFlyAppearing(); }, 5.0);
    advance(2.0);
    play()->updateLevel(kGameLevel7);
    advance(0.9);
    EXPECT_FALSE(play()->getIsFlyAppearing());
    advance(0.2);
    EXPECT_TRUE(play()->getIsFlyAppearing());
}

// A level change while a bird is on stage: the appearance it schedules is skipped, and the
// departing bird schedules the next after the new level's interval (15 s at level 3).
TEST_F(VisitorsTest, LevelChangeDuringAVisit)
{
    play()->updateLevel(kGameLevel2);
    stepUntil([&] { return play()->getIsBirdAppearing(); }, 1.2);
    advance(1.0);
    play()->updateLevel(kGameLevel3);
    advance(1.1);
    EXPECT_EQ(play()->getBirdIndex(), 1);  // skipped, entry used
    stepUntil([&] { return !play()->getIsBirdAppearing(); }, 9.0);
    advance(14.9);
    EXPECT_FALSE(play()->getIsBirdAppearing());
    advance(0.15);
    EXPECT_TRUE(play()->getIsBirdAppearing());
    EXPECT_EQ(play()->getBirdIndex(), 2);
}

// Once the game is over pending appearances do nothing; a visitor on stage finishes its scene.
TEST_F(VisitorsTest, AfterTheGameNoNewVisitorsButTheCurrentOneFinishes)
{
    forceVariant(1);
    play()->appearCrow();              // caws at 3.9 s
    play()->updateLevel(kGameLevel6);  // fly due in 1 s, bird in 8 s
    play()->stopGame();
    advance(1.1);
    EXPECT_FALSE(play()->getIsFlyAppearing());
    advance(3.0);
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    EXPECT_EQ(effects("game_crow"), 1u);
    advance(4.0);
    EXPECT_FALSE(play()->getIsBirdAppearing());
    EXPECT_FALSE(play()->isScheduled(&ZVNGameMainLayer::onAppearFly));
    // The departing crow still schedules the next bird (level 6: 20 s); it will find no game.
    advance(21.0);
    EXPECT_FALSE(play()->getIsBirdAppearing());
    EXPECT_EQ(effects("game_crow"), 1u);
}

TEST_F(VisitorsTest, VisitorsWakeTheCatWithTheSoundOff)
{
    setSound(false);
    forceVariant(1);
    play()->appearChicken();  // calls at 1.6 s
    advance(1.7);
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
    EXPECT_EQ(effects("game_chicken"), 0u);
    advance(1.0);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
}

// A bird and the fly on stage together: each noise wakes the cat on its own.
TEST_F(VisitorsTest, BirdAndFlyTogether)
{
    forceVariant(0);
    play()->appearCrow();  // caws at 4.4 s
    forceVariant(0);
    play()->appearFly();  // lands at 2.0 s
    EXPECT_TRUE(play()->getIsBirdAppearing());
    EXPECT_TRUE(play()->getIsFlyAppearing());
    advance(2.1);
    EXPECT_EQ(awakenings(), 1u);
    advance(1.1);
    EXPECT_EQ(cat()->getState(), kCatStateSleep);
    advance(1.3);
    EXPECT_EQ(awakenings(), 2u);
    EXPECT_EQ(cat()->getState(), kCatStateAwake);
}

// A visitor that wakes the cat while the player holds a treat gets the player caught.
TEST_F(VisitorsTest, NoiseWhileHoldingATreatEndsTheGame)
{
    waitForPile();
    forceVariant(1);
    play()->appearChicken();  // calls at 1.6 s
    ASSERT_TRUE(grab(parkItem(0)));
    advance(1.65);
    EXPECT_TRUE(play()->getIsPlaying());
    advance(0.5);
    EXPECT_FALSE(play()->getIsPlaying());
    EXPECT_TRUE(play()->getIsCaught());
}

// A pause holds a visitor's scene and the pending appearances; the resume goes on where they stopped.
TEST_F(VisitorsTest, PauseHoldsTheScenesAndTheTimers)
{
    forceVariant(0);
    play()->appearCrow();              // caws 4.4 s into its scene
    play()->updateLevel(kGameLevel6);  // the fly is due 1 s from now
    eng::Node* crow = node(ZVNGameMainLayer::kTagCrow);
    eng::Node* crowEffect = node(ZVNGameMainLayer::kTagCrowEffect);
    advance(0.2);  // half way up its hop
    scene_->onPause();
    const eng::Point at = crow->getPosition();
    EXPECT_GT(at.y, 140.f);
    EXPECT_LT(at.y, 240.f);
    advance(10.0);
    EXPECT_EQ(crow->getPosition(), at);
    EXPECT_TRUE(play()->getIsBirdAppearing());
    EXPECT_FALSE(play()->getIsFlyAppearing());
    EXPECT_FALSE(crowEffect->isVisible());
    EXPECT_EQ(effects("game_crow"), 0u);

    scene_->onResume();
    advance(0.75);
    EXPECT_FALSE(play()->getIsFlyAppearing());
    EXPECT_EQ(crow->getPosition(), eng::Point(160, 240));  // the hop went on and ended
    advance(0.1);
    EXPECT_TRUE(play()->getIsFlyAppearing());
    advance(3.3);  // the crow's scene is 4.35 s in
    EXPECT_FALSE(crowEffect->isVisible());
    advance(0.1);
    EXPECT_TRUE(crowEffect->isVisible());
    EXPECT_EQ(effects("game_crow"), 1u);
}
