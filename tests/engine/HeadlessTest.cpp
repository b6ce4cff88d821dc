// The headless platform: fixed steps, injected input, lifecycle forwarding,
// the seeded random source and the records a test reads.
#include "DataTestEnv.h"
#include "TempFolder.h"
#include "engine/BoundedRecord.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/View.h"

#include <cmath>

namespace {

using datatest::DataTest;
using eng::Director;
using eng::Point;

// Drives the headless platform by hand and checks what arrives at the Director, the dispatchers,
// the application and the records. Most tests use the platform that the base fixture installs;
// those that need other options build their own and stay outside the fixture. The input tests add
// a recorder that stamps each touch with a frame number. Frame numbers are taken as differences
// from a starting count, because the Director's counter is not assumed to begin at zero.
class HeadlessTest : public DataTest {};

TEST_F(HeadlessTest, ConstructionInstallsThePlatformAndDestructionRemovesIt)
{
    EXPECT_TRUE(eng::hasPlatform());
    EXPECT_EQ(&eng::platform(), platform_.get());
    EXPECT_EQ(eng::View::shared().getFrameSize(), eng::Size(320, 480));
    EXPECT_EQ(eng::FileUtils::instance().resourceRoot(), TOBRIX_TEST_DATA);
    EXPECT_EQ(platform().settingsFilePath(), platform().options().dataDir + "/settings.json");
    EXPECT_EQ(platform().targetPlatform(), eng::TargetPlatform::Android);
    // Destroys the platform ahead of the fixture's own tear-down, to see the global registration
    // go with it.
    platform_.reset();
    EXPECT_FALSE(eng::hasPlatform());
}

TEST(HeadlessOptionsTest, TheSourceResourcesAreTheDefaultRoot)
{
    // Declared before the platform, so it is destroyed after it and the data folder exists for the
    // platform's whole life.
    const testsupport::TempFolder folder;
    eng::HeadlessOptions options;
    options.dataDir = folder.path();
    options.frameSize = {640, 960};
    options.target = eng::TargetPlatform::IPhone;
    eng::HeadlessPlatform platform(options);
    EXPECT_EQ(eng::FileUtils::instance().resourceRoot(), eng::defaultResourceRoot());
    EXPECT_EQ(eng::View::shared().getFrameSize(), eng::Size(640, 960));
    EXPECT_EQ(platform.targetPlatform(), eng::TargetPlatform::IPhone);
    // Finding a file through sd shows that the default root really holds the resources, beyond its
    // path being equal.
    eng::FileUtils::instance().setSearchPaths({"sd"});
    EXPECT_TRUE(eng::FileUtils::instance().isFileExist("ps_ground.plist"));
}

// A process that runs for ever (the soak run) keeps the newest lines and sounds only.
TEST_F(HeadlessTest, RecordsKeepTheirNewestEntriesAndCountTheRest)
{
    // Ten entries over the limit, so at least ten of each kind have to be dropped.
    const std::size_t written = eng::kRecordLimit + 10;
    for (std::size_t i = 0; i < written; ++i) {
        eng::log("line %zu", i);
        platform().recordedAudio().playEffect("e" + std::to_string(i) + ".mp3", false);
    }
    const std::vector<std::string>& lines = platform().logLines();
    // Only an upper bound is asked for, which leaves open how many entries are dropped at a time;
    // kept and dropped together must still equal what was written.
    EXPECT_LE(lines.size(), eng::kRecordLimit);
    EXPECT_EQ(lines.size() + platform().droppedLogLines(), written);
    EXPECT_EQ(lines.back(), "line " + std::to_string(written - 1));
    EXPECT_EQ(lines.front(), "line " + std::to_string(platform().droppedLogLines()));
    const std::vector<std::string>& calls = platform().recordedAudio().calls();
    EXPECT_EQ(calls.size() + platform().recordedAudio().droppedCalls(), written);
    EXPECT_EQ(calls.back(), "playEffect e" + std::to_string(written - 1) + ".mp3");
}

// Counts update calls and adds up their time steps. It counts nothing until scheduleUpdate is
// called on it.
class FrameCounter : public eng::Scene {
public:
    static FrameCounter* create() { return eng::create<FrameCounter>(); }
    void update(float dt) override
    {
        ++updates;
        seconds += dt;
    }
    int updates = 0;
    double seconds = 0;
};

TEST_F(HeadlessTest, StepRunsWholeFramesOfTheFixedStep)
{
    Director& director = Director::instance();
    director.setOpenGLView(&eng::View::shared());
    FrameCounter* scene = FrameCounter::create();
    director.runWithScene(scene);
    scene->scheduleUpdate();
    // Taken after the scene is set running, so that only the frames of step(3) are counted.
    const std::uint64_t start = director.frameCount();

    platform().step(3);
    EXPECT_EQ(director.frameCount() - start, 3u);
    EXPECT_EQ(scene->updates, 3);
    EXPECT_NEAR(scene->seconds, 3.0 / 60, 1e-6);
    EXPECT_NEAR(platform().elapsed(), 3.0 / 60, 1e-6);

    struct Advance {
        float dt;
        double seconds;
        std::uint64_t frames;
    };
    // A part of a frame is rounded up to a whole one: 0.25 s at 0.1 gives 3 frames and 0.01 s at
    // 1/60 gives 1, but zero seconds gives none. In the last case 1.0 / 0.01f comes out slightly
    // above 100, so plain rounding up would run 101 frames; a tiny excess must not count.
    const Advance cases[] = {{1.f / 60, 1.0, 60}, {1.f / 60, 0.01, 1}, {1.f / 60, 0, 0}, {0.1f, 1.0, 10},
                             {0.1f, 0.25, 3},     {1.f / 30, 0.5, 15}, {0.01f, 1.0, 100}};  // 0.01f is just below 0.01
    for (const Advance& c : cases) {
        SCOPED_TRACE(c.seconds);
        platform().setDt(c.dt);
        // Read again for each case, since the frames of the earlier cases have already moved the
        // counter on.
        std::uint64_t before = director.frameCount();
        platform().advance(c.seconds);
        EXPECT_EQ(director.frameCount() - before, c.frames);
    }
}

// One touch as the recorder saw it. The frame is relative to the recorder's startFrame, so
// expected lists can be written from 0.
struct TouchEvent {
    char kind;  // b, m, e, c
    Point at;
    std::uint64_t frame;
    bool operator==(const TouchEvent& o) const { return kind == o.kind && at == o.at && frame == o.frame; }
};

// Lets a failed comparison print readable events, such as b(160,240)@0.
std::ostream& operator<<(std::ostream& os, const TouchEvent& e)
{
    return os << e.kind << "(" << e.at.x << "," << e.at.y << ")@" << e.frame;
}

// Listens to touches and the back key at once and keeps the touches in order of arrival. Its
// touchBegan returns true, which claims the touch, so that the moves and the end that follow are
// delivered to it too.
class TouchRecorder : public eng::TouchHandler, public eng::BackKeyHandler {
public:
    bool touchBegan(const eng::Touch& t) override { return add('b', t); }
    void touchMoved(const eng::Touch& t) override { add('m', t); }
    void touchEnded(const eng::Touch& t) override { add('e', t); }
    void touchCancelled(const eng::Touch& t) override { add('c', t); }
    void backKeyPressed() override { ++backKeys; }
    bool add(char kind, const eng::Touch& t)
    {
        // The difference of frame counts is taken on arrival, so startFrame has to be right before
        // the first touch comes in.
        events.push_back({kind, t.getLocation(), Director::instance().frameCount() - startFrame});
        return true;
    }
    std::vector<TouchEvent> events;
    std::uint64_t startFrame = Director::instance().frameCount();
    int backKeys = 0;
};

class HeadlessInputTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Director::instance().getTouchDispatcher().addHandler(&recorder_, 0, true);
        Director::instance().getKeypadDispatcher().addHandler(&recorder_);
        // The recorder is built with the fixture, before SetUp runs, so its first value of
        // startFrame predates the base set-up and is replaced here.
        recorder_.startFrame = Director::instance().frameCount();
    }
    void TearDown() override
    {
        // The dispatchers were given the address of a fixture member, so it is taken out before
        // the base tear-down and before the fixture itself is destroyed.
        Director::instance().getTouchDispatcher().removeHandler(&recorder_);
        Director::instance().getKeypadDispatcher().removeHandler(&recorder_);
        HeadlessTest::TearDown();
    }
    TouchRecorder recorder_;
};

// The tap runs one frame between press and lift, so the lift carries frame 1 at an unchanged
// position.
TEST_F(HeadlessInputTest, TapIsDownOneFrameUp)
{
    platform().tap({160, 240});
    EXPECT_EQ(recorder_.events, (std::vector<TouchEvent>{{'b', {160, 240}, 0}, {'e', {160, 240}, 1}}));
}

TEST_F(HeadlessInputTest, DragMovesOncePerFrameAlongTheLine)
{
    platform().drag({0, 300}, {30, 240}, 0.05);  // three frames of 1/60 s
    // The way of (30, -60) is split over three frames into steps of (10, -20). The last move
    // already lands on the end point, and the lift follows in that same frame 3.
    EXPECT_EQ(
        recorder_.events,
        (std::vector<TouchEvent>{
            {'b', {0, 300}, 0}, {'m', {10, 280}, 1}, {'m', {20, 260}, 2}, {'m', {30, 240}, 3}, {'e', {30, 240}, 3}}));
    recorder_.events.clear();
    platform().drag({5, 5}, {6, 6}, 0);  // a drag always moves at least once
    // A drag of no duration is still press, one move straight to the end point, and lift.
    ASSERT_EQ(recorder_.events.size(), 3u);
    EXPECT_EQ(recorder_.events[1].kind, 'm');
    EXPECT_EQ(recorder_.events[1].at, Point(6, 6));
}

// These calls pass on the event without running a frame, which is why the move is still stamped 0.
TEST_F(HeadlessInputTest, SingleEventsAndTheBackKeyGoToTheDispatchers)
{
    platform().touchDown({1, 2});
    platform().touchMove({3, 4});
    platform().touchCancel();
    platform().backKey();
    platform().backKey();
    ASSERT_EQ(recorder_.events.size(), 3u);
    EXPECT_EQ(recorder_.events[0].kind, 'b');
    EXPECT_EQ(recorder_.events[1], (TouchEvent{'m', {3, 4}, 0}));
    EXPECT_EQ(recorder_.events[2].kind, 'c');
    EXPECT_EQ(recorder_.backKeys, 2);
}

// Notes which lifecycle calls arrive, in order. Constructing one is enough for the platform to
// reach it; the test hands it over nowhere.
class LifecycleApp : public eng::Application {
public:
    // The comma expression records the call, then returns true to report a successful launch.
    bool applicationDidFinishLaunching() override { return calls.emplace_back("launch"), true; }
    void applicationDidEnterBackground() override { calls.emplace_back("background"); }
    void applicationWillEnterForeground() override { calls.emplace_back("foreground"); }
    std::vector<std::string> calls;
};

TEST_F(HeadlessTest, LifecycleEventsReachTheApplication)
{
    platform().enterBackground();  // no application yet: nothing happens
    platform().enterForeground();
    {
        // The inner scope ends the application's life, so the launch after it finds none again.
        LifecycleApp app;
        platform().launch();
        platform().enterBackground();
        platform().enterForeground();
        EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    }
    // Cleared so that the message looked for can only come from the launch that follows.
    platform().clearLog();
    platform().launch();
    EXPECT_TRUE(platform().logContains("no application to launch"));
}

TEST_F(HeadlessTest, RandomIsTheSeededMersenneTwister)
{
    // The platform starts with seed 1, and arc4random must hand out the generator's raw values one
    // for one, with no draw taken by the set-up.
    std::mt19937 reference(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(eng::arc4random(), reference());
    platform().reseed(7);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(platform().random32());
    // The same seed has to restart the sequence from its first value; a different seed is checked
    // by its first value only.
    platform().reseed(7);
    for (std::uint32_t value : first) EXPECT_EQ(platform().random32(), value);
    platform().reseed(8);
    EXPECT_NE(platform().random32(), first[0]);
}

TEST_F(HeadlessTest, TheRandomSourceTellsWhereItStandsAndIsPutThereAgain)
{
    for (int i = 0; i < 9; ++i) eng::arc4random();
    eng::RandomPosition position;
    // A position is the seed and the number of values drawn since seeding, which is enough to
    // recreate the generator's state.
    ASSERT_TRUE(eng::randomPosition(position));
    EXPECT_EQ(position.seed, 1u);
    EXPECT_EQ(position.drawn, 9u);
    std::vector<std::uint32_t> next;
    for (int i = 0; i < 5; ++i) next.push_back(eng::arc4random());

    // Elsewhere, then back at the same place: the same values follow.
    ASSERT_TRUE(eng::seedRandom(42));
    eng::arc4random();
    // Seeds with 1 and skips 9 values, so the tenth to fourteenth draws repeat. The draw made
    // under seed 42 is not counted: 9 + 5 gives the 14 below.
    ASSERT_TRUE(eng::seedRandom(position.seed, position.drawn));
    for (std::uint32_t value : next) EXPECT_EQ(eng::arc4random(), value);
    ASSERT_TRUE(eng::randomPosition(position));
    EXPECT_EQ(position.drawn, 14u);
}

TEST_F(HeadlessTest, LogLinesAndMessageBoxesAreRecorded)
{
    std::vector<std::string> observed;
    platform().onLog = [&](const std::string& line) { observed.push_back(line); };
    eng::log("◆レベルが更新されました：%d", 3);
    eng::log("keyBackClicked()");
    eng::log("level %d", 30);
    EXPECT_EQ(platform().logLines(),
              (std::vector<std::string>{"◆レベルが更新されました：3", "keyBackClicked()", "level 30"}));
    EXPECT_EQ(observed, platform().logLines());
    EXPECT_TRUE(platform().logContains("レベル"));
    EXPECT_FALSE(platform().logContains("level 4"));
    // Lines are matched by substring: "3" occurs in the first line and again in "level 30", which
    // makes two.
    EXPECT_EQ(platform().logCount("3"), 2u);
    platform().clearLog();
    EXPECT_TRUE(platform().logLines().empty());

    eng::messageBox("ExitAd", "command");
    ASSERT_EQ(platform().messageBoxes().size(), 1u);
    // Title and text are kept as a pair in the order they were passed.
    EXPECT_EQ(platform().messageBoxes()[0], (std::pair<std::string, std::string>{"ExitAd", "command"}));
}

}  // namespace

namespace {

TEST(HeadlessEchoTest, EchoLogPrintsEachLineToStandardOutput)
{
    const testsupport::TempFolder folder;
    eng::HeadlessOptions options;
    options.dataDir = folder.path();
    options.echoLog = true;
    eng::HeadlessPlatform platform(options);
    // Capturing starts once the platform exists, so anything printed while it was built stays out
    // of the comparison.
    testing::internal::CaptureStdout();
    eng::log("★ステータス：sleep");
    eng::log("second %s", "line");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "★ステータス：sleep\nsecond line\n");
    // Echoing comes on top of recording. Only the second line contains "line", hence one match.
    EXPECT_EQ(platform.logCount("line"), 1u);
}

}  // namespace
