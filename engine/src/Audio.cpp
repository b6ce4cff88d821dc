// The audio facade: resolves file names through FileUtils and forwards to the
// platform's backend. A file that is not found is logged and passed on by its
// bare name, so the backend still sees (and may report) the request.
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace eng {
namespace {

std::string resolve(const std::string& file)
{
    std::string path = FileUtils::instance().fullPathForFilename(file);
    if (!path.empty()) return path;
    log("Audio: sound file \"%s\" not found", file.c_str());
    return file;
}

AudioBackend* backend()
{
    if (hasPlatform()) return &platform().audio();
    log("Audio: no platform installed; request ignored");
    return nullptr;
}

}  // namespace

Audio& Audio::instance()
{
    static Audio audio;
    return audio;
}

void Audio::preloadBackgroundMusic(const std::string& file)
{
    if (AudioBackend* b = backend()) b->preloadBackgroundMusic(resolve(file));
}

void Audio::playBackgroundMusic(const std::string& file, bool loop)
{
    if (AudioBackend* b = backend()) b->playBackgroundMusic(resolve(file), loop);
}

void Audio::stopBackgroundMusic(bool releaseData)
{
    if (AudioBackend* b = backend()) b->stopBackgroundMusic(releaseData);
}

void Audio::pauseBackgroundMusic()
{
    if (AudioBackend* b = backend()) b->pauseBackgroundMusic();
}

void Audio::resumeBackgroundMusic()
{
    if (AudioBackend* b = backend()) b->resumeBackgroundMusic();
}

bool Audio::isBackgroundMusicPlaying() const
{
    AudioBackend* b = backend();
    return b && b->isBackgroundMusicPlaying();
}

void Audio::preloadEffect(const std::string& file)
{
    if (AudioBackend* b = backend()) b->preloadEffect(resolve(file));
}

unsigned Audio::playEffect(const std::string& file, bool loop)
{
    AudioBackend* b = backend();
    return b ? b->playEffect(resolve(file), loop) : 0u;
}

void Audio::unloadEffect(const std::string& file)
{
    if (AudioBackend* b = backend()) b->unloadEffect(resolve(file));
}

void Audio::setEffectsVolume(float volume)
{
    if (AudioBackend* b = backend()) b->setEffectsVolume(volume);
}

float Audio::getEffectsVolume() const
{
    AudioBackend* b = backend();
    return b ? b->getEffectsVolume() : 0.f;
}

}  // namespace eng
