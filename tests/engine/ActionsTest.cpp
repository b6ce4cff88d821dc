// Actions: values at chosen times, composites passing time on, call-backs in
// order, re-running, frame animation, and what may happen during a tick.
#include "TestPlatform.h"

#include "engine/ActionComposites.h"
#include "engine/Actions.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using coretest::CoreTest;
using eng::Action;
using eng::Node;
using eng::Point;
using eng::RefPtr;

// The node starts at values other than 0 or 1 wherever that tells a relative action from an
// absolute one: a MoveBy of 8 from x 10 must end at 18, a MoveTo of 8 would end at 8.
class ActionsTest : public CoreTest {
protected:
    void SetUp() override
    {
        // No scene is run here, so the root is entered by hand; actions on a node outside an
        // entered tree do not advance, and every test on `node` would stand still.
        root->onEnter();
        root->addChild(node);
        resetNode();
    }
    // Puts back the values that the actions change but leaves running actions alone, so a caller
    // must see to it that the last ones have ended.
    void resetNode()
    {
        node->setPosition(10, 20);
        node->setOpacity(100);
        node->setScale(1.f);
        node->setRotation(30);
    }
    // Elapsed seconds since the action was run, in frames of dt = 0.25 s.
    void at(double seconds)
    {
        // The small margin absorbs rounding, so a time already reached costs no extra frame. A
        // time between two frames runs on to the later one, and at(0) steps nothing, which lets a
        // test read the value right after runAction(). Time cannot go back: an earlier time leaves
        // everything as it is.
        while (now_ + 1e-9 < seconds) {
            step(1);
            now_ += 0.25;
        }
    }
    RefPtr<Node> root = Node::create();
    RefPtr<Node> node = Node::create();
    // Moves only in at(); a direct step() does not count here, so a test that mixes the two must
    // allow for the difference.
    double now_ = 0;
};

// One row of the value table: an action to build, the property to watch and what it should read.
// The times must rise, since at() only goes forward.
struct ValueCase {
    const char* name;
    // A factory rather than a finished action, so each action is created in its own turn of the
    // loop, just before it is run.
    std::function<Action*()> make;
    std::function<float(const Node&)> read;
    std::vector<std::pair<double, float>> expected;  // (seconds, value); 0 is right after running
};

TEST_F(ActionsTest, EachActionHasItsValueAtStartMiddleEndAndPastTheEnd)
{
    auto x = [](const Node& n) { return n.getPositionX(); };
    auto y = [](const Node& n) { return n.getPositionY(); };
    // Whole-number properties are expected rounded, not cut off: FadeIn after 0.25 s is 255 x 0.25
    // = 63.75, read as 64, and after 0.5 s 127.5, read as 128.
    const ValueCase cases[] = {
        {"MoveTo",
         [] {
             return eng::MoveTo::create(1.f, {50, 60});
         },
         x,
         {{0, 10}, {0.5, 30}, {1, 50}, {2, 50}}},
        {"MoveBy",
         [] {
             return eng::MoveBy::create(2.f, {-40, 8});
         },
         y,
         {{0, 20}, {1, 24}, {2, 28}, {3, 28}}},
        {"ScaleTo x",
         [] { return eng::ScaleTo::create(1.f, 3.f, 0.5f); },
         [](const Node& n) { return n.getScaleX(); },
         {{0, 1}, {0.25, 1.5f}, {1, 3}, {1.5, 3}}},
        {"ScaleTo y",
         [] { return eng::ScaleTo::create(1.f, 3.f, 0.5f); },
         [](const Node& n) { return n.getScaleY(); },
         {{0, 1}, {0.5, 0.75f}, {1, 0.5f}}},
        {"RotateTo goes straight, no wrap-around",
         [] { return eng::RotateTo::create(1.f, -330.f); },
         [](const Node& n) { return n.getRotation(); },
         {{0, 30}, {0.5, -150}, {1, -330}, {2, -330}}},
        {"FadeIn from 0",
         [] { return eng::FadeIn::create(1.f); },
         [](const Node& n) { return float(n.getOpacity()); },
         {{0.25, 64}, {0.5, 128}, {1, 255}, {2, 255}}},
        {"FadeTo from the current opacity",
         [] { return eng::FadeTo::create(1.f, 200); },
         [](const Node& n) { return float(n.getOpacity()); },
         {{0, 100}, {0.5, 150}, {1, 200}}},
        {"BezierBy is relative to the start",
         [] {
             // The first point is the end, the other two are the control points, all as offsets.
             // Halfway, y gains 3/8 x 40 + 3/8 x 40 = 30, and the end offset 0 brings it back to
             // 20.
             return eng::BezierBy::create(1.f, eng::BezierConfig{{40, 0}, {0, 40}, {40, 40}});
         },
         y,
         {{0, 20}, {0.5, 20 + 30}, {1, 20}}},
        {"BezierTo ends on the screen position",
         [] {
             // Here all three points are positions. From x 10, the halfway value is 10/8 + 3 x
             // 10/8 + 3 x 90/8 + 90/8 = 50.
             return eng::BezierTo::create(1.f, eng::BezierConfig{{90, 20}, {10, 60}, {90, 60}});
         },
         x,
         {{0, 10}, {0.5, 50}, {1, 90}, {2, 90}}},
        {"DelayTime changes nothing", [] { return eng::DelayTime::create(1.f); }, x, {{0.5, 10}, {1, 10}}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one node, so without this the second ScaleTo case would begin at the
        // scale the first one left, not at 1.
        resetNode();
        now_ = 0;
        Action* action = c.make();
        node->runAction(action);
        for (auto [seconds, value] : c.expected) {
            at(seconds);
            EXPECT_NEAR(c.read(*node), value, 1e-3) << "at " << seconds << " s";
        }
        // The last time in each row is at or past the action's length, so by now nothing may be
        // left running to disturb the next case.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "finished actions are dropped";
    }
}

TEST_F(ActionsTest, ASequencePassesLeftOverTimeToTheNextChildInTheSameStep)
{
    node->runAction(eng::Sequence::create({eng::MoveBy::create(0.5f, {10, 0}), eng::MoveBy::create(0.5f, {0, 10})}));
    // The first move takes 0.5 s of the frame and hands on 0.25 s, half of the second move: y goes
    // from 20 to 25 in the same step.
    step(1, 0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 25.f);
    // Only 0.25 s of the second move remains; the rest of the frame is surplus and must not carry
    // y beyond 30.
    step(1, 0.75f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CallBacksInASequenceFireInOrderWhenTheirTimeIsReachedEvenSeveralInOneFrame)
{
    std::vector<std::string> calls;
    // Notes the frame and the x at the moment of the call. `what` is captured by copy because the
    // call-back fires long after this helper has returned.
    auto record = [&](const std::string& what) {
        return eng::CallFunc::create([&calls, what, this] {
            // During a tick frameCount() does not yet include the frame in progress, hence the +
            // 1.
            calls.push_back(what + "@" + std::to_string(int(director().frameCount()) + 1) +
                            " x=" + std::to_string(int(node->getPositionX())));
        });
    };
    node->runAction(eng::Sequence::create({
        record("first"),
        eng::MoveBy::create(0.5f, {10, 0}),
        record("second"),
        eng::DelayTime::create(0.25f),
        record("third"),
        eng::CallFuncN::create([&](Node* n) { calls.push_back(n == node.get() ? "node" : "wrong node"); }),
        eng::MoveBy::create(0.25f, {10, 0}),
        record("fourth"),
    }));
    // Running the sequence fires nothing by itself; the first call-back waits for the first tick.
    // It reads x 10 because it comes before the move that takes the rest of that frame.
    step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@1 x=10"}));
    // Frames of 0.25 s put "second" at 0.5 s in frame 2, "third" and the node check at 0.75 s in
    // frame 3, and "fourth" at 1 s in frame 4.
    step(3);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first@1 x=10", "second@2 x=20", "third@3 x=20", "node", "fourth@4 x=30"}));

    // A long frame passes every call-back at once, still in order.
    calls.clear();
    node->setPosition(0, 0);
    node->runAction(eng::Sequence::create(
        {record("a"), eng::DelayTime::create(0.5f), record("b"), eng::MoveBy::create(0.5f, {4, 0}), record("c")}));
    // This is frame 5, after the four above, and its 5 s cover the whole 1 s sequence. "b" must
    // still see x 0 and "c" x 4: each child is brought to its end before the next one begins.
    step(1, 5.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@5 x=0", "b@5 x=0", "c@5 x=4"}));
}

TEST_F(ActionsTest, NestedSequencesSpawnsAndRepeatsKeepTime)
{
    // Spawn lasts as long as its longest child; the shorter stays at its end.
    node->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveBy::create(0.5f, {10, 0}), eng::ScaleTo::create(1.f, 3.f)}),
        eng::Sequence::create({eng::MoveBy::create(0.25f, {-10, 0}), eng::MoveBy::create(0.25f, {-10, 0})}),
    }));
    // The move is complete at x 20 while the scale is halfway from 1 to 3. The nested sequence has
    // to wait until 1 s, when the longer child ends.
    at(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.f);
    at(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.f);
    EXPECT_FLOAT_EQ(node->getScale(), 3.f);
    // The first inner leg has taken x from 20 to 10; the second leg takes it to 0 at 1.5 s.
    at(1.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    at(1.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsItsActionNTimesCarryingTheSurplus)
{
    int calls = 0;
    // The call-back has no length, so one run lasts 0.5 s and three last 1.5 s.
    auto* once = eng::Sequence::create({eng::MoveBy::create(0.5f, {10, 0}), eng::CallFunc::create([&] { ++calls; })});
    auto* repeat = eng::Repeat::create(once, 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    node->runAction(repeat);
    step(1, 0.75f);  // one run and half of the next
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.f);
    // Now 1.25 s have passed: two full runs and half of the third, so x is 10 + 10 + 10 + 5 = 35.
    step(1, 0.5f);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 35.f);
    // Steps well past the 1.5 s, to show that a fourth run never starts.
    step(3, 0.5f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesTheSurplusIntoTheNextRunAndNeverEnds)
{
    int calls = 0;
    // Both legs are MoveTo, so x swings between 10 and 30 without drifting, and each run of 2 s
    // makes one call, in its middle.
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::MoveTo::create(1.f, {30, 20}), eng::CallFunc::create([&] { ++calls; }),
                               eng::MoveTo::create(1.f, {10, 20})})));
    step(1, 2.5f);  // a whole run plus half of the first leg
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.f);
    step(20, 0.25f);  // 5 s more: at 7.5 s, half of a first leg again
    // The calls fall at 1, 3, 5 and 7 s, so four have been made by 7.5 s. The node is then half a
    // second into the leg from x 30 back to x 10.
    EXPECT_EQ(calls, 4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, AnEndlessActionInsideNestedSequencesRunsOnTheFramesClock)
{
    // An endless child has no length of which the outer sequences could pass on a fraction, so it
    // has to receive real seconds. It gains 4 every 0.5 s once the delay is over.
    node->runAction(eng::Sequence::create({eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::RepeatForever::create(eng::MoveBy::create(0.5f, {4, 0}))})}));
    at(1.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 18.f) << "one second of the endless part";
    // 2.5 s of the endless part make five rounds: 10 + 5 x 4 = 30.
    at(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatingAnInstantActionFiresNTimesAtOnceOrOncePerFrameForEver)
{
    int repeated = 0, endless = 0;
    // Neither action uses up any time. The counted repeat can finish all four calls in one tick,
    // but the endless one would never leave the tick if it went on while time was left, so it gets
    // one call per frame.
    node->runAction(eng::Repeat::create(eng::CallFunc::create([&] { ++repeated; }), 4));
    node->runAction(eng::RepeatForever::create(eng::CallFunc::create([&] { ++endless; })));
    step(1);
    EXPECT_EQ(repeated, 4);
    EXPECT_EQ(endless, 1);
    step(2);
    EXPECT_EQ(repeated, 4);
    EXPECT_EQ(endless, 3);
}

TEST_F(ActionsTest, ARetainedActionRunAgainRestartsFromItsBeginning)
{
    // The reference held here keeps the action alive once it has finished and been dropped from
    // the node; without it the later runs would use a dead object.
    RefPtr<Action> move = eng::MoveBy::create(1.f, {8, 0});
    node->runAction(move);
    at(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 18.f);

    // The start is read anew on each run: from x 18, half of the move adds 4 and gives 22.
    node->runAction(move);  // after completion: from the new start
    step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 22.f);

    // The unfinished run is replaced, not joined by a second one, so a single action is still
    // counted. From x 22, a quarter of the move adds 2.
    node->runAction(move);  // while running: restarts at once
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 24.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ARetainedSequenceRestartsWithItsFirstChildAfterBeingStopped)
{
    int calls = 0;
    RefPtr<Action> sequence =
        eng::Sequence::create({eng::CallFunc::create([&] { ++calls; }), eng::MoveBy::create(1.f, {8, 0}),
                               eng::CallFunc::create([&] { ++calls; })});
    node->runAction(sequence);
    // After 0.5 s the first call has been made and half of the move done, x 14. Stopping there
    // must leave both as they are.
    step(2);
    node->stopAction(sequence);
    step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 14.f);
    // A restart begins with the first child again, not where it was stopped: two more calls make
    // three, and the full move from x 14 ends at 22.
    node->runAction(sequence);
    step(4);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 22.f);
}

// Runs a 0.4 s sequence once, from wherever it is asked to, and notes the
// frame time at which it was run and the one at which it ended.
class Starter : public Node, public eng::TouchHandler {
public:
    // The new node belongs to the autorelease pool, so the caller has to hold it in a RefPtr or
    // add it to a parent before the pool is next drained.
    static Starter* create()
    {
        auto* n = new Starter;
        n->init();
        n->autorelease();
        return n;
    }
    void update(float) override { startOnce(kDuringFrame); }
    void onTimer(float) { startOnce(kDuringFrame); }
    bool touchBegan(const eng::Touch&) override
    {
        // The test sends its touch before stepping, so no frame is in progress here.
        startOnce(kBetweenFrames);
        return true;
    }
    void touchMoved(const eng::Touch&) override {}
    void touchEnded(const eng::Touch&) override {}
    void touchCancelled(const eng::Touch&) override {}

    // Inside a frame its time has already passed; between frames it has not.
    static constexpr bool kDuringFrame = true;
    static constexpr bool kBetweenFrames = false;
    // Numbers a moment in frames: inside a tick the current frame counts as passed although
    // frameCount() does not include it yet.
    static long framesElapsed(bool duringFrame)
    {
        return static_cast<long>(eng::Director::instance().frameCount()) + (duringFrame ? 1 : 0);
    }

    void startOnce(bool duringFrame)
    {
        // Updates and timers keep calling every frame; without this guard each call would start
        // another sequence and move the starting mark.
        if (startedAt >= 0) return;
        startedAt = framesElapsed(duringFrame);
        // The closing call-back is fired from a tick wherever the sequence was started, so the end
        // is always measured as during a frame.
        runAction(eng::Sequence::create({eng::DelayTime::create(0.2f), eng::MoveBy::create(0.2f, {4, 0}),
                                         eng::CallFunc::create([this] { endedAt = framesElapsed(kDuringFrame); })}));
    }
    // -1 means not yet; the guard above and the test's loop both rely on it.
    long startedAt = -1, endedAt = -1;
};

// Wherever an action is run, its time starts then: a 0.4 s sequence ends on
// the 24th frame of 1/60 s after the moment it was run.
TEST_F(ActionsTest, ASequenceGetsItsFullLengthWhereverItIsRun)
{
    struct Case {
        const char* name;
        std::function<void(Starter&)> arm;  // before frame 1
    };
    const Case cases[] = {
        {"at set-up", [](Starter& s) { s.startOnce(Starter::kBetweenFrames); }},
        {"from a per-frame update", [](Starter& s) { s.scheduleUpdate(); }},
        {"from a timer", [](Starter& s) { s.schedule(&Starter::onTimer, 0.f); }},
        {"from an action call-back",
         [](Starter& s) { s.runAction(eng::CallFunc::create([&s] { s.startOnce(Starter::kDuringFrame); })); }},
        {"from a touch handler",
         [](Starter& s) {
             eng::Director::instance().getTouchDispatcher().addHandler(&s, 0, true);
             eng::Director::instance().getTouchDispatcher().touchBegan({1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each case, as a Starter starts only once.
        RefPtr<Starter> starter = Starter::create();
        root->addChild(starter);
        c.arm(*starter);
        // Leaves the loop as soon as the end is noted. The limit of 40 frames, well over the 24
        // expected, lets a late end be measured and a missing one fail instead of hanging.
        for (int i = 0; i < 40 && starter->endedAt < 0; ++i) step(1, 1.f / 60);
        eng::Director::instance().getTouchDispatcher().removeHandler(starter.get());
        EXPECT_GE(starter->startedAt, 0);
        // 0.4 s x 60 = 24. Started between frames after N frames, the sequence ends in frame N +
        // 24; started inside frame N + 1, it ends in frame N + 25, because that frame's own time
        // is not counted.
        EXPECT_EQ(starter->endedAt - starter->startedAt, 24);
        EXPECT_FLOAT_EQ(starter->getPositionX(), 4.f);
        starter->removeFromParent();
    }
}

TEST_F(ActionsTest, StoppingActionsFromACallBackDuringATickIsSafeAndFinal)
{
    int after = 0;
    auto* mover = eng::MoveBy::create(1.f, {100, 0});
    // Run before the sequence, so in frame 1 it moves by 100 x 0.25 = 25 before the call-back
    // stops everything; hence x 35 below.
    node->runAction(mover);
    node->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.25f), eng::CallFunc::create([&] { node->stopAllActions(); }),
                               eng::CallFunc::create([&] { ++after; })}));
    step(3);
    EXPECT_EQ(after, 0) << "a stopped sequence runs no further child";
    EXPECT_FLOAT_EQ(node->getPositionX(), 35.f) << "the mover advanced in frame 1 only";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ACallBackMayRunItsOwnSequenceAgain)
{
    int calls = 0;
    // Declared before it is filled because the call-back refers to it by reference and reads it
    // only when fired; a copy taken during creation would still be null.
    RefPtr<Action> loop;
    loop = eng::Sequence::create({eng::MoveBy::create(0.5f, {2, 0}), eng::CallFunc::create([&] {
                                      if (++calls < 3) node->runAction(loop);
                                  })});
    node->runAction(loop);
    // Three runs of 0.5 s need six frames; the other two show that no fourth run follows. Each run
    // moves on from where the last ended: 10 + 3 x 2 = 16.
    step(8);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16.f);
}

TEST_F(ActionsTest, ActionsDoNotAdvanceOffStageAndStopByTag)
{
    RefPtr<Node> loose = Node::create();
    auto* move = eng::MoveBy::create(1.f, {4, 0});
    move->setTag(3);
    loose->runAction(move);
    step(4);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.f);
    EXPECT_EQ(loose->getActionByTag(3), move);
    root->addChild(loose);
    // The second spent off stage is not made up for: the first frame on stage moves the node by a
    // quarter of 4.
    step(1);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 1.f);
    loose->stopActionByTag(3);
    EXPECT_EQ(loose->getActionByTag(3), nullptr);
    step(1);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 1.f);
}

// Counts live instances, to see who keeps a node alive.
class Counted : public Node {
public:
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

TEST_F(ActionsTest, TheActionManagerKeepsARemovedNodeAliveUntilItsActionEnds)
{
    // Kept as a plain pointer on purpose: a RefPtr here would keep the node alive by itself and
    // hide who else holds it.
    auto* n = new Counted;
    n->init();
    n->autorelease();
    root->addChild(n);
    n->runAction(eng::MoveBy::create(0.5f, {1, 0}));
    // With false the running action stays on the node although its parent lets go.
    n->removeFromParent(false);
    step(1);  // the pool drops its reference; the running action still holds one
    EXPECT_EQ(Counted::alive, 1);
    // Stopping the 0.5 s action halfway gives up the last reference, so the node is destroyed and
    // `n` may not be used after this line.
    n->stopAllActions();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(ActionsTest, NullPartsAreSkippedWithALogLine)
{
    // A wrapper around a missing action yields null instead of an empty wrapper, and runAction()
    // in turn accepts null. A sequence only leaves out the missing part and keeps the rest, as
    // checked next.
    EXPECT_EQ(eng::Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(eng::RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(eng::Animate::create(nullptr), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    auto* sequence = eng::Sequence::create({eng::MoveBy::create(0.5f, {4, 0}), nullptr});
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
    node->runAction(sequence);
    step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 14.f);
    EXPECT_TRUE(platform.logContains("Sequence::create(): null action skipped"));
}

// --- frame animation ------------------------------------------------------------

class AnimateTest : public ActionsTest {
protected:
    // Cuts cell i, from 0 to 3, out of a 64 x 16 sheet of 16 x 16 cells; cell 3 begins at x 48.
    eng::SpriteFrame* frame(int i)
    {
        eng::Texture* texture = coretest::sheetTexture("packed.png", {64, 16});
        return eng::SpriteFrame::create(texture, eng::Rect(16.f * i, 0, 16, 16), false, {0, 0}, {16, 16}, 1.f);
    }
    void SetUp() override
    {
        // The base set-up comes first, since the sprite is to join a root that has already been
        // entered.
        ActionsTest::SetUp();
        for (int i = 0; i < 4; ++i) frames.emplace_back(frame(i));
        sprite = eng::Sprite::create();
        root->addChild(sprite);
    }
    // The index of the frame on display, or -1 when it is none of the four; the tests compare
    // these indices instead of pictures.
    int shown() const
    {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i].get())) return static_cast<int>(i);
        return -1;
    }
    std::vector<RefPtr<eng::SpriteFrame>> frames;
    RefPtr<eng::Sprite> sprite;
};

TEST_F(AnimateTest, FramesChangeAtTheirTimesFromTheFirstOnAndTheLastStays)
{
    // Frame numbers may repeat, as the game's lists do.
    auto* animation =
        eng::Animation::create({frames[2].get(), frames[0].get(), frames[0].get(), frames[3].get()}, 0.5f);
    auto* animate = eng::Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 2.f);
    sprite->runAction(animate);
    EXPECT_EQ(shown(), 2) << "the first frame shows as soon as the animation runs";
    // Slots change every 0.5 s, and the index expected is the one listed for the slot: 1.25 s lies
    // in the third slot, which holds frame 0 again, so no change shows there.
    const std::pair<double, int> expected[] = {{0.25, 2}, {0.5, 0}, {1.25, 0}, {1.5, 3}, {2, 3}, {4, 3}};
    for (auto [seconds, index] : expected) {
        at(seconds);
        EXPECT_EQ(shown(), index) << "at " << seconds << " s";
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, ARetainedAnimationRunAgainStartsOverAndFramesAreExactAtSixtyFramesASecond)
{
    RefPtr<eng::Animate> animate =
        eng::Animate::create(eng::Animation::create({frames[0].get(), frames[1].get(), frames[2].get()}, 0.1f));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // On the second run the sprite still shows frame 2, so the 0 expected next proves that
        // running the action resets the picture before any tick.
        sprite->runAction(animate);
        EXPECT_EQ(shown(), 0);
        std::vector<int> changes;
        int last = 0;
        // 24 frames are 0.4 s, past the animation's 0.3 s, so each run has ended before the next
        // begins.
        for (int f = 1; f <= 24; ++f) {
            step(1, 1.f / 60);
            if (shown() != last) changes.push_back(f);
            last = shown();
        }
        // 0.1 s is six frames and 0.2 s twelve. Adding up 1/60 is not exact, and a sum a hair too
        // small must not delay a change to frame 7 or 13.
        EXPECT_EQ(changes, (std::vector<int>{6, 12})) << "frame i from i x 0.1 s";
        EXPECT_EQ(shown(), 2);
    }
}

TEST_F(AnimateTest, AnAnimationOnANodeThatIsNotASpriteIsLoggedAndHarmless)
{
    node->runAction(eng::Animate::create(eng::Animation::create({frames[0].get()}, 0.1f)));
    // 0.5 s is more than the animation's 0.1 s, so the action has to run out and be dropped even
    // though it has no sprite to change.
    step(2);
    EXPECT_TRUE(platform.logContains("Animate: target is not a sprite"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
