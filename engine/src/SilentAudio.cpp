/*
 * Implements the audio interface without making a sound: requests are ignored, music never reports
 * as playing, and every effect gets id 0. The effects volume is the one setting kept, so a caller
 * reads back what it set.
 */
#include "engine/SilentAudio.h"

namespace eng {

void SilentAudio::preloadBackgroundMusic(const std::string&) {}
void SilentAudio::playBackgroundMusic(const std::string&, bool) {}
void SilentAudio::stopBackgroundMusic(bool) {}
void SilentAudio::pauseBackgroundMusic() {}
void SilentAudio::resumeBackgroundMusic() {}
bool SilentAudio::isBackgroundMusicPlaying() const { return false; }
void SilentAudio::preloadEffect(const std::string&) {}
unsigned SilentAudio::playEffect(const std::string&, bool) { return 0; }
void SilentAudio::unloadEffect(const std::string&) {}
void SilentAudio::setEffectsVolume(float volume) { volume_ = volume; }
float SilentAudio::getEffectsVolume() const { return volume_; }

}  // namespace eng
