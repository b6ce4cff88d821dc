// Music and sound effects through the page's Web Audio graph.
//
// The page decodes each preloaded file with decodeAudioData and plays
// effects through one gain node (the effects volume); the music is one
// looping buffer source whose loop points skip the MP3 encoder's padding, so
// it loops without a gap. Browsers start audio only after a gesture: until the
// first touch, click or key, effects are dropped and the music waits. The
// playing state is kept here, so it is known at once.
#pragma once

#include "engine/Audio.h"

#include <string>

namespace eng {

class WebAudio : public AudioBackend {
public:
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return volume_; }

private:
    bool playing_ = false, paused_ = false;
    float volume_ = 1.f;
    unsigned nextEffect_ = 0;
};

}  // namespace eng
