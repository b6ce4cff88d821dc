// The SDL2_mixer backend on SDL's dummy driver (no sound device needed), and
// the logging wrapper of scripted runs.
#include "platform/desktop/LoggedAudio.h"
#include "platform/desktop/SdlMixerAudio.h"

#include "TempFolder.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs the real mixer against the project's own sound files, while a headless platform collects
// the log lines that the tests count.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before a test constructs its audio object, since SDL reads the variable when
        // it opens the audio device. The 1 overrides a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A failed assertion here ends SetUp before a platform is built on a folder that does not
        // exist.
        ASSERT_TRUE(folder_.made());
        eng::HeadlessOptions options;
        options.dataDir = folder_.path();
        platform_ = std::make_unique<eng::HeadlessPlatform>(options);
    }
    void TearDown() override { platform_.reset(); }
    static std::string sound(const char* name) { return std::string(TOBRIX_SOURCE_RESOURCES) + "/sd/" + name; }
    testsupport::TempFolder folder_{"tobrix-audio"};
    std::unique_ptr<eng::HeadlessPlatform> platform_;  // the log sink
};

// Walks one audio object through its states in order, each step starting from the state the last
// one left. A paused track counts as not playing.
TEST_F(MixerAudioTest, MusicStateFollowsPlayPauseResumeAndStop)
{
    eng::SdlMixerAudio audio;
    ASSERT_TRUE(audio.hasDevice()) << "the dummy driver always opens";
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(sound("game_bgm.mp3"), true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The true asks for the music data to be released as well, so the play that follows has to
    // load the same file again.
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(sound("game_bgm.mp3"), false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "music plays again after its data was released";
}

// Zero is the answer for an effect that could not play, so working effects must give ids other
// than 0.
TEST_F(MixerAudioTest, EffectsPlayOnChannelsAndMissingFilesAreLoggedOnce)
{
    eng::SdlMixerAudio audio;
    ASSERT_TRUE(audio.hasDevice());
    // A looping effect holds its channel, so the next one must get another.
    unsigned first = audio.playEffect(sound("cmm_click.mp3"), true);
    unsigned second = audio.playEffect(sound("game_get.mp3"), false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second) << "two effects at once play on two channels";

    EXPECT_EQ(audio.playEffect(sound("no_such_effect.mp3"), false), 0u);
    // The second try fails like the first but adds no log line: two calls returning 0, one message
    // counted.
    EXPECT_EQ(audio.playEffect(sound("no_such_effect.mp3"), false), 0u);
    EXPECT_EQ(platform_->logCount("cannot load effect"), 1u);

    audio.unloadEffect(sound("game_get.mp3"));
    EXPECT_NE(audio.playEffect(sound("game_get.mp3"), false), 0u) << "an unloaded effect loads again";

    // Volumes above the range are held at its top, so 1.5 reads back as 1, while 0.25 lies inside
    // it and comes back unchanged.
    audio.setEffectsVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.f);
    audio.setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.25f);
}

// The player opens its device after the first frame: what was preloaded
// before is loaded then (a missing file is reported then), and a sound asked
// for before opens the device at once.
TEST_F(MixerAudioTest, ADeviceOpenedLaterLoadsWhatWasPreloadedAndOpensForTheFirstSound)
{
    {
        // The inner block destroys this object before the second one is built, so the second
        // starts with its device closed again. The platform's log lasts for the whole test, so its
        // counts add up across both.
        eng::SdlMixerAudio audio(true, /*later*/ true);
        audio.preloadEffect(sound("no_such_effect.mp3"));
        audio.preloadEffect(sound("cmm_click.mp3"));
        EXPECT_FALSE(audio.hasDevice());
        EXPECT_EQ(platform_->logCount("cannot load effect"), 0u) << "nothing is loaded before the device opens";
        // Of the two preloaded files one is missing, so opening raises the count from 0 to exactly
        // 1; opening again must not repeat the loading.
        audio.openDevice();
        ASSERT_TRUE(audio.hasDevice());
        EXPECT_EQ(platform_->logCount("cannot load effect"), 1u) << "the preloaded effects load when it opens";
        audio.openDevice();
        EXPECT_EQ(platform_->logCount("cannot load effect"), 1u) << "opened once";
    }
    eng::SdlMixerAudio audio(true, /*later*/ true);
    // Set while no device is open, so the value has to be remembered and must survive the opening
    // that the first sound causes.
    audio.setEffectsVolume(0.5f);
    EXPECT_NE(audio.playEffect(sound("cmm_click.mp3"), false), 0u) << "the first sound opens the device and plays";
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
}

// After a failed load there is no music to act on, yet pause, resume and stop must still be
// accepted in that state.
TEST_F(MixerAudioTest, MissingMusicIsLoggedAndDoesNotCrash)
{
    eng::SdlMixerAudio audio;
    audio.playBackgroundMusic(sound("no_such_music.mp3"), true);
    EXPECT_TRUE(platform_->logContains("cannot load music"));
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

// The wrapper writes a line for a request and hands it to the inner audio, whose state then
// answers the queries made through the wrapper.
TEST(LoggedAudio, WritesEachRequestAndPassesItOn)
{
    eng::RecordingAudio inner;
    std::vector<std::string> lines;
    eng::LoggedAudio audio(inner, [&lines](const std::string& line) { lines.push_back(line); });
    audio.playBackgroundMusic("/res/sd/game_bgm.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playEffect("/res/sd/game_get.mp3", false);
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
    // The two kinds of query leave no line, so five calls that change something would be too many
    // here: four were made and four are expected. Paths are cut to the file name, "loop" appears
    // just for a looping track, and 0.5 is written with six decimals.
    const std::vector<std::string> expected = {"sound: playBackgroundMusic game_bgm.mp3 loop",
                                               "sound: pauseBackgroundMusic", "sound: playEffect game_get.mp3",
                                               "sound: setEffectsVolume 0.500000"};
    EXPECT_EQ(lines, expected);
    // The log alone would look right even if nothing were forwarded; this count shows that the
    // inner audio got the effect once.
    EXPECT_EQ(inner.count("playEffect game_get.mp3"), 1u);
}

}  // namespace
