// An audio backend that writes every request as a log line ("sound: ...",
// file names without their folder, worded as tobrix-sim prints them) and
// passes it on. Scripted desktop runs use it so a test can follow the sounds.
#pragma once

#include "engine/Audio.h"

#include <functional>
#include <string>

namespace eng {

class LoggedAudio : public AudioBackend {
public:
    // `inner` is not owned; `write` receives each finished line.
    LoggedAudio(AudioBackend& inner, std::function<void(const std::string&)> write)
        : inner_(inner), write_(std::move(write))
    {}

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return inner_.isBackgroundMusicPlaying(); }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return inner_.getEffectsVolume(); }

private:
    void record(const std::string& call, const std::string& path = "", bool loop = false);
    AudioBackend& inner_;
    std::function<void(const std::string&)> write_;
};

}  // namespace eng
