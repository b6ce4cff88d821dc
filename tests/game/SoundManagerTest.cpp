// The sound manager as the audio engine sees it: tables, the sound-on flag,
// and the two paused marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Entities/ZVNCommonInfoEntity.h"
#include "GameFixture.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Managers/ZVNSoundManager.h"

namespace {
// Effect identifiers and files in table order (4 stands before 3).
const std::vector<std::pair<int, std::string>> kEffectTable = {
    {0, "cmm_click.mp3"},     {1, "game_start.mp3"}, {2, "game_stop.mp3"},  {4, "game_result_score.mp3"},
    {3, "game_handclap.mp3"}, {5, "game_get.mp3"},   {6, "game_cat.mp3"},   {7, "game_crow.mp3"},
    {8, "game_chicken.mp3"},  {9, "game_fly.mp3"},   {10, "game_tail.mp3"}, {11, "game_punch.mp3"},
};
}  // namespace

// Each test looks at the sound manager from two sides: the calls the recorded audio engine
// received, in order, and the manager's own paused marks. The calls made at launch are dropped in
// SetUp, so expected lists start with the test's own first request.
class SoundManagerTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        platform().recordedAudio().clearCalls();
    }
    ZVNSoundManager* sound() { return ZVNMainManager::getSoundManager(); }
    // Changes only the flag in the game's common settings. The sound manager is not told; the flag
    // shows its effect when the next sound is asked for.
    void setSoundOn(bool on) { ZVNMainManager::getGameManager()->getCommonEt()->setIsSound(on); }
    bool musicPlaying() { return platform().recordedAudio().isBackgroundMusicPlaying(); }
    // Needs sound to be on, so tests that switch it off do so afterwards. The play call is cleared
    // from the record, leaving later lists to begin with the first pause or stop. A failed
    // assertion here leaves only this helper, and the test itself runs on.
    void startMusic()
    {
        sound()->playBgm(kSoundBgmGame);
        ASSERT_TRUE(musicPlaying());
        platform().recordedAudio().clearCalls();
    }
    std::vector<std::string> calls() { return audioCalls(); }
};

// Uses a bare platform instead of the fixture, whose SetUp would already have dropped the preload
// calls checked here.
TEST(SoundManagerLaunch, VolumeThenEffectsInTableOrderThenMusic)
{
    game_test::TempFolder folder;
    // Created before preloading because the requests are read from this platform's recorder.
    // Declared after the folder, it is also destroyed first, while its folder still exists.
    eng::HeadlessPlatform platform(game_test::bareOptions(folder.path()));
    ZVNSoundManager::sharedInstance()->preloadSound();
    // std::to_string prints six decimals, so the expected entry reads "setEffectsVolume 0.800000".
    std::vector<std::string> expected = {"setEffectsVolume " + std::to_string(0.8f)};
    for (const auto& entry : kEffectTable) expected.push_back("preloadEffect " + entry.second);
    expected.push_back("preloadBackgroundMusic game_bgm.mp3");
    EXPECT_EQ(platform.recordedAudio().calls(), expected);
    EXPECT_FLOAT_EQ(platform.recordedAudio().getEffectsVolume(), 0.8f);
}

TEST_F(SoundManagerTest, LaunchPreloadsEverySound)
{
    // The launch ran in SetUp; its requests were recorded before they were cleared.
    EXPECT_FLOAT_EQ(platform().recordedAudio().getEffectsVolume(), 0.8f);
    // With the launch calls gone from the record, the volume above is the trace that preloading
    // ran. Unloading then walks the same table in the same order, one request per effect.
    sound()->unloadSounds();
    std::vector<std::string> expected;
    for (const auto& entry : kEffectTable) expected.push_back("unloadEffect " + entry.second);
    EXPECT_EQ(calls(), expected) << "unloading leaves the music loaded";
}

TEST_F(SoundManagerTest, EffectsAreMatchedByIdentifier)
{
    for (const auto& entry : kEffectTable) {
        // Cleared on every round so the list holds exactly one play request.
        platform().recordedAudio().clearCalls();
        // Position and identifier differ in the middle of the table: the fourth row holds 4 and
        // the fifth holds 3. A lookup by position would play the result sound for 3 instead of the
        // handclap.
        sound()->playEff(entry.first);
        EXPECT_EQ(calls(), std::vector<std::string>{"playEffect " + entry.second}) << entry.first;
        ZVNSoundEntity* found = sound()->getSoundEntity(entry.first);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getFileName(), entry.second);
    }
}

TEST_F(SoundManagerTest, UnknownIdentifiersPlayNothing)
{
    // 12 and -1 lie just outside the effect identifiers 0 to 11. For music, 1 is unknown although
    // an effect has that number, since the two kinds are looked up separately. Playing an unknown
    // sound is silently ignored, while the lookups return null.
    sound()->playEff(12);
    sound()->playEff(-1);
    sound()->playBgm(1);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(sound()->getSoundEntity(12), nullptr);
    EXPECT_EQ(sound()->getSoundBgmEntity(1), nullptr);
    ASSERT_NE(sound()->getSoundBgmEntity(kSoundBgmGame), nullptr);
    EXPECT_EQ(sound()->getSoundBgmEntity(kSoundBgmGame)->getFileName(), "game_bgm.mp3");
}

TEST_F(SoundManagerTest, MusicLoopsAndLeavesTheMarks)
{
    sound()->playBgm(kSoundBgmGame);
    // The caller passes only an identifier; looping is added by the manager.
    EXPECT_EQ(calls(), std::vector<std::string>{"playBackgroundMusic game_bgm.mp3 loop"});
    EXPECT_FALSE(sound()->getBgmPaused());
    EXPECT_FALSE(sound()->getBgmPausedForHome());
}

TEST_F(SoundManagerTest, SoundOffSilencesPlayRequestsOnly)
{
    startMusic();
    // Comes after the music has started, as a play request with sound off would be dropped.
    // Switching the flag does not stop the music either: the call list stays empty.
    setSoundOn(false);
    sound()->playBgm(kSoundBgmGame);
    sound()->playEff(kSoundEffGet);
    EXPECT_TRUE(calls().empty());

    // Music already playing still answers pause, resume and stop.
    sound()->pauseBgm();
    // Goes through with sound off because resuming depends on the mark that the pause just set,
    // not on the sound flag.
    sound()->resumeBgm();
    sound()->stopBgm();
    const std::vector<std::string> expected = {"pauseBackgroundMusic", "resumeBackgroundMusic", "stopBackgroundMusic"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(SoundManagerTest, SoundOnAgainTakesEffectAtTheNextRequest)
{
    setSoundOn(false);
    setSoundOn(true);
    EXPECT_TRUE(calls().empty()) << "turning sound on starts nothing by itself";
    sound()->playEff(kSoundEffClick);
    EXPECT_EQ(calls(), std::vector<std::string>{"playEffect cmm_click.mp3"});
}

TEST_F(SoundManagerTest, ResumeWithoutAnEffectivePauseDoesNothing)
{
    // Both marks are clear after launch, so neither resume has anything to undo. The check at the
    // end covers all six calls of this test.
    sound()->resumeBgm();
    sound()->resumeAudioForHome();
    sound()->pauseBgm();  // no music: no mark
    sound()->pauseAudioForHome();
    EXPECT_FALSE(sound()->getBgmPaused());
    EXPECT_FALSE(sound()->getBgmPausedForHome());
    // The pauses found no music and set no mark, so resuming after them must not start any.
    sound()->resumeBgm();
    sound()->resumeAudioForHome();
    EXPECT_TRUE(calls().empty());
}

TEST_F(SoundManagerTest, GamePauseSurvivesABackgroundTrip)
{
    startMusic();
    sound()->pauseBgm();
    EXPECT_TRUE(sound()->getBgmPaused());
    // Trace of the marks: the game's pause sets its own mark, the home pause finds silence and
    // sets none, the home resume therefore does nothing, and the game's resume restarts the music.
    // Four calls reach the engine as two. If the home pause set its mark regardless, returning to
    // the app would start music in a paused game.
    sound()->pauseAudioForHome();  // nothing audible: the home mark stays clear
    EXPECT_FALSE(sound()->getBgmPausedForHome());
    sound()->resumeAudioForHome();
    EXPECT_FALSE(musicPlaying()) << "back from the background, the game is still paused";
    sound()->resumeBgm();
    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(sound()->getBgmPaused());
    const std::vector<std::string> expected = {"pauseBackgroundMusic", "resumeBackgroundMusic"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(SoundManagerTest, BackgroundTripPausesAndResumesMusic)
{
    startMusic();
    sound()->pauseAudioForHome();
    EXPECT_TRUE(sound()->getBgmPausedForHome());
    EXPECT_FALSE(musicPlaying());
    // The opposite case: the music was paused by the background trip, so only the home resume may
    // restart it. Each resume looks at its own mark and leaves the other's pause in force.
    sound()->resumeBgm();  // the game's own mark is clear
    EXPECT_FALSE(musicPlaying());
    sound()->resumeAudioForHome();
    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(sound()->getBgmPausedForHome());
}

TEST_F(SoundManagerTest, StopClearsBothMarks)
{
    startMusic();
    sound()->pauseBgm();
    sound()->stopBgm();
    EXPECT_FALSE(sound()->getBgmPaused());
    // Tries both resumes, since a mark left behind by the stop would bring the stopped music back.
    sound()->resumeBgm();
    sound()->resumeAudioForHome();
    EXPECT_FALSE(musicPlaying());
    // Stopping with nothing playing asks the audio engine for nothing.
    platform().recordedAudio().clearCalls();
    sound()->stopBgm();
    EXPECT_TRUE(calls().empty());
}

TEST_F(SoundManagerTest, EffectsPlayWhileMusicIsPaused)
{
    startMusic();
    sound()->pauseBgm();
    sound()->playEff(kSoundEffHandclap);
    // Looks only at the last call because the pause is recorded ahead of it. Playing an effect
    // does not consult the music's paused mark.
    EXPECT_EQ(calls().back(), "playEffect game_handclap.mp3");
}
