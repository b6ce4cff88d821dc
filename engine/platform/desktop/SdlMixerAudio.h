// eng::AudioBackend on SDL2_mixer: one music stream and mixed effect
// channels, MP3 through SDL_mixer's decoder. Files arrive as full paths.
// SDL2_mixer itself is loaded when the device is opened (MixerLibrary.h).
//
// When no audio device can be opened (or SDL_AUDIODRIVER=dummy gives a silent
// one) it logs once and keeps the music state the game asks about, so the
// game behaves the same with or without sound.
#pragma once

#include "engine/Audio.h"

#include <map>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

struct MixerLibrary;

class SdlMixerAudio : public AudioBackend {
public:
    // Without `openDevice` it stays silent from the start (no window, no sound).
    // `later`: the device is opened by openDevice() (after the first frame),
    // or at the first request to play, whichever comes first; what is preloaded
    // before then is loaded when it opens.
    explicit SdlMixerAudio(bool openDevice = true, bool later = false);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool hasDevice() const { return open_; }
    // Opens the device now if it waits to be opened.
    void openDevice();

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return volume_; }

private:
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* effect(const std::string& path);
    void freeMusic();
    void startDevice();

    const MixerLibrary* mix_ = nullptr;        // loaded when the device is opened
    bool open_ = false;                        // a device is open
    bool subsystemUp_ = false;                 // SDL's audio is initialised, device or not
    bool waiting_ = false;                     // the device is to be opened later
    std::vector<std::string> waitingEffects_;  // preloaded while waiting, in order
    std::string waitingMusic_;
    std::string musicPath_;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> effects_;
    // Without a device: what the game would hear.
    bool silentPlaying_ = false, silentPaused_ = false;
    float volume_ = 1.f;
};

}  // namespace eng
