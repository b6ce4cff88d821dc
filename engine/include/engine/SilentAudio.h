// An audio backend that plays nothing: for a platform without sound (the
// engine's stand-in before a platform is installed) and for tests. It keeps
// the effects volume it is given.
#pragma once

#include "engine/Audio.h"

namespace eng {

class SilentAudio : public AudioBackend {
public:
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;  // always false
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;  // always 0: no effect is playing
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;

private:
    float volume_ = 1.f;
};

}  // namespace eng
