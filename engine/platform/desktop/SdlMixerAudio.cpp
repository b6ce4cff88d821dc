/*
 * Plays music and effects through the function table from loadMixerLibrary(), and keeps answering
 * when there is no device. An object starts silent, waiting or started; while it waits, preloads
 * are only noted by path, and openDevice() or the first play request starts the device and loads
 * them. Afterwards music() and effect() fetch data through a one-track slot and a map by path,
 * both returning null without a device. The mixer may be called only while open_ is set, apart
 * from startup and shutdown.
 */
#include "platform/desktop/SdlMixerAudio.h"

#include "engine/Log.h"

#include "platform/desktop/MixerLibrary.h"
#include <SDL.h>

#include <algorithm>

namespace eng {

SdlMixerAudio::SdlMixerAudio(bool openDevice, bool later)
{
    if (!openDevice) return;
    waiting_ = true;
    if (!later) startDevice();
}

// Does nothing unless the device is still waited for, so the play methods can call it every time.
void SdlMixerAudio::openDevice()
{
    if (!waiting_) return;
    startDevice();
    // If the start failed, effect() and music() return null at once and the noted paths are simply
    // dropped.
    for (const std::string& path : waitingEffects_) effect(path);
    if (!waitingMusic_.empty()) music(waitingMusic_);
    waitingEffects_.clear();
    waitingMusic_.clear();
}

void SdlMixerAudio::startDevice()
{
    // Cleared before anything can fail: each outcome counts as the one attempt, and later plays do
    // not repeat it.
    waiting_ = false;
    std::string error;
    mix_ = loadMixerLibrary(error);
    if (!mix_) {
        log("SdlMixerAudio: cannot load SDL2_mixer (%s); the game runs silent", error.c_str());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlMixerAudio: no audio (%s); the game runs silent", SDL_GetError());
        return;
    }
    // Shut down with the object, also when no device opens: quitting SDL's
    // audio joins its device-watching thread, which takes about 80 ms, a
    // wait the first frame would otherwise share.
    subsystemUp_ = true;
    // Not fatal: the device is still opened without MP3 support.
    if ((mix_->init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("SdlMixerAudio: MP3 support not initialised (%s)", SDL_GetError());
    if (mix_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SdlMixerAudio: cannot open the audio device (%s); the game runs silent", SDL_GetError());
        return;
    }
    mix_->allocateChannels(16);
    open_ = true;
    // Applies a volume set before the device opened, to all channels (-1). Adding 0.5 rounds to
    // nearest: with a maximum of 128, 0.7 gives 89.6 + 0.5, cut to 90.
    mix_->volume(-1, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

SdlMixerAudio::~SdlMixerAudio()
{
    // Playback stops before its data is freed, and the data is freed before the device closes.
    // Null entries from failed loads are harmless to Mix_FreeChunk.
    if (open_) {
        mix_->haltChannel(-1);
        mix_->haltMusic();
        freeMusic();
        for (auto& entry : effects_) mix_->freeChunk(entry.second);
        effects_.clear();
        mix_->closeAudio();
    }
    if (!subsystemUp_) return;
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::freeMusic()
{
    if (music_) mix_->freeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

_Mix_Music* SdlMixerAudio::music(const std::string& path)
{
    if (!open_) return nullptr;
    if (music_ && musicPath_ == path) return music_;
    // Loaded before the old track is released, so a failed load leaves the current music as it
    // was. A successful one halts it, even when called for a preload.
    Mix_Music* loaded = mix_->loadMusic(path.c_str());
    if (!loaded) {
        log("SdlMixerAudio: cannot load music \"%s\" (%s)", path.c_str(), SDL_GetError());
        return nullptr;
    }
    mix_->haltMusic();
    freeMusic();
    music_ = loaded;
    musicPath_ = path;
    return music_;
}

Mix_Chunk* SdlMixerAudio::effect(const std::string& path)
{
    if (!open_) return nullptr;
    auto found = effects_.find(path);
    if (found != effects_.end()) return found->second;
    // The final 1 makes the mixer close the file handle itself.
    Mix_Chunk* chunk = mix_->loadWavRw(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) log("SdlMixerAudio: cannot load effect \"%s\" (%s)", path.c_str(), SDL_GetError());
    // A failed load is remembered as null so it is logged once, not on every play.
    effects_[path] = chunk;
    return chunk;
}

void SdlMixerAudio::preloadBackgroundMusic(const std::string& path)
{
    if (waiting_)
        waitingMusic_ = path;
    else
        music(path);
}

void SdlMixerAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    openDevice();
    // Kept with a device too, but read only without one.
    silentPlaying_ = true;
    silentPaused_ = false;
    if (Mix_Music* m = music(path)) {
        if (mix_->playMusic(m, loop ? -1 : 0) != 0)
            log("SdlMixerAudio: cannot play music \"%s\" (%s)", path.c_str(), SDL_GetError());
    }
}

void SdlMixerAudio::stopBackgroundMusic(bool releaseData)
{
    silentPlaying_ = silentPaused_ = false;
    // A track noted while waiting survives a stop that keeps its data.
    if (releaseData) waitingMusic_.clear();
    if (!open_) return;
    mix_->haltMusic();
    if (releaseData) freeMusic();
}

void SdlMixerAudio::pauseBackgroundMusic()
{
    if (silentPlaying_) silentPaused_ = true;
    if (open_) mix_->pauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic()
{
    silentPaused_ = false;
    if (open_) mix_->resumeMusic();
}

bool SdlMixerAudio::isBackgroundMusicPlaying() const
{
    if (!open_) return silentPlaying_ && !silentPaused_;
    return mix_->playingMusic() != 0 && mix_->pausedMusic() == 0;
}

void SdlMixerAudio::preloadEffect(const std::string& path)
{
    if (waiting_)
        waitingEffects_.push_back(path);
    else
        effect(path);
}

unsigned SdlMixerAudio::playEffect(const std::string& path, bool loop)
{
    openDevice();
    Mix_Chunk* chunk = effect(path);
    if (!chunk) return 0;
    // Takes the first free channel (-1), loops forever or plays once, with no time limit (-1).
    // When no channel is free the result is -1, returned as 0.
    int channel = mix_->playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    // 0 means "not playing"; channels are handed out as channel + 1.
    return channel < 0 ? 0 : static_cast<unsigned>(channel) + 1;
}

void SdlMixerAudio::unloadEffect(const std::string& path)
{
    // Drops every copy of the path, since preloading twice while waiting notes it twice.
    waitingEffects_.erase(std::remove(waitingEffects_.begin(), waitingEffects_.end(), path), waitingEffects_.end());
    auto found = effects_.find(path);
    if (found == effects_.end()) return;
    if (found->second) {
        // A chunk must not be freed while a channel still plays it.
        for (int channel = 0, count = mix_->allocateChannels(-1); channel < count; ++channel)
            if (mix_->getChunk(channel) == found->second) mix_->haltChannel(channel);
        mix_->freeChunk(found->second);
    }
    // Forgetting a failed load as well lets the next request try the file again.
    effects_.erase(found);
}

void SdlMixerAudio::setEffectsVolume(float volume)
{
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (open_) mix_->volume(-1, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace eng
