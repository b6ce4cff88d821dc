// Launch, design resolution per device, and the background/foreground pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "Managers/ZVNMainManager.h"
#include "Managers/ZVNSoundManager.h"
#include "Scenes/ZVNTopScene.h"

// Checks the game from its launch onwards, with the title scene already running when a test body
// starts. Fixtures shape the launch beforehand: options() picks the device and resource folder,
// and beforeLaunch() installs recorders. The tests then read the result from the director, the
// view, the caches and the recorded log and audio calls. The lifecycle tests go on from there,
// sending background and foreground events and comparing what each one adds to the records.
class ApplicationTest : public GameFixture {};

TEST_F(ApplicationTest, LaunchRunsTheTitleWithTheDirectorSetUp)
{
    EXPECT_NE(runningSceneAs<ZVNTopScene>(), nullptr);
    eng::Director& director = eng::Director::instance();
    EXPECT_EQ(director.getOpenGLView(), &eng::View::shared());
    EXPECT_FALSE(director.isDisplayStats());
    // Compared exactly, not within a tolerance: this literal is the double that 1.0 / 60 gives.
    EXPECT_EQ(director.getAnimationInterval(), 0.016666666666666666);
    EXPECT_TRUE(director.isAnimating());
    EXPECT_GT(eng::SpriteFrameCache::instance().frameCount(), 0u);
    step(10);
    EXPECT_NE(runningSceneAs<ZVNTopScene>(), nullptr) << "the title stays up by itself";
}

TEST_F(ApplicationTest, EachSheetIsRegisteredWithItsOwnTexture)
{
    // A frame of each sheet and the texture it must be cut from.
    const std::pair<const char*, const char*> sheets[] = {
        {"cmm_btn_top_u.png", "cmm_parts1.png"},       {"ps_game_bg_cloud01.png", "game_parts1.png"},
        {"ps_game_cat_tail01.png", "game_parts2.png"}, {"game_control_10sec.png", "game_parts3.png"},
        {"howto_bg.png", "other_parts1.png"},
    };
    for (const auto& sheet : sheets) {
        const eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().spriteFrameByName(sheet.first);
        ASSERT_NE(frame, nullptr) << sheet.first;
        ASSERT_NE(frame->getTexture(), nullptr) << sheet.first;
        const std::string& path = frame->getTexture()->path();
        const std::string expectedEnd = std::string("sd/") + sheet.second;
        // A path shorter than the expected end is compared whole, which avoids a wrapped unsigned
        // subtraction and shows the real path in the failure message.
        EXPECT_EQ(path.size() >= expectedEnd.size() ? path.substr(path.size() - expectedEnd.size()) : path, expectedEnd)
            << sheet.first << " comes from " << path;
        EXPECT_GT(frame->getTexture()->pixelSize().width, 0) << path << " was read";
    }
}

// A package without its data files: the engine reports each missing file and
// the launch still runs the title, which keeps running.
class MissingResourcesTest : public GameFixture {
protected:
    eng::HeadlessOptions options() override
    {
        // Starts from the fixture's usual options, so the empty resource folder is the only
        // difference from a normal launch.
        eng::HeadlessOptions opts = GameFixture::options();
        opts.resourceRoot = emptyRoot_.path();
        return opts;
    }
    game_test::TempFolder emptyRoot_;
};

TEST_F(MissingResourcesTest, LaunchStillRunsTheTitle)
{
    EXPECT_NE(runningSceneAs<ZVNTopScene>(), nullptr);
    // Shows that no sheet was loaded, so the title above really runs without its frames.
    EXPECT_EQ(eng::SpriteFrameCache::instance().frameCount(), 0u);
    step(30);
    EXPECT_NE(runningSceneAs<ZVNTopScene>(), nullptr);
}

// The engine's reports of the missing files show the launch's order: the
// saved data, the sounds, the five sheets in their order, then the title.
TEST_F(MissingResourcesTest, LaunchOrderSeenThroughTheMissingFiles)
{
    std::vector<std::string> steps;
    // Folds a run of equal steps into one entry, so many sound reports count as a single "sounds".
    // Only the last entry is compared: a step that returns after another one is added again and
    // breaks the expected order.
    auto once = [&steps](const std::string& step) {
        if (steps.empty() || steps.back() != step) steps.push_back(step);
    };
    const std::string missingFile = "FileUtils: file \"";
    for (const std::string& line : logLines()) {
        // rfind() with position 0 can match only at the start of the line, so this is a prefix
        // test.
        if (line.rfind("loadDataWithJsonString()", 0) == 0) {
            once("load");
        } else if (line.rfind("Audio: ", 0) == 0) {
            once("sounds");
        } else if (line.rfind(missingFile, 0) == 0 && line.find(".plist\"") != std::string::npos) {
            // Cuts out the name between the quotes. The prefix is 17 characters long and ends with
            // the opening quote; for cmm_parts1.plist the closing quote is at 33, which leaves 33
            // - 17 = 16 characters.
            once(line.substr(missingFile.size(), line.find('"', missingFile.size()) - missingFile.size()));
        } else if (line.rfind("SpriteFrameCache: frame", 0) == 0) {
            // With no sheet loaded, a frame asked for by name is reported as missing, and that
            // marks the point where the title is being built.
            once("title");
        }
    }
    const std::vector<std::string> expected = {
        "load",
        "sounds",
        "cmm_parts1.plist",
        "game_parts1.plist",
        "game_parts2.plist",
        "game_parts3.plist",
        "other_parts1.plist",
        "title",
    };
    EXPECT_EQ(steps, expected);
}

// Log lines, audio requests and host requests of the launch, in one timeline.
class LaunchOrderTest : public GameFixture {
protected:
    // The recorders go in before the launch, or its first entries would be lost. All of them
    // append to one list, so positions can be compared across log, audio and host.
    void beforeLaunch() override
    {
        platform().onLog = [this](const std::string& line) { timeline_.push_back("log " + line); };
        platform().recordedAudio().onCall = [this](const std::string& call) { timeline_.push_back("audio " + call); };
        DesktopUtils::sharedDesktopUtils()->onRequest = [this](const std::string& r) {
            timeline_.push_back("host " + r);
        };
    }
    void TearDown() override
    {
        // The shared object outlives this fixture and its callback holds a pointer to it, so the
        // callback is removed before the rest is torn down.
        DesktopUtils::sharedDesktopUtils()->onRequest = nullptr;
        GameFixture::TearDown();
    }
    // Gives the position of the first exact match, or -1 if there is none; the signed type makes
    // room for that.
    std::ptrdiff_t indexOf(const std::string& entry) const
    {
        auto it = std::find(timeline_.begin(), timeline_.end(), entry);
        return it == timeline_.end() ? -1 : it - timeline_.begin();
    }
    std::vector<std::string> timeline_;
};

TEST_F(LaunchOrderTest, LoadThenSoundsThenTitle)
{
    const auto load = indexOf("log loadDataWithJsonString()：データが初期状態の可能性があります。");
    const auto firstPreload = indexOf("audio preloadEffect cmm_click.mp3");
    const auto lastPreload = indexOf("audio preloadBackgroundMusic game_bgm.mp3");
    ASSERT_GE(load, 0);
    ASSERT_GE(firstPreload, 0);
    EXPECT_LT(load, firstPreload);
    // Also catches a missing last preload: its index would be -1, which is below the first one,
    // already known to be at least 0.
    EXPECT_LT(firstPreload, lastPreload);
    // Whatever the title does on stage comes after the preloads.
    for (std::size_t i = 0; i < timeline_.size(); ++i) {
        if (timeline_[i].rfind("host ", 0) == 0) {
            EXPECT_GT(static_cast<std::ptrdiff_t>(i), lastPreload) << timeline_[i];
        }
    }
}

// Target and frame size go into the launch; design size, policy, content scale and folder are what
// must come out.
struct ResolutionCase {
    const char* name;
    eng::TargetPlatform target;
    eng::Size frame;
    eng::Size design;
    eng::ResolutionPolicy policy;
    float contentScale;
    const char* folder;
};

// Makes the test framework show a case by its name instead of its raw bytes.
void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class ResolutionTest : public GameFixture, public ::testing::WithParamInterface<ResolutionCase> {
protected:
    // Runs before the test body, so the device of the current case is in place when the launch
    // chooses its resolution.
    eng::HeadlessOptions options() override
    {
        eng::HeadlessOptions opts = GameFixture::options();
        opts.target = GetParam().target;
        opts.frameSize = GetParam().frame;
        return opts;
    }
};

TEST_P(ResolutionTest, DesignAreaScaleAndFolder)
{
    const ResolutionCase& c = GetParam();
    const eng::View& view = eng::View::shared();
    EXPECT_EQ(view.getDesignResolutionSize().width, c.design.width);
    EXPECT_EQ(view.getDesignResolutionSize().height, c.design.height);
    EXPECT_EQ(view.getResolutionPolicy(), c.policy);
    EXPECT_EQ(eng::Director::instance().getContentScaleFactor(), c.contentScale);
    // Compares the whole list, so a second search folder would fail as well as a wrong one.
    EXPECT_EQ(eng::FileUtils::instance().searchPaths(), std::vector<std::string>{c.folder});
    EXPECT_NE(runningSceneAs<ZVNTopScene>(), nullptr);
}

using eng::ResolutionPolicy;
using eng::TargetPlatform;
// The target decides before the frame size does: 640 x 1136 gives a 320 x 568 design with hd on an
// iPhone, but 320 x 480 with sd on Android. On the iPhone, hd goes with a frame of twice the
// design size, such as 640 x 960 for 320 x 480; held sideways, 1136 x 640 keeps the tall design
// but falls back to scale 1 and sd. Both iPad frames stay at scale 1.
INSTANTIATE_TEST_SUITE_P(
    Devices, ResolutionTest,
    ::testing::Values(
        ResolutionCase{
            "IPhoneTall", TargetPlatform::IPhone, {640, 1136}, {320, 568}, ResolutionPolicy::ExactFit, 2.0f, "hd"},
        ResolutionCase{"IPhoneTallSideways",
                       TargetPlatform::IPhone,
                       {1136, 640},
                       {320, 568},
                       ResolutionPolicy::ExactFit,
                       1.0f,
                       "sd"},
        ResolutionCase{
            "IPhoneRetina", TargetPlatform::IPhone, {640, 960}, {320, 480}, ResolutionPolicy::ShowAll, 2.0f, "hd"},
        ResolutionCase{
            "IPhoneClassic", TargetPlatform::IPhone, {320, 480}, {320, 480}, ResolutionPolicy::ShowAll, 1.0f, "sd"},
        ResolutionCase{"IPad", TargetPlatform::IPad, {768, 1024}, {320, 480}, ResolutionPolicy::ShowAll, 1.0f, "sd"},
        ResolutionCase{
            "IPadRetina", TargetPlatform::IPad, {1536, 2048}, {320, 480}, ResolutionPolicy::ShowAll, 1.0f, "sd"},
        ResolutionCase{
            "AndroidPhone", TargetPlatform::Android, {720, 1280}, {320, 480}, ResolutionPolicy::ExactFit, 1.0f, "sd"},
        ResolutionCase{"AndroidWithIPhoneFrame",
                       TargetPlatform::Android,
                       {640, 1136},
                       {320, 480},
                       ResolutionPolicy::ExactFit,
                       1.0f,
                       "sd"},
        ResolutionCase{
            "AndroidSmall", TargetPlatform::Android, {240, 320}, {320, 480}, ResolutionPolicy::ExactFit, 1.0f, "sd"},
        ResolutionCase{"DesktopTakesTheAndroidRules",
                       TargetPlatform::Linux,
                       {640, 960},
                       {320, 480},
                       ResolutionPolicy::ExactFit,
                       1.0f,
                       "sd"}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

class LifecycleTest : public GameFixture {
protected:
    // Clears the records after the music has started, so the exact lists compared later hold only
    // what the background and foreground events cause.
    void startMusic()
    {
        ZVNMainManager::getSoundManager()->playBgm(kSoundBgmGame);
        platform().recordedAudio().clearCalls();
        platform().clearLog();
    }
    bool musicPlaying() { return platform().recordedAudio().isBackgroundMusicPlaying(); }
    bool animating() { return eng::Director::instance().isAnimating(); }
};

TEST_F(LifecycleTest, BackgroundStopsLoopAndMusicForegroundRestoresBoth)
{
    startMusic();
    platform().enterBackground();
    EXPECT_FALSE(animating());
    EXPECT_FALSE(musicPlaying());
    const std::vector<std::string> stopped = {"stopAnimation(1)"};
    EXPECT_EQ(logLines(), stopped);

    platform().enterForeground();
    EXPECT_TRUE(animating());
    EXPECT_TRUE(musicPlaying());
    // The log is not cleared between the two events, so the earlier stop line is still in front.
    const std::vector<std::string> both = {"stopAnimation(1)", "startAnimation(1)"};
    EXPECT_EQ(logLines(), both);
    const std::vector<std::string> audio = {"pauseBackgroundMusic", "resumeBackgroundMusic"};
    EXPECT_EQ(audioCalls(), audio);
}

// A foreground event with no background before it must not start the loop a second time or resume
// music that was never paused.
TEST_F(LifecycleTest, ForegroundWithoutBackgroundChangesNothing)
{
    startMusic();
    platform().enterForeground();
    EXPECT_TRUE(animating());
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(audioCalls().empty());
}

TEST_F(LifecycleTest, SilentTitleComesBackSilent)
{
    // The launch has already filled the log and the audio calls, so both are emptied before the
    // events.
    platform().clearLog();
    platform().recordedAudio().clearCalls();
    platform().enterBackground();
    platform().enterForeground();
    EXPECT_TRUE(animating());
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(audioCalls().empty()) << "no music was playing, so none is paused or resumed";
}

TEST_F(LifecycleTest, BackgroundTwiceNeedsOneForeground)
{
    startMusic();
    platform().enterBackground();
    platform().enterBackground();
    // The second background event finds the loop already stopped and must not log another stop.
    EXPECT_EQ(logCount("stopAnimation("), 1u);
    platform().enterForeground();
    EXPECT_TRUE(animating());
    EXPECT_TRUE(musicPlaying());
    // One foreground event has undone both background events, so this extra one must add no second
    // start line.
    platform().enterForeground();
    EXPECT_EQ(logCount("startAnimation("), 1u);
}

TEST_F(LifecycleTest, FramesHoldWhileInTheBackground)
{
    platform().enterBackground();
    const std::uint64_t frames = eng::Director::instance().frameCount();
    // Steps asked for in the background are dropped, so the frame count stays where it was.
    step(30);
    EXPECT_EQ(eng::Director::instance().frameCount(), frames);
    platform().enterForeground();
    step(30);
    // Exactly 30 more: the steps dropped in the background are not made up for afterwards.
    EXPECT_EQ(eng::Director::instance().frameCount(), frames + 30);
}
