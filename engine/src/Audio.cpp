// The audio facade: resolves file names through FileUtils and forwards to the
// platform's backend. A file that is not found is logged and passed on by its
// bare name, so the backend still sees (and may report) the request. Preloaded
// files keep their resolved path, so playing one asks the file system nothing.
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace eng {
namespace {

std::string resolveOnDisk(const std::string& file)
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

const std::string& Audio::resolve(const std::string& file)
{
    auto known = resolved_.find(file);
    if (known != resolved_.end()) return known->second;
    scratch_ = resolveOnDisk(file);
    return scratch_;
}

const std::string& Audio::resolveAndKeep(const std::string& file)
{
    auto known = resolved_.find(file);
    if (known != resolved_.end()) return known->second;
    std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        // Not kept: each later request looks again and reports it again.
        log("Audio: sound file \"%s\" not found", file.c_str());
        scratch_ = file;
        return scratch_;
    }
    return resolved_.emplace(file, std::move(path)).first->second;
}

void Audio::reset() { resolved_.clear(); }

Audio& Audio::instance()
{
    static Audio audio;
    return audio;
}

void Audio::preloadBackgroundMusic(const std::string& file)
{
    AudioBackend* b = backend();
    if (!b) return;
    b->preloadBackgroundMusic(resolveAndKeep(file));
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
    AudioBackend* b = backend();
    if (!b) return;
    b->preloadEffect(resolveAndKeep(file));
}

unsigned Audio::playEffect(const std::string& file, bool loop)
{
    AudioBackend* b = backend();
    return b ? b->playEffect(resolve(file), loop) : 0u;
}

void Audio::unloadEffect(const std::string& file)
{
    if (AudioBackend* b = backend()) b->unloadEffect(resolve(file));
    resolved_.erase(file);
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
