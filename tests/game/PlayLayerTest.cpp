// The play layer in real games: grabbing, dragging with its limits, capturing,
// score and level, when the tail is asked for treats, pausing and resuming.
#include "PlayTestHelpers.h"

#include <cctype>

using play_test::bodyPixels;
using play_test::place;

namespace {

class PlayLayerTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        startGame();
        waitForPile();
    }
    std::size_t itemCount() { return play()->getItems().count(); }
};

struct GrabCase {
    eng::Point offset;
    bool grabbed;
};
void PrintTo(const GrabCase& c, std::ostream* out) { *out << "offset (" << c.offset.x << ", " << c.offset.y << ")"; }

class GrabDistanceTest : public PlayLayerTest, public ::testing::WithParamInterface<GrabCase> {};

}  // namespace

TEST_P(GrabDistanceTest, WithinThirtyTwoPixels)
{
    ZVNB2Sprite* treat = parkItem(0);
    EXPECT_EQ(grab(treat, GetParam().offset), GetParam().grabbed);
    EXPECT_EQ(play()->getIsTouching(), GetParam().grabbed);
    EXPECT_EQ(play()->getHoldItem() != nullptr, GetParam().grabbed);
}

INSTANTIATE_TEST_SUITE_P(Table, GrabDistanceTest,
                         ::testing::Values(GrabCase{{0.f, 0.f}, true}, GrabCase{{32.f, 0.f}, true},
                                           GrabCase{{0.f, -32.f}, true}, GrabCase{{32.01f, 0.f}, false},
                                           GrabCase{{-23.f, 23.f}, false}, GrabCase{{-22.6f, 22.6f}, true}));

// A finger right on a treat's centre takes that treat, not a farther one after it.
TEST_F(PlayLayerTest, TouchOnACentreGrabsThatTreat)
{
    ZVNB2Sprite* onCentre = parkItem(0, {kParkX, kParkY});
    parkItem(1, {kParkX + 20, kParkY + 20});  // 28.3 px away, later in items
    EXPECT_TRUE(grab(onCentre));
}

TEST_F(PlayLayerTest, TouchOnALoneCentreIsClaimed)
{
    ZVNB2Sprite* treat = parkItem(0);
    platform().touchDown({kParkX, kParkY});
    EXPECT_EQ(play()->getHoldItem(), treat);
    EXPECT_EQ(play()->getSpeedEntities().count(), 1u);
}

// Among equal distances the earlier treat of items wins, whichever side it lies on.
TEST_F(PlayLayerTest, EqualDistancesGoToTheEarlierTreat)
{
    for (float side : {-20.f, 20.f}) {
        SCOPED_TRACE(side);
        ZVNB2Sprite* first = parkItem(0, {kParkX + side, kParkY});
        parkItem(1, {kParkX - side, kParkY});
        platform().touchDown({kParkX, kParkY});
        EXPECT_EQ(play()->getHoldItem(), first);
        platform().touchUp({kParkX, kParkY});
        EXPECT_FALSE(play()->getHoldItem());
        EXPECT_FALSE(play()->getIsTouching());
    }
}

TEST_F(PlayLayerTest, GrabKeepsTheOffsetWhileDragging)
{
    ZVNB2Sprite* treat = parkItem(0);
    const eng::Point offset(6, -4);
    ASSERT_TRUE(grab(treat, offset));
    moveFinger(eng::Point(kParkX, kParkY) + offset, eng::Point(kParkX + 40, kParkY - 30) + offset, 2.f);
    const eng::Point at = bodyPixels(treat);
    EXPECT_NEAR(at.x, kParkX + 40, 1e-3);
    EXPECT_NEAR(at.y, kParkY - 30, 1e-3);
    // The sprite follows its body at the next step.
    step();
    EXPECT_NEAR(treat->getPositionX(), at.x, 0.5);
}

struct LimitCase {
    const char* what;
    eng::Point finger;  // where the finger ends up (it starts on the treat + offset)
    eng::Point treat;   // where the held treat's body is then
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.what; }

class DragLimitTest : public PlayLayerTest, public ::testing::WithParamInterface<LimitCase> {};

// The finger decides whether a limit applies; the limit pins the treat.
TEST_P(DragLimitTest, HeightAndSides)
{
    const LimitCase& c = GetParam();
    const eng::Point offset(5, 5);
    ZVNB2Sprite* treat = parkItem(0, {160, 120});
    ASSERT_TRUE(grab(treat, offset));
    moveFinger(eng::Point(160, 120) + offset, c.finger, 3.f);
    const eng::Point at = bodyPixels(treat);
    EXPECT_NEAR(at.x, c.treat.x, 1e-3) << c.what;
    EXPECT_NEAR(at.y, c.treat.y, 1e-3) << c.what;
    EXPECT_TRUE(play()->getIsPlaying());
}

// Screen 320 x 480: height limit 160, sides 10 and 310.
INSTANTIATE_TEST_SUITE_P(Table, DragLimitTest,
                         ::testing::Values(LimitCase{"inside", {100, 150}, {95, 145}},
                                           LimitCase{"at the height limit", {100, 160}, {95, 155}},
                                           LimitCase{"above the height limit", {100, 200}, {95, 160}},
                                           LimitCase{"left of the band", {5, 120}, {10, 115}},
                                           LimitCase{"inside the band near the left", {12, 120}, {7, 115}},
                                           LimitCase{"right of the band", {315, 120}, {310, 115}},
                                           LimitCase{"corner", {2, 230}, {10, 160}}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A finger at exactly the capture line captures; 0.01 px above it does not.
TEST_F(PlayLayerTest, CaptureAtTheCaptureLine)
{
    const double line = play()->getCaptureLineY();
    ASSERT_EQ(line, 40.0);
    ZVNB2Sprite* treat = parkItem(0, {kParkX, 60});
    const std::size_t before = itemCount();
    ASSERT_TRUE(grab(treat));
    moveFinger({kParkX, 60}, {kParkX, 40.01f}, 1.f);
    step();
    EXPECT_EQ(play()->getHoldItem(), treat);
    EXPECT_EQ(play()->getScore(), 0.0);

    eng::RefPtr<ZVNB2Sprite> keep(treat);
    platform().touchMove({kParkX, 40.f});
    step();
    EXPECT_FALSE(play()->getHoldItem());
    EXPECT_EQ(play()->getScore(), 1.0);
    EXPECT_EQ(play()->getCapturedCount(), 1);
    EXPECT_EQ(itemCount(), before - 1);
    EXPECT_FALSE(play()->getItems().contains(treat));
    EXPECT_FALSE(keep->getParent());
    EXPECT_FALSE(keep->getBody());
    EXPECT_EQ(effects("game_get"), 1u);
    // Moving on after the capture holds nothing and captures nothing more.
    platform().touchMove({kParkX, 30.f});
    step();
    EXPECT_EQ(play()->getScore(), 1.0);
}

TEST_F(PlayLayerTest, CaptureWithSoundOffIsSilent)
{
    setSound(false);
    captureOne();
    EXPECT_EQ(play()->getScore(), 1.0);
    EXPECT_EQ(effects("game_get"), 0u);
}

TEST_F(PlayLayerTest, BodyCountFallsWithEachCapture)
{
    const int bodies = play()->getWorld()->GetBodyCount();
    captureOne();
    EXPECT_EQ(play()->getWorld()->GetBodyCount(), bodies - 1);
}

// The tail is asked for treats when a capture leaves six; not when it leaves seven,
// nor while a tail cycle is already running.
TEST_F(PlayLayerTest, CaptureLeavingSixStartsATailCycle)
{
    ASSERT_EQ(itemCount(), 9u);
    captureOne();
    captureOne();
    EXPECT_EQ(itemCount(), 7u);
    EXPECT_FALSE(play()->getIsAddingItems());
    captureOne();
    EXPECT_EQ(itemCount(), 6u);
    EXPECT_TRUE(play()->getIsAddingItems());
    eng::Node* tail = play()->getChildByTag(ZVNGameMainLayer::kTagTail);
    advance(0.1);
    ASSERT_TRUE(shows(tail, "ps_game_cat_tail_out01.png") || shows(tail, "ps_game_cat_tail_out02.png"));
    captureOne();  // during the cycle: the tail goes on where it was
    EXPECT_EQ(itemCount(), 5u);
    advance(0.12);
    EXPECT_TRUE(shows(tail, "ps_game_cat_tail_out03.png") || shows(tail, "ps_game_cat_tail_out04.png"));
    advance(0.3);
    EXPECT_EQ(itemCount(), 8u);
}

TEST_F(PlayLayerTest, PauseFreezesPlayAndStartResumesWithoutRestarting)
{
    play()->updateLevel(kGameLevel2);
    const double time = play()->getTime();
    play()->pauseGame();
    EXPECT_TRUE(logContains("ZVNGameMainLayer::pauseGame()"));
    advance(1.0);
    EXPECT_EQ(play()->getTime(), time);
    EXPECT_TRUE(play()->getIsPlaying());
    // A pending bird does not come while paused.
    EXPECT_FALSE(play()->getIsBirdAppearing());
    play()->startGame();
    EXPECT_EQ(logCount("ZVNGameMainLayer::startGame()"), 2u);
    EXPECT_EQ(play()->getLevel(), 2);
    EXPECT_EQ(logCount("◆レベルが更新されました：1"), 1u);
    advance(0.9);
    EXPECT_GT(play()->getTime(), time);
    EXPECT_FALSE(play()->getIsBirdAppearing());
    advance(0.2);
    EXPECT_TRUE(play()->getIsBirdAppearing());
}

TEST_F(PlayLayerTest, StopGameClearsPlayingAndLogs)
{
    play()->stopGame();
    EXPECT_TRUE(logContains("ZVNGameMainLayer::stopGame()"));
    EXPECT_FALSE(play()->getIsPlaying());
    const double time = play()->getTime();
    advance(0.5);
    EXPECT_EQ(play()->getTime(), time);
}

TEST_F(PlayLayerTest, TouchCancelledReleasesTheTreat)
{
    ZVNB2Sprite* treat = parkItem(0);
    ASSERT_TRUE(grab(treat));
    platform().touchCancel();
    EXPECT_FALSE(play()->getHoldItem());
    EXPECT_FALSE(play()->getIsTouching());
    // The treat stays where it was.
    step();
    EXPECT_NEAR(bodyPixels(treat).x, kParkX, 0.5);
}

// A treat whose picture is missing is reported and still made, without a picture: the
// pile fills, and it is grabbed and captured like any other.
TEST_F(PlayLayerTest, TreatWithoutItsPictureStillPlays)
{
    eng::SpriteFrameCache::instance().reset();
    const std::size_t before = itemCount();
    const int bodies = play()->getWorld()->GetBodyCount();
    play()->createItems(3);
    ASSERT_EQ(itemCount(), before + 3);
    EXPECT_EQ(play()->getWorld()->GetBodyCount(), bodies + 3 + 1);  // and the pusher's
    EXPECT_EQ(logCount("Assertion failed: Invalid spriteFrameName: ps_game_item"), 3u);
    ZVNB2Sprite* plain = item(before);
    EXPECT_FALSE(plain->getDisplayFrame());
    EXPECT_EQ(plain->getParent(), play());
    ASSERT_TRUE(plain->getBody());
    EXPECT_EQ(reinterpret_cast<ZVNB2Sprite*>(plain->getBody()->GetUserData().pointer), plain);

    eng::RefPtr<ZVNB2Sprite> keep(plain);
    const eng::Point line(kParkX, static_cast<float>(play()->getCaptureLineY()));
    place(plain, line);
    platform().touchDown(line);
    EXPECT_EQ(play()->getHoldItem(), plain);
    step();
    EXPECT_EQ(play()->getScore(), 1.0);
    EXPECT_FALSE(play()->getItems().contains(plain));
}

// Treats made while the pusher still carries the body of an earlier sweep replace that
// body: the world never keeps a pusher body that no longer follows the pusher.
TEST_F(PlayLayerTest, NewSweepReplacesAPusherBodyStillThere)
{
    auto* pusher = dynamic_cast<ZVNB2Sprite*>(play()->getChildByTag(ZVNGameMainLayer::kTagTailPusher));
    ASSERT_TRUE(pusher);
    ASSERT_FALSE(pusher->getBody());
    const int bodies = play()->getWorld()->GetBodyCount();
    play()->createItems(3);
    b2Body* first = pusher->getBody();
    ASSERT_TRUE(first);
    play()->createItems(3);
    ASSERT_TRUE(pusher->getBody());
    EXPECT_EQ(play()->getWorld()->GetBodyCount(), bodies + 6 + 1);
    int pusherBodies = 0;
    for (b2Body* b = play()->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !b->GetUserData().pointer) ++pusherBodies;
    EXPECT_EQ(pusherBodies, 1);
    // 0.8 s after the second batch the one body left goes.
    advance(0.85);
    EXPECT_FALSE(pusher->getBody());
    EXPECT_EQ(play()->getWorld()->GetBodyCount(), bodies + 6);
}

namespace {

// A game scene on screen but not yet started: the play layer as its set-up leaves it.
class FreshPlayLayerTest : public PlayFixture, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(FreshPlayLayerTest, SetUpLeavesTheLayerWaiting)
{
    const float height = GetParam();
    eng::View::shared().setDesignResolutionSize(320, height, eng::ResolutionPolicy::ShowAll);
    scene_ = ZVNGameScene::createSharedInstance();
    ASSERT_TRUE(scene_);
    eng::Director::instance().replaceScene(scene_.get());
    step(3);
    ASSERT_EQ(scene_->getState(), kGameStateReady);
    ZVNGameMainLayer* layer = play();
    ASSERT_TRUE(layer);

    EXPECT_EQ(layer->getCaptureLineY(), static_cast<double>(height * 0.5f - 200.f));
    EXPECT_EQ(layer->getLevel(), 0);
    const ZVNLevelParams p = layer->getLevelParams();
    for (double v : {p.speedLimit, p.preAwakeSpeed, p.awakeSpeed, p.preAwakeDuration, p.awakeDuration, p.awakeDelay,
                     p.catchDelay, p.birdInterval, p.flyInterval, p.birdFirstDelay, p.flyFirstDelay})
        EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(layer->getIsPlaying());
    EXPECT_FALSE(layer->getIsCaught());
    EXPECT_FALSE(layer->getIsTouching());
    EXPECT_FALSE(layer->getIsAddingItems());
    EXPECT_EQ(layer->getScore(), 0.0);
    EXPECT_EQ(layer->getTime(), 0.0);
    EXPECT_EQ(layer->getTimeMax(), 60.f);
    EXPECT_EQ(layer->getTimeNow(), 60.f);
    EXPECT_EQ(layer->getCapturedCount(), 0);
    EXPECT_TRUE(layer->getItems().empty());
    EXPECT_FALSE(layer->getHoldItem());
    EXPECT_EQ(layer->getBirdIndex(), -1);
    std::vector<std::string> names = layer->getItemNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));
    std::vector<int> birds = layer->getBirdOrder();
    std::sort(birds.begin(), birds.end());
    EXPECT_EQ(birds, (std::vector<int>{4, 4, 5, 5}));
    // The world: the bottom edge and the ground shapes, no treat yet.
    EXPECT_EQ(layer->getWorld()->GetBodyCount(), 2);
    EXPECT_EQ(layer->getWorld()->GetGravity(), b2Vec2(0.f, 0.f));

    // Until the game starts its own logic stands still.
    advance(0.1);
    EXPECT_EQ(layer->getTime(), 0.0);
    EXPECT_EQ(layer->getLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, FreshPlayLayerTest, ::testing::Values(480.f, 568.f));
