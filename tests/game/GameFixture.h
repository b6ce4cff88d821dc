// The game running headless, as a device would run it, for game tests.
//
// GameFixture makes a fresh temporary folder for the stored settings, a
// HeadlessPlatform with a fixed seed, constructs ZVNApplication and launches
// it (the title scene is then the running scene). A test that needs stored
// data or another device before launch overrides `options()` or
// `beforeLaunch()`, or sets `launchInSetUp_` to false and calls `launch()`.
//
//   class MyTest : public GameFixture {};
//   TEST_F(MyTest, Something) {
//       platform().tap({160, 240});
//       advance(0.5);
//       EXPECT_TRUE(logContains("..."));
//       EXPECT_EQ(hostCount("hideIcon"), 1u);
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"

#include "App/ZVNApplication.h"
#include "Platform/DesktopUtils.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace game_test {

using testsupport::TempFolder;

// Options of a headless platform on `dataDir` without an application.
inline eng::HeadlessOptions bareOptions(const std::string& dataDir, std::uint32_t seed = 1)
{
    eng::HeadlessOptions options;
    options.seed = seed;
    options.dataDir = dataDir;
    return options;
}

}  // namespace game_test

class GameFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSeed = 12345;

    void SetUp() override
    {
        ASSERT_FALSE(data_.path().empty()) << "no temporary folder";
        eng::HeadlessOptions opts = options();
        opts.dataDir = data_.path();
        platform_ = std::make_unique<eng::HeadlessPlatform>(opts);
        DesktopUtils::sharedDesktopUtils()->clearRequests();
        app_ = std::make_unique<ZVNApplication>();
        if (launchInSetUp_) launch();
    }

    void TearDown() override
    {
        platform_.reset();  // drops the scenes while the application still exists
        app_.reset();
    }

    // The device to run on; seed and data folder are filled in by SetUp.
    virtual eng::HeadlessOptions options()
    {
        eng::HeadlessOptions opts;
        opts.seed = kSeed;
        return opts;
    }
    // Runs right before the launch, e.g. to store a saved document.
    virtual void beforeLaunch() {}

    void launch()
    {
        beforeLaunch();
        platform_->launch();
    }

    eng::HeadlessPlatform& platform() { return *platform_; }
    const std::string& dataDir() const { return data_.path(); }

    void step(int frames = 1) { platform_->step(frames); }
    void advance(double seconds) { platform_->advance(seconds); }

    // The scene the director runs now (a transition while one is under way).
    eng::Scene* runningScene() const { return eng::Director::instance().getRunningScene(); }
    template <class SceneT>
    SceneT* runningSceneAs() const
    {
        return dynamic_cast<SceneT*>(runningScene());
    }
    // Runs frames until no cross-fade is under way (at most `maxSeconds`).
    void finishTransitions(double maxSeconds = 2.0)
    {
        const int maxFrames = static_cast<int>(maxSeconds / platform_->dt()) + 1;
        for (int i = 0; i < maxFrames && dynamic_cast<eng::TransitionCrossFade*>(runningScene()); ++i) step();
    }

    // Log
    const std::vector<std::string>& logLines() const { return platform_->logLines(); }
    bool logContains(const std::string& text) const { return platform_->logContains(text); }
    std::size_t logCount(const std::string& text) const { return platform_->logCount(text); }

    // Audio requests, e.g. "playEffect cmm_click.mp3".
    const std::vector<std::string>& audioCalls() { return platform_->recordedAudio().calls(); }
    std::size_t audioCount(const std::string& call) { return platform_->recordedAudio().count(call); }
    // Requests to play the effect `stem` (any extension).
    std::size_t effects(const std::string& stem)
    {
        std::size_t n = 0;
        for (const std::string& call : audioCalls())
            if (call.rfind("playEffect " + stem + ".", 0) == 0) ++n;
        return n;
    }

    // Host-service requests, e.g. "submitRankData org.tobrix.score 12".
    const std::vector<std::string>& hostRequests() const { return DesktopUtils::sharedDesktopUtils()->requests(); }
    std::size_t hostCount(const std::string& request) const
    {
        return DesktopUtils::sharedDesktopUtils()->count(request);
    }
    void clearHostRequests() { DesktopUtils::sharedDesktopUtils()->clearRequests(); }

    // Stored settings as the game wrote them.
    std::string stored(const std::string& key) { return eng::UserDefault::instance().getStringForKey(key); }
    void store(const std::string& key, const std::string& value)
    {
        eng::UserDefault::instance().setStringForKey(key, value);
        eng::UserDefault::instance().flush();
    }

    bool launchInSetUp_ = true;

private:
    game_test::TempFolder data_;
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    std::unique_ptr<ZVNApplication> app_;
};
