/*
 * Hands requests on to the page's audio functions and keeps the music state and effects volume on
 * the C++ side. The state is settled before the page is called, and paused_ is true only while
 * playing_ is, so a pause without music or a resume without a pause does nothing.
 */
#include "platform/web/WebAudio.h"

#include "platform/web/WebPage.h"

namespace eng {

void WebAudio::preloadBackgroundMusic(const std::string& path) { tobrix_audio_preload(path.c_str()); }

void WebAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    playing_ = true;
    paused_ = false;
    tobrix_audio_music_play(path.c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic(bool releaseData)
{
    playing_ = false;
    paused_ = false;
    tobrix_audio_music_stop(releaseData ? 1 : 0);
}

void WebAudio::pauseBackgroundMusic()
{
    if (!playing_) return;
    paused_ = true;
    tobrix_audio_music_pause();
}

void WebAudio::resumeBackgroundMusic()
{
    if (!playing_ || !paused_) return;
    paused_ = false;
    tobrix_audio_music_resume();
}

void WebAudio::preloadEffect(const std::string& path) { tobrix_audio_preload(path.c_str()); }

unsigned WebAudio::playEffect(const std::string& path, bool loop)
{
    tobrix_audio_play_effect(path.c_str(), loop ? 1 : 0);
    // Counted here, not reported by the page: the first effect gets 1, even if the page drops the
    // sound.
    return ++nextEffect_;
}

void WebAudio::unloadEffect(const std::string& path) { tobrix_audio_unload(path.c_str()); }

void WebAudio::setEffectsVolume(float volume)
{
    volume_ = volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume);
    tobrix_audio_effects_volume(volume_);
}

}  // namespace eng
