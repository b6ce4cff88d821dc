/*
 * Turns each state-changing sound request into one text line, then hands the same request on to
 * the wrapped backend. The overrides call record() first, so the line is written before the
 * backend acts or logs anything of its own.
 */
#include "platform/desktop/LoggedAudio.h"

namespace eng {

void LoggedAudio::record(const std::string& call, const std::string& path, bool loop)
{
    std::string line = "sound: " + call;
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole name is kept.
    if (!path.empty()) line += " " + path.substr(path.rfind('/') + 1);
    if (loop) line += " loop";
    write_(line);
}

void LoggedAudio::preloadBackgroundMusic(const std::string& path)
{
    record("preloadBackgroundMusic", path);
    inner_.preloadBackgroundMusic(path);
}

void LoggedAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    record("playBackgroundMusic", path, loop);
    inner_.playBackgroundMusic(path, loop);
}

void LoggedAudio::stopBackgroundMusic(bool releaseData)
{
    record(releaseData ? "stopBackgroundMusic release" : "stopBackgroundMusic");
    inner_.stopBackgroundMusic(releaseData);
}

void LoggedAudio::pauseBackgroundMusic()
{
    record("pauseBackgroundMusic");
    inner_.pauseBackgroundMusic();
}

void LoggedAudio::resumeBackgroundMusic()
{
    record("resumeBackgroundMusic");
    inner_.resumeBackgroundMusic();
}

void LoggedAudio::preloadEffect(const std::string& path)
{
    record("preloadEffect", path);
    inner_.preloadEffect(path);
}

unsigned LoggedAudio::playEffect(const std::string& path, bool loop)
{
    record("playEffect", path, loop);
    // Callers get the backend's own effect number, so logging does not change what the game sees.
    return inner_.playEffect(path, loop);
}

void LoggedAudio::unloadEffect(const std::string& path)
{
    record("unloadEffect", path);
    inner_.unloadEffect(path);
}

void LoggedAudio::setEffectsVolume(float volume)
{
    record("setEffectsVolume " + std::to_string(volume));
    inner_.setEffectsVolume(volume);
}

}  // namespace eng
