#include "platform/desktop/SdlMixerAudio.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace eng {

SdlMixerAudio::SdlMixerAudio(bool openDevice, bool later)
{
    if (!openDevice) return;
    waiting_ = true;
    if (!later) startDevice();
}

void SdlMixerAudio::openDevice()
{
    if (!waiting_) return;
    startDevice();
    for (const std::string& path : waitingEffects_) effect(path);
    if (!waitingMusic_.empty()) music(waitingMusic_);
    waitingEffects_.clear();
    waitingMusic_.clear();
}

void SdlMixerAudio::startDevice()
{
    waiting_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlMixerAudio: no audio (%s); the game runs silent", SDL_GetError());
        return;
    }
    // Shut down with the object, also when no device opens: quitting SDL's
    // audio joins its device-watching thread, which takes about 80 ms, a
    // wait the first frame would otherwise share.
    subsystemUp_ = true;
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("SdlMixerAudio: MP3 support not initialised (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SdlMixerAudio: cannot open the audio device (%s); the game runs silent", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
    Mix_Volume(-1, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

SdlMixerAudio::~SdlMixerAudio()
{
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeMusic();
        for (auto& entry : effects_) Mix_FreeChunk(entry.second);
        effects_.clear();
        Mix_CloseAudio();
    }
    if (!subsystemUp_) return;
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::freeMusic()
{
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

_Mix_Music* SdlMixerAudio::music(const std::string& path)
{
    if (!open_) return nullptr;
    if (music_ && musicPath_ == path) return music_;
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        log("SdlMixerAudio: cannot load music \"%s\" (%s)", path.c_str(), Mix_GetError());
        return nullptr;
    }
    Mix_HaltMusic();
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
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) log("SdlMixerAudio: cannot load effect \"%s\" (%s)", path.c_str(), Mix_GetError());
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
    silentPlaying_ = true;
    silentPaused_ = false;
    if (Mix_Music* m = music(path)) {
        if (Mix_PlayMusic(m, loop ? -1 : 0) != 0)
            log("SdlMixerAudio: cannot play music \"%s\" (%s)", path.c_str(), Mix_GetError());
    }
}

void SdlMixerAudio::stopBackgroundMusic(bool releaseData)
{
    silentPlaying_ = silentPaused_ = false;
    if (releaseData) waitingMusic_.clear();
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData) freeMusic();
}

void SdlMixerAudio::pauseBackgroundMusic()
{
    if (silentPlaying_) silentPaused_ = true;
    if (open_) Mix_PauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic()
{
    silentPaused_ = false;
    if (open_) Mix_ResumeMusic();
}

bool SdlMixerAudio::isBackgroundMusicPlaying() const
{
    if (!open_) return silentPlaying_ && !silentPaused_;
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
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
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // 0 means "not playing"; channels are handed out as channel + 1.
    return channel < 0 ? 0 : static_cast<unsigned>(channel) + 1;
}

void SdlMixerAudio::unloadEffect(const std::string& path)
{
    waitingEffects_.erase(std::remove(waitingEffects_.begin(), waitingEffects_.end(), path), waitingEffects_.end());
    auto found = effects_.find(path);
    if (found == effects_.end()) return;
    if (found->second) {
        // A chunk must not be freed while a channel still plays it.
        for (int channel = 0, count = Mix_AllocateChannels(-1); channel < count; ++channel)
            if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
        Mix_FreeChunk(found->second);
    }
    effects_.erase(found);
}

void SdlMixerAudio::setEffectsVolume(float volume)
{
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (open_) Mix_Volume(-1, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace eng
