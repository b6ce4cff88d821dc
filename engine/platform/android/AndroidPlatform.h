// The Android platform: what the engine needs when it runs inside a Java host.
//
// The host names two folders at start-up: where the stored settings live (its
// private data folder) and where the resources are. Log lines go to the
// device log on Android and to stdout on any other system (the JVM harness on
// Linux). The message box is handed to the host's EngineHelper.showDialog.
// Audio is a silent backend that keeps the music state the game asks about;
// playing real sound on a device is the host's job and not wired up yet.
#pragma once

#include "engine/Audio.h"
#include "engine/Platform.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace eng {

// Slash-separated JNI name of the host-side helper class and its dialog method.
constexpr const char* kEngineHelperClass = "org/tobrix/engine/EngineHelper";
constexpr const char* kShowDialogMethod = "showDialog";
constexpr const char* kShowDialogSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

// Name of the stored-settings file inside the host's data folder.
constexpr const char* kSettingsFileName = "tobrix_settings.json";

// Plays nothing; remembers the music state so isBackgroundMusicPlaying and
// pause/resume behave as the game expects.
class SilentAudio : public AudioBackend {
public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& path, bool loop) override;
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float volume) override { volume_ = volume; }
    float getEffectsVolume() const override { return volume_; }
    const std::string& currentMusic() const { return music_; }

private:
    std::string music_;
    bool playing_ = false, paused_ = false;
    float volume_ = 1.f;
    unsigned nextEffect_ = 1;
};

class AndroidPlatform : public Platform {
public:
    // dataDir: folder for the settings file ("" : the working folder).
    explicit AndroidPlatform(std::string dataDir);

    TargetPlatform targetPlatform() const override { return TargetPlatform::Android; }
    std::uint32_t random32() override;
    std::string settingsFilePath() const override;
    AudioBackend& audio() override { return audio_; }
    void writeLog(const std::string& line) override;
    void showMessageBox(const std::string& text, const std::string& title) override;

    const std::string& dataDir() const { return dataDir_; }
    // From now on random32() comes from a generator with this seed (tests).
    void useSeededRandom(std::uint32_t seed) { seeded_.emplace(seed); }

private:
    std::string dataDir_;
    SilentAudio audio_;
    std::optional<std::mt19937> seeded_;
};

}  // namespace eng
