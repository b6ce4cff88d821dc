// The Android platform without a Java VM: settings folder, music state, the
// seedable random source and a message box that finds no VM.
#include "platform/android/AndroidPlatform.h"
#include "Files.h"
#include "TempFolder.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace layout_probe {
std::size_t androidPlatformSizeWithArc4random();
}

namespace {

// The platform library is compiled with definitions that the entry points
// and the game do not see: the class must be the same either way, or an
// object made on one side and deleted on the other has the wrong size.
TEST(AndroidPlatform, IsTheSameClassWhateverThePlatformLibrarysDefinitions)
{
    EXPECT_EQ(sizeof(eng::AndroidPlatform), layout_probe::androidPlatformSizeWithArc4random());
}

struct PathCase {
    const char* dataDir;
    const char* expected;
};

TEST(AndroidPlatform, SettingsFileLivesInTheHostsDataFolder)
{
    const PathCase cases[] = {
        {"/data/data/org.tobrix.game/files", "/data/data/org.tobrix.game/files/tobrix_settings.json"},
        {"/data/data/org.tobrix.game/files/", "/data/data/org.tobrix.game/files/tobrix_settings.json"},
        {"", "tobrix_settings.json"},
    };
    for (const auto& c : cases) {
        eng::AndroidPlatform platform(c.dataDir);
        EXPECT_EQ(platform.settingsFilePath(), c.expected) << "data folder \"" << c.dataDir << "\"";
    }
}

TEST(AndroidPlatform, StoredSettingsAreWrittenIntoTheDataFolder)
{
    const testsupport::TempFolder folder("tobrix-android-platform");
    ASSERT_TRUE(folder.made());
    eng::AndroidPlatform platform(folder.path());
    eng::setPlatform(&platform);
    eng::UserDefault::instance().setStringForKey("app_data", "{\"x\":1}");
    eng::UserDefault::instance().flush();

    eng::setPlatform(nullptr);
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / "tobrix_settings.json"));
    const std::string text = testsupport::readFile(folder / "tobrix_settings.json");
    EXPECT_NE(text.find("app_data"), std::string::npos) << text;
}

// One step of a music table: an operation, then what isBackgroundMusicPlaying says.
enum class Op { Play, Stop, Pause, Resume };
struct MusicStep {
    Op op;
    bool playingAfter;
};

TEST(SilentAudio, KeepsTheMusicStateTheGameAsksAbout)
{
    const std::vector<std::vector<MusicStep>> tables = {
        {{Op::Play, true}, {Op::Pause, false}, {Op::Resume, true}},
        // Resume without a pause and pause without music change nothing.
        {{Op::Resume, false}, {Op::Pause, false}, {Op::Resume, false}},
        {{Op::Play, true}, {Op::Stop, false}, {Op::Resume, false}},
        {{Op::Play, true}, {Op::Pause, false}, {Op::Stop, false}, {Op::Play, true}},
    };
    for (std::size_t t = 0; t < tables.size(); ++t) {
        eng::SilentAudio audio;
        for (std::size_t s = 0; s < tables[t].size(); ++s) {
            switch (tables[t][s].op) {
                case Op::Play:
                    audio.playBackgroundMusic("game_bgm.mp3", true);
                    break;
                case Op::Stop:
                    audio.stopBackgroundMusic(false);
                    break;
                case Op::Pause:
                    audio.pauseBackgroundMusic();
                    break;
                case Op::Resume:
                    audio.resumeBackgroundMusic();
                    break;
            }
            EXPECT_EQ(audio.isBackgroundMusicPlaying(), tables[t][s].playingAfter) << "table " << t << ", step " << s;
        }
    }
}

TEST(SilentAudio, GivesEveryEffectItsOwnIdAndKeepsTheVolume)
{
    eng::SilentAudio audio;
    unsigned first = audio.playEffect("cmm_click.mp3", false);
    unsigned second = audio.playEffect("cmm_click.mp3", false);
    EXPECT_NE(first, second);
    audio.setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.25f);
}

TEST(AndroidPlatform, SeededRandomRepeatsItsSequence)
{
    eng::AndroidPlatform a(""), b(""), c("");
    a.useSeededRandom(7);
    b.useSeededRandom(7);
    c.useSeededRandom(8);
    std::vector<std::uint32_t> fromA, fromB, fromC;
    for (int i = 0; i < 8; ++i) {
        fromA.push_back(a.random32());
        fromB.push_back(b.random32());
        fromC.push_back(c.random32());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

TEST(AndroidPlatform, MessageBoxWithoutAJavaVmLogsAndReturns)
{
    eng::AndroidPlatform platform("");
    eng::setPlatform(&platform);
    std::vector<std::string> lines;
    eng::setLogObserver([&](const std::string& line) { lines.push_back(line); });
    eng::messageBox("ExitAd", "command");
    eng::setLogObserver({});
    eng::setPlatform(nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("no Java VM"), std::string::npos) << lines.front();
}

}  // namespace
