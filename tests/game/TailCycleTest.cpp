// The tail cycle: three treats 0.4 s after the tail slides out, passes repeated
// while six or fewer remain, the pusher's sweep and its short-lived body.
#include "PlayTestHelpers.h"

#include <cmath>

using play_test::bodyPixels;

namespace {

class TailCycleTest : public PlayFixture {
protected:
    eng::Node* tail() { return play()->getChildByTag(ZVNGameMainLayer::kTagTail); }
    ZVNB2Sprite* pusher()
    {
        return dynamic_cast<ZVNB2Sprite*>(play()->getChildByTag(ZVNGameMainLayer::kTagTailPusher));
    }
    bool tailWaits()
    {
        for (int n = 1; n <= 20; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "ps_game_cat_tail%02d.png", n);
            if (shows(tail(), name)) return true;
        }
        return false;
    }
    // Frames run since `mark()`, in seconds.
    void mark() { frames_ = 0; }
    void until(double seconds)
    {
        while (frames_ * static_cast<double>(platform().dt()) < seconds - 1e-9) {
            step();
            ++frames_;
        }
    }
    int frames_ = 0;
};

}  // namespace

// From an empty pile: passes at 0.4, 2.3 and 4.2 s bring 3, 6 and 9 treats, then the tail waits.
TEST_F(TailCycleTest, FirstStartFillsThePileInPasses)
{
    startGame();
    mark();
    EXPECT_TRUE(play()->getIsAddingItems());
    struct Moment {
        double at;
        std::size_t items;
        bool adding;
        std::size_t sounds;
    };
    const Moment moments[] = {
        {0.05, 0, true, 0}, {0.35, 0, true, 0}, {0.45, 3, true, 1}, {2.25, 3, true, 1},  {2.35, 6, true, 2},
        {4.15, 6, true, 2}, {4.25, 9, true, 3}, {5.65, 9, true, 3}, {5.75, 9, false, 3}, {20.0, 9, false, 3},
    };
    for (const Moment& m : moments) {
        until(m.at);
        SCOPED_TRACE(m.at);
        EXPECT_EQ(play()->getItems().count(), m.items);
        EXPECT_EQ(play()->getIsAddingItems(), m.adding);
        EXPECT_EQ(effects("game_tail"), m.sounds);
    }
    EXPECT_TRUE(tailWaits());
}

TEST_F(TailCycleTest, TailShowsOutThenInFrames)
{
    startGame();
    mark();
    until(0.25);
    EXPECT_TRUE(shows(tail(), "ps_game_cat_tail_out03.png"));
    until(0.45);
    EXPECT_TRUE(shows(tail(), "ps_game_cat_tail_in01.png"));
    until(1.25);
    EXPECT_TRUE(shows(tail(), "ps_game_cat_tail_in09.png"));
}

// Back in its wait loop the tail moves for 2 s (01..20) and rests 4 s on 01, over and over.
TEST_F(TailCycleTest, TailWaitLoopMovesTwoSecondsAndRestsFour)
{
    startGame();
    stepUntil([&] { return !play()->getIsAddingItems(); }, 10.0);
    ASSERT_FALSE(play()->getIsAddingItems());
    mark();
    struct Moment {
        double at;
        const char* frame;
    };
    // Sampled in the middle of a frame's 0.1 s slot, from the frame the loop restarted in.
    const Moment moments[] = {
        {0.05, "01"}, {0.55, "06"}, {1.95, "20"}, {2.05, "01"}, {4.0, "01"},
        {5.95, "01"}, {6.15, "02"}, {7.95, "20"}, {8.05, "01"}, {12.55, "06"},
    };
    for (const Moment& m : moments) {
        until(m.at);
        SCOPED_TRACE(m.at);
        EXPECT_TRUE(shows(tail(), std::string("ps_game_cat_tail") + m.frame + ".png"));
    }
    EXPECT_EQ(play()->getItems().count(), 9u);
}

// A capture that leaves six: one pass brings nine, and after 1.9 s the tail waits again.
TEST_F(TailCycleTest, OnePassWhenThreeAreEnough)
{
    startGame();
    waitForPile();
    captureOne();
    captureOne();
    captureOne();
    ASSERT_EQ(play()->getItems().count(), 6u);
    ASSERT_TRUE(play()->getIsAddingItems());
    mark();
    until(0.45);
    EXPECT_EQ(play()->getItems().count(), 9u);
    until(1.85);
    EXPECT_TRUE(play()->getIsAddingItems());
    until(1.95);
    EXPECT_FALSE(play()->getIsAddingItems());
    EXPECT_TRUE(tailWaits());
    until(6.0);
    EXPECT_EQ(play()->getItems().count(), 9u);
}

// The tail's 0.4 s slide-out brings three treats on the 24th frame of 1/60 s
// after the event that started it, whether that is the start of play (an
// action call-back) or the capture that leaves six (the per-frame update).
TEST_F(TailCycleTest, SlideOutBringsTreatsTwentyFourFramesAfterItsCause)
{
    auto expectTreatsOnFrame24 = [&](std::size_t before) {
        ASSERT_TRUE(play()->getIsAddingItems());
        ASSERT_EQ(play()->getItems().count(), before);
        step(23);
        EXPECT_EQ(play()->getItems().count(), before);
        step();
        EXPECT_EQ(play()->getItems().count(), before + 3);
    };
    startGame();  // returns right after the frame in which play started
    {
        SCOPED_TRACE("the start of play");
        expectTreatsOnFrame24(0);
    }
    waitForPile();
    captureOne();
    captureOne();
    captureOne();  // runs the frame of the third capture
    {
        SCOPED_TRACE("the capture that leaves six");
        expectTreatsOnFrame24(6);
    }
}

// A game that ends while the tail slides out adds nothing and leaves the tail on its last out frame.
TEST_F(TailCycleTest, GameOverDuringTheSlideOutAddsNothing)
{
    startGame(kGameModeShort);
    waitForPile();
    captureOne();
    captureOne();
    captureOne();
    ASSERT_TRUE(play()->getIsAddingItems());
    const std::size_t sounds = effects("game_tail");
    play()->setTime(60.0 - platform().dt() / 2);
    step();
    ASSERT_FALSE(play()->getIsPlaying());
    advance(2.0);
    EXPECT_EQ(play()->getItems().count(), 6u);
    EXPECT_TRUE(shows(tail(), "ps_game_cat_tail_out04.png"));
    EXPECT_TRUE(play()->getIsAddingItems());
    EXPECT_EQ(effects("game_tail"), sounds);
}

// New treats: at (298 - 5i, centre y - 138 + 5i), circle bodies carrying their sprite,
// pictures taken in turn from the shuffled names.
TEST_F(TailCycleTest, CreateItemsPlacesThreeTreats)
{
    startGame();
    waitForPile();
    const std::vector<std::string>& names = play()->getItemNames();
    ASSERT_EQ(names.size(), 10u);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));

    const std::size_t before = play()->getItems().count();  // nine made: names 0..8 used
    play()->createItems(3);
    ASSERT_EQ(play()->getItems().count(), before + 3);
    const eng::Point expected[] = {{298, 102}, {293, 107}, {288, 112}};
    const std::string frames[] = {names[9], names[0], names[1]};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ZVNB2Sprite* treat = play()->getItems().at(before + static_cast<std::size_t>(i));
        EXPECT_EQ(treat->getPosition(), expected[i]);
        EXPECT_EQ(treat->getZOrder(), ZVNGameMainLayer::kZOrderItem);
        EXPECT_TRUE(shows(treat, "ps_game_item" + frames[i] + ".png"));
        b2Body* body = treat->getBody();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_EQ(reinterpret_cast<ZVNB2Sprite*>(body->GetUserData().pointer), treat);
        EXPECT_NEAR(bodyPixels(treat).x, expected[i].x, 1e-3);
        EXPECT_NEAR(bodyPixels(treat).y, expected[i].y, 1e-3);
        const b2Fixture* fixture = body->GetFixtureList();
        ASSERT_TRUE(fixture);
        EXPECT_FALSE(fixture->GetNext());
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.6f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.5f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 9.0f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.f);
    }
}

// The pusher sweeps from (328, c.y - 138) at -80° to (246, c.y - 126) at -3° in 0.6 s; its body
// follows the sprite and is destroyed 0.8 s after the treats were added.
TEST_F(TailCycleTest, PusherSweepsWithAShortLivedBody)
{
    startGame();
    EXPECT_EQ(pusher()->getPosition(), eng::Point(328, 102));
    EXPECT_EQ(pusher()->getRotation(), -80.f);
    EXPECT_FALSE(pusher()->getBody());
    stepUntil([&] { return pusher()->getBody() != nullptr; }, 1.0);
    ASSERT_TRUE(pusher()->getBody());
    const float addedAt = static_cast<float>(play()->getTime());
    const b2Fixture* fixture = pusher()->getBody()->GetFixtureList();
    EXPECT_TRUE(fixture);  // the "tail_add" shapes
    EXPECT_FALSE(pusher()->getBody()->GetUserData().pointer);

    // Each step moves the body to where the sweep had put the sprite; the sweep then moves on.
    for (int i = 0; i < 30; ++i) {
        const eng::Point sprite = pusher()->getPosition();
        const float rotation = pusher()->getRotation();
        step();
        b2Body* body = pusher()->getBody();
        ASSERT_TRUE(body);
        const eng::Point at = bodyPixels(pusher());
        EXPECT_NEAR(at.x, sprite.x, 1e-3);
        EXPECT_NEAR(at.y, sprite.y, 1e-3);
        EXPECT_NEAR(body->GetAngle(), -(rotation * 0.017453292f), 1e-5);
    }
    stepUntil([&] { return pusher()->getBody() == nullptr; }, 1.0);
    EXPECT_FALSE(pusher()->getBody());
    const double lifetime = play()->getTime() - static_cast<double>(addedAt);
    EXPECT_GE(lifetime, static_cast<double>(0.8f));
    EXPECT_LT(lifetime, 0.8 + platform().dt());
    EXPECT_NEAR(pusher()->getPositionX(), 246.f, 1e-3);
    EXPECT_NEAR(pusher()->getPositionY(), 114.f, 1e-3);
    EXPECT_NEAR(pusher()->getRotation(), -3.f, 1e-3);
}
