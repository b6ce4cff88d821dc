// Timers and per-frame updates: firing frames, one-shots, re-scheduling,
// changes during a tick, and targets that are off stage or paused.
#include "TestPlatform.h"

#include "engine/Node.h"
#include "engine/Scheduler.h"

#include <string>
#include <vector>

namespace {

using coretest::CoreTest;
using eng::Node;
using eng::RefPtr;

// Records the frame number of every call; hooks let a call change the schedule.
class Clocked : public Node {
public:
    // The node comes back autoreleased, so no caller owns it yet. It must get a parent or a RefPtr
    // before the pending release is carried out.
    static Clocked* create()
    {
        auto* n = new Clocked;
        n->init();
        n->autorelease();
        return n;
    }
    // The frame and argument are stored before the hook runs, so a hook that looks at fired
    // already finds its own call there.
    void fire(float elapsed)
    {
        fired.push_back(frame());
        arguments.push_back(elapsed);
        if (onFire) onFire();
    }
    void other(float) { otherFired.push_back(frame()); }
    void update(float dt) override
    {
        updates.push_back(dt);
        if (onUpdate) onUpdate();
    }
    // frameCount() still holds the number of finished frames while a tick runs, so adding one
    // numbers the current frame from 1. Called between steps, it gives the frame that comes next.
    static int frame() { return static_cast<int>(eng::Director::instance().frameCount()) + 1; }

    std::vector<int> fired, otherFired;
    std::vector<float> arguments, updates;
    std::function<void()> onFire, onUpdate;
};

class SchedulerTest : public CoreTest {
protected:
    // The root has already entered, so the child is on stage at once and its timers advance from
    // the next step. The root holds the node; the returned pointer is only borrowed.
    Clocked* onStage()
    {
        Clocked* n = Clocked::create();
        root->addChild(n);
        return n;
    }
    void SetUp() override { root->onEnter(); }
    RefPtr<Node> root = Node::create();
};

struct TimerCase {
    const char* name;
    // Zero means a call on each tick.
    float interval;
    // Counts the calls after the first, so 0 is a single call and 2 gives three.
    unsigned repeat;
    // Negative means no separate delay: the first call waits one interval. Zero is different and
    // fires on the first tick.
    float delay;
    std::vector<int> frames;  // with dt = 0.25 s, over 10 frames
};

TEST_F(SchedulerTest, TimersFireOnTheFramesTheirIntervalDelayAndRepeatGive)
{
    const TimerCase cases[] = {
        {"every frame", 0.f, eng::kRepeatForever, -1.f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"every half second", 0.5f, eng::kRepeatForever, -1.f, {2, 4, 6, 8, 10}},
        {"delay first, then the interval", 0.5f, eng::kRepeatForever, 1.f, {4, 6, 8, 10}},
        {"two repeats after the first call", 0.5f, 2, -1.f, {2, 4, 6}},
        {"one-shot after its delay", 0.f, 0, 0.75f, {3}},
        {"zero delay fires on the first tick; later calls keep to the clock", 0.5f, 1, 0.f, {1, 2}},
        {"at most once per tick", 0.1f, eng::kRepeatForever, -1.f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset restarts the frame count, so each case's expected frames begin at 1. The root
        // is then rebuilt and entered again before a node is put on it.
        director().reset();
        root = Node::create();
        root->onEnter();
        Clocked* n = onStage();
        n->schedule(&Clocked::fire, c.interval, c.repeat, c.delay);
        step(10);
        // With ticks of 0.25 s, a delay of 1 s ends on frame 4 and the 0.5 s interval then adds
        // two frames each time: 6, 8, 10. With zero delay, the 0.25 s of the first tick counts
        // towards the interval, so the second call comes on frame 2, not 3. An interval of 0.1 s
        // elapses twice within a tick, yet yields one call.
        EXPECT_EQ(n->fired, c.frames);
    }
}

TEST_F(SchedulerTest, AnIntervalTimerKeepsItsRemainderInsteadOfDrifting)
{
    Clocked* n = onStage();
    n->schedule(&Clocked::fire, 0.5f);
    // Multiples of 0.125 are exact in binary floating point, so the sum on frame 4 is exactly 0.5
    // and fires. A step such as 0.3 could land just below the interval.
    step(8, 0.375f);
    // 0.75 -> fire (0.25 left), 0.625 -> fire (0.125), 0.5 -> fire (0), 0.375, 0.75 -> fire ...
    EXPECT_EQ(n->fired, (std::vector<int>{2, 3, 4, 6, 7, 8}));
    EXPECT_FLOAT_EQ(n->arguments[0], 0.75f) << "the call receives the time since the last call";
    // The 0.25 carried over plus this tick's 0.375: the argument is the accumulated time with its
    // remainder.
    EXPECT_FLOAT_EQ(n->arguments[1], 0.625f);
}

TEST_F(SchedulerTest, AOneShotFiresOnceAndIsGone)
{
    Clocked* n = onStage();
    n->scheduleOnce(&Clocked::fire, 0.5f);
    EXPECT_TRUE(n->isScheduled(&Clocked::fire));
    step(6);
    EXPECT_EQ(n->fired, (std::vector<int>{2}));
    EXPECT_FALSE(n->isScheduled(&Clocked::fire));

    n->scheduleOnce(&Clocked::fire, 0.25f);  // may be booked again once it has fired
    // Six frames have passed, so 0.25 s ends on frame 7. The extra step to frame 8 shows that no
    // second call follows.
    step(2);
    EXPECT_EQ(n->fired, (std::vector<int>{2, 7}));
}

TEST_F(SchedulerTest, SchedulingAPendingOneShotAgainKeepsItsRemainingTime)
{
    Clocked* n = onStage();
    n->scheduleOnce(&Clocked::fire, 1.f);
    step(2);
    n->scheduleOnce(&Clocked::fire, 1.f);    // would move the call to frame 6 if it restarted
    n->scheduleOnce(&Clocked::fire, 0.25f);  // nor is it shortened
    step(6);
    // Frame 3 here would mean that the 0.25 s booking had replaced the pending one.
    EXPECT_EQ(n->fired, (std::vector<int>{4}));
}

TEST_F(SchedulerTest, TimersAddedDuringATickStartNextTickAndRemovedOnesNeverFire)
{
    Clocked* n = onStage();
    Clocked* victim = onStage();
    // The order of these two calls matters: n is scheduled first, so its hook runs before the
    // victim's turn in the same tick.
    n->schedule(&Clocked::fire, 0.f);
    victim->schedule(&Clocked::fire, 0.f);
    n->onFire = [&] {
        n->onFire = nullptr;
        victim->unschedule(&Clocked::fire);  // later in this same tick: must not fire
        n->schedule(&Clocked::other, 0.f);   // starts with the next tick
    };
    step(1);
    EXPECT_EQ(n->fired, (std::vector<int>{1}));
    EXPECT_TRUE(victim->fired.empty());
    EXPECT_TRUE(n->otherFired.empty());
    step(1);
    EXPECT_EQ(n->otherFired, (std::vector<int>{2}));
    EXPECT_TRUE(victim->fired.empty());
}

// The timer pass runs after the updates in the same tick: a timer booked from
// an update must still wait for the next tick, and then get its full time.
TEST_F(SchedulerTest, ATimerBookedFromAnUpdateFirstAdvancesNextTick)
{
    Clocked* n = onStage();
    n->scheduleUpdate();
    n->onUpdate = [&] {
        n->onUpdate = nullptr;
        n->scheduleOnce(&Clocked::fire, 0.f);    // due at once: on the next tick, not this one
        n->scheduleOnce(&Clocked::other, 0.5f);  // 0.5 s of ticks from the next one
    };
    step(1);
    EXPECT_TRUE(n->fired.empty());
    EXPECT_TRUE(n->otherFired.empty());
    step(3);
    EXPECT_EQ(n->fired, (std::vector<int>{2}));
    EXPECT_EQ(n->otherFired, (std::vector<int>{3}));
}

TEST_F(SchedulerTest, AOneShotBookedFromItsOwnCallIsANewTimer)
{
    Clocked* n = onStage();
    n->scheduleOnce(&Clocked::fire, 0.25f);
    n->onFire = [&] {
        // fired already includes the current call, so its size is 1, 2 and 3 here and the third
        // call books nothing more.
        if (n->fired.size() < 3) n->scheduleOnce(&Clocked::fire, 0.5f);
    };
    step(10);
    // The tick that books a timer does not count towards it. The booking on frame 1 collects 0.25
    // s on frame 2 and reaches 0.5 s on frame 3; counting frame 1 as well would fire it on frame
    // 2.
    EXPECT_EQ(n->fired, (std::vector<int>{1, 3, 5}));
}

TEST_F(SchedulerTest, TargetsOffStageOrPausedDoNotAdvance)
{
    Clocked* offStage = Clocked::create();
    // Without a parent, this reference is what keeps the autoreleased node alive through the steps
    // below.
    RefPtr<Node> keep(offStage);
    offStage->scheduleOnce(&Clocked::fire, 0.5f);
    Clocked* paused = onStage();
    paused->scheduleOnce(&Clocked::fire, 0.5f);
    paused->pauseSchedulerAndActions();
    // One second passes, twice the delay, so either timer would have fired had it been advancing.
    step(4);
    EXPECT_TRUE(offStage->fired.empty());
    EXPECT_TRUE(paused->fired.empty());

    root->addChild(offStage);
    paused->resumeSchedulerAndActions();
    step(1);
    EXPECT_TRUE(offStage->fired.empty()) << "time spent off stage does not count";
    step(1);
    EXPECT_EQ(offStage->fired, (std::vector<int>{6}));
    // Resuming continues with the full 0.5 s left, since nothing had been counted before or during
    // the pause: frames 5 and 6.
    EXPECT_EQ(paused->fired, (std::vector<int>{6}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderBeforeTimers)
{
    std::vector<std::string> order;
    Clocked* late = onStage();
    Clocked* early = onStage();
    Clocked* second = onStage();
    // The node with the highest number is scheduled first, so priority and not booking order must
    // put it last. The two at -5 tie and keep their booking order.
    late->scheduleUpdate(5);
    early->scheduleUpdate(-5);
    second->scheduleUpdate(-5);
    late->schedule(&Clocked::fire, 0.f);
    late->onUpdate = [&] { order.push_back("late"); };
    early->onUpdate = [&] { order.push_back("early"); };
    second->onUpdate = [&] { order.push_back("second"); };
    late->onFire = [&] { order.push_back("timer"); };
    step(1, 0.125f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "second", "late", "timer"}));
    EXPECT_EQ(late->updates, (std::vector<float>{0.125f}));
}

TEST_F(SchedulerTest, AnUpdateScheduledDuringATickStartsNextTickInItsPriorityPlace)
{
    std::vector<std::string> order;
    Clocked* a = onStage();
    Clocked* b = onStage();
    a->scheduleUpdate(0);
    a->onUpdate = [&] {
        order.push_back("a");
        // True only in the first frame: in the second, b has already pushed its entry before a
        // runs, so b is scheduled once.
        if (order.size() == 1) b->scheduleUpdate(-1);
    };
    b->onUpdate = [&] { order.push_back("b"); };
    step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(SchedulerTest, UnscheduleAllCancelsTimersAndTheUpdate)
{
    Clocked* n = onStage();
    n->scheduleUpdate();
    n->schedule(&Clocked::fire, 0.f);
    n->schedule(&Clocked::other, 0.f);
    step(1);
    n->unscheduleAllSelectors();
    step(2);
    // All three ran once, in the step before the cancellation. The two steps after it must add
    // nothing.
    EXPECT_EQ(n->fired.size(), 1u);
    EXPECT_EQ(n->otherFired.size(), 1u);
    EXPECT_EQ(n->updates.size(), 1u);
}

TEST_F(SchedulerTest, AFreedNodeLeavesTheScheduler)
{
    Clocked* n = onStage();
    n->schedule(&Clocked::fire, 0.f);
    n->scheduleUpdate();
    // The root's reference was the one keeping the node, so n must not be used from here on.
    root->removeChild(n, false);  // no cleanup: its timers stay until the node is freed
    step(2);                      // would call into freed memory if the scheduler still held it
    // A new node still gets its call, so dropping the freed one left the scheduler working.
    Clocked* fresh = onStage();
    fresh->scheduleOnce(&Clocked::fire, 0.25f);
    step(1);
    EXPECT_EQ(fresh->fired.size(), 1u);
}

}  // namespace
