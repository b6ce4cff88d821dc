// Music and sound effects behind one interface with a platform backend.
//
// File names are resolved through FileUtils before they reach the backend;
// a preloaded file is resolved once, at its preload (until it is unloaded or
// the engine is reset).
#pragma once

#include <string>
#include <unordered_map>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

// The engine's audio engine: forwards to the platform's backend.
class Audio {
public:
    static Audio& instance();
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false);
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    // Forgets the resolved paths (the search paths may change).
    void reset();

private:
    const std::string& resolve(const std::string& file);
    const std::string& resolveAndKeep(const std::string& file);
    std::unordered_map<std::string, std::string> resolved_;
    std::string scratch_;
};

}  // namespace eng
