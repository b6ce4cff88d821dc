/*
 * Looks up SDL2_mixer at run time with dlopen and dlsym and collects its functions in a table of
 * pointers. The first call to loadMixerLibrary() constructs the one Loaded object, whose
 * constructor does all the work; the caller gets the table or, when anything was missing, null and
 * the stored reason.
 */
#include "platform/desktop/MixerLibrary.h"

#include <dlfcn.h>

namespace eng {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Function is deduced from the table field passed in, so the cast takes that field's declared
// type. `error` is written only on failure.
template <typename Function>
bool bind(void* library, const char* name, Function& function, std::string& error)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) error = std::string(kLibrary) + " has no " + name;
    return function != nullptr;
}

struct Loaded {
    MixerLibrary functions{};
    bool ok = false;
    std::string error;

    Loaded()
    {
        // Never closed: its sound-server threads may outlive the audio object.
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            error = why ? why : std::string("cannot load ") + kLibrary;
            return;
        }
        MixerLibrary& f = functions;
        // The && chain stops at the first missing name, so `error` names that one and the fields
        // after it stay null.
        ok = bind(library, "Mix_Init", f.init, error) && bind(library, "Mix_Quit", f.quit, error) &&
             bind(library, "Mix_OpenAudio", f.openAudio, error) &&
             bind(library, "Mix_CloseAudio", f.closeAudio, error) &&
             bind(library, "Mix_AllocateChannels", f.allocateChannels, error) &&
             bind(library, "Mix_Volume", f.volume, error) && bind(library, "Mix_LoadWAV_RW", f.loadWavRw, error) &&
             bind(library, "Mix_LoadMUS", f.loadMusic, error) && bind(library, "Mix_FreeChunk", f.freeChunk, error) &&
             bind(library, "Mix_FreeMusic", f.freeMusic, error) &&
             bind(library, "Mix_PlayChannelTimed", f.playChannelTimed, error) &&
             bind(library, "Mix_HaltChannel", f.haltChannel, error) &&
             bind(library, "Mix_GetChunk", f.getChunk, error) && bind(library, "Mix_PlayMusic", f.playMusic, error) &&
             bind(library, "Mix_HaltMusic", f.haltMusic, error) &&
             bind(library, "Mix_PauseMusic", f.pauseMusic, error) &&
             bind(library, "Mix_ResumeMusic", f.resumeMusic, error) &&
             bind(library, "Mix_PlayingMusic", f.playingMusic, error) &&
             bind(library, "Mix_PausedMusic", f.pausedMusic, error);
    }
};

}  // namespace

const MixerLibrary* loadMixerLibrary(std::string& error)
{
    // Constructed once per process, so a failed load is not tried again: later calls return null
    // with the same message.
    static const Loaded loaded;
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace eng
