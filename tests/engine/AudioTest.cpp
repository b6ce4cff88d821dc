// The audio facade: names resolved through the search order before they reach
// the backend, and the headless backend's record of every request.
#include "DataTestEnv.h"
#include "TempFolder.h"

#include "engine/Audio.h"
#include "engine/FileUtils.h"

namespace {

using eng::Audio;

// Remembers the exact paths the facade hands over.
class PathCapturingPlatform : public eng::HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    // Overrides the two play calls, since RecordingAudio's own record keeps bare names only: a
    // call noted there as "playEffect game_get.mp3" arrives here with its whole path. Each
    // override stores the path and then forwards to the base, so calls() and the music state go on
    // working beside paths.
    class Backend : public eng::RecordingAudio {
    public:
        unsigned playEffect(const std::string& path, bool loop) override
        {
            paths.push_back(path);
            return RecordingAudio::playEffect(path, loop);
        }
        void playBackgroundMusic(const std::string& path, bool loop) override
        {
            paths.push_back(path);
            RecordingAudio::playBackgroundMusic(path, loop);
        }
        std::vector<std::string> paths;
    };
    // Hands out the capturing backend in place of the inherited one. It is a member of the
    // platform, so the reference is good for as long as the platform lives.
    eng::AudioBackend& audio() override { return backend; }
    Backend backend;
};

// Builds a capturing platform whose resource root is left at its default, so names resolve against
// eng::defaultResourceRoot() and the "sd" folder below it.
class AudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        eng::HeadlessOptions options;
        // A failed ASSERT returns from SetUp and googletest then skips the test body, so no test
        // dereferences an empty platform_.
        ASSERT_TRUE(folder_.made());
        options.dataDir = folder_.path();
        platform_ = std::make_unique<PathCapturingPlatform>(options);
        eng::FileUtils::instance().setSearchPaths({"sd"});
        // Cleared last, so a test's line counts start from zero whatever the setup logged.
        platform_->clearLog();
    }
    // Declared before platform_ and therefore destroyed after it: the folder outlives the platform
    // that was given its path.
    testsupport::TempFolder folder_;
    std::unique_ptr<PathCapturingPlatform> platform_;
};

TEST_F(AudioTest, FoundFilesReachTheBackendAsFullPaths)
{
    Audio::instance().playEffect("game_get.mp3");
    Audio::instance().playBackgroundMusic("game_bgm.mp3", true);
    const std::string sd = eng::defaultResourceRoot() + "/sd/";
    // The same two requests seen twice: paths holds what the backend was given, while calls()
    // below holds the base names with "loop" added for a looping request.
    EXPECT_EQ(platform_->backend.paths, (std::vector<std::string>{sd + "game_get.mp3", sd + "game_bgm.mp3"}));
    EXPECT_EQ(platform_->backend.calls(),
              (std::vector<std::string>{"playEffect game_get.mp3", "playBackgroundMusic game_bgm.mp3 loop"}));
    EXPECT_TRUE(platform_->logLines().empty());
}

TEST_F(AudioTest, AMissingFileIsLoggedOnceAndPassedByItsBareName)
{
    Audio::instance().playEffect("game_meow.caf");
    EXPECT_EQ(platform_->backend.paths, std::vector<std::string>{"game_meow.caf"});
    // ASSERT rather than EXPECT, because the next line indexes the first log entry.
    ASSERT_EQ(platform_->logLines().size(), 1u);
    EXPECT_EQ(platform_->logLines()[0], "Audio: sound file \"game_meow.caf\" not found");
    EXPECT_EQ(platform_->backend.count("playEffect game_meow.caf"), 1u);
}

TEST_F(AudioTest, EveryRequestIsRecordedWithBareNamesAndMusicStateFollows)
{
    Audio& audio = Audio::instance();
    eng::RecordingAudio& rec = platform_->backend;
    std::vector<std::string> printed;
    // The callback gets the same text that is recorded, in the same order, which the comparison of
    // printed with expected shows at the end.
    rec.onCall = [&](const std::string& call) { printed.push_back(call); };

    audio.preloadBackgroundMusic("game_bgm.mp3");
    audio.preloadEffect("cmm_click.mp3");
    // Preloading the track leaves the music state alone; it becomes true with the play call that
    // follows.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("game_bgm.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(rec.currentMusic(), "game_bgm.mp3");
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    unsigned first = audio.playEffect("cmm_click.mp3");
    unsigned second = audio.playEffect("game_tail.mp3", true);
    // Each started effect gets its own id, so two sounds can be told apart by their return values.
    EXPECT_NE(first, second);
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
    audio.unloadEffect("cmm_click.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Played a second time without looping, so that the record shows the form with no "loop"
    // suffix and the stop below can show the "release" one.
    audio.playBackgroundMusic("game_bgm.mp3", false);
    audio.stopBackgroundMusic(true);

    // The getters and isBackgroundMusicPlaying() leave no entry. A false loop or release flag adds
    // no word, and the volume is written as std::to_string writes it, 0.500000.
    const std::vector<std::string> expected = {
        "preloadBackgroundMusic game_bgm.mp3",
        "preloadEffect cmm_click.mp3",
        "playBackgroundMusic game_bgm.mp3 loop",
        "pauseBackgroundMusic",
        "resumeBackgroundMusic",
        "playEffect cmm_click.mp3",
        "playEffect game_tail.mp3 loop",
        "setEffectsVolume " + std::to_string(0.5f),
        "unloadEffect cmm_click.mp3",
        "stopBackgroundMusic",
        "playBackgroundMusic game_bgm.mp3",
        "stopBackgroundMusic release",
    };
    EXPECT_EQ(rec.calls(), expected);
    EXPECT_EQ(printed, expected);
    rec.clearCalls();
    EXPECT_TRUE(rec.calls().empty());
}

TEST_F(AudioTest, PausingMusicThatIsNotPlayingDoesNotStartIt)
{
    Audio& audio = Audio::instance();
    // No music was started in this test, so the resume after this pause has nothing to continue
    // and the state must stay false.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace
