// SDL2_mixer, loaded when the sound device is opened rather than with the
// program: it brings some twenty libraries (decoders, a synthesiser, sound
// servers) that the first frame does not need. Loaded once, kept loaded.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng {

// The SDL2_mixer functions the desktop audio calls.
struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_GetChunk) getChunk;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_PauseMusic) pauseMusic;
    decltype(&Mix_ResumeMusic) resumeMusic;
    decltype(&Mix_PlayingMusic) playingMusic;
    decltype(&Mix_PausedMusic) pausedMusic;
};

// SDL2_mixer's functions, loaded on the first call; null, and why in `error`,
// when the library or one of its functions cannot be found.
const MixerLibrary* loadMixerLibrary(std::string& error);

}  // namespace eng
