// Music and sound effects behind one interface with a platform backend.
//
// File names are resolved through FileUtils before they reach the backend;
// a preloaded file is resolved once, at its preload (until it is unloaded or
// the engine is reset).
#pragma once

#include <string>
#include <unordered_map>

namespace eng {

// What a platform plays sound with. Paths arrive resolved (a missing file by its
// bare name); a file that cannot be played is the backend's to log and skip.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Decodes ahead so that the first play does not wait; optional for a backend.
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    // Replaces the music that is playing, if any; `loop` repeats it until stopped.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // `releaseData` lets the backend free the decoded music too.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    // Pause and resume keep the position; without music they do nothing.
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Playing and not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    // A non-zero number for this play, or 0 when the file cannot be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    // Frees a preloaded effect; an unknown path is no error.
    virtual void unloadEffect(const std::string& path) = 0;
    // 0 (silent) to 1 (full); a backend may clamp, and must keep what getEffectsVolume returns.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

// The engine's audio engine: forwards to the platform's backend. Without an
// installed platform every request is logged and ignored. A file that is not
// found is logged ("Audio: sound file "NAME" not found") and still handed to
// the backend by its bare name; nothing here throws or stops the game.
class Audio {
public:
    // The process-wide audio engine; reset() by eng::resetEngine().
    static Audio& instance();
    // Resolves the file once and keeps the path; a missing file is looked up again next time.
    void preloadBackgroundMusic(const std::string& file);
    // `loop` repeats the music until it is stopped.
    void playBackgroundMusic(const std::string& file, bool loop);
    // `releaseData` also lets the backend free the decoded music.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing and not paused; false without a platform.
    bool isBackgroundMusicPlaying() const;
    // Resolves the file once and keeps the path, like preloadBackgroundMusic.
    void preloadEffect(const std::string& file);
    // Starts the effect; returns the backend's non-zero number for this play, or
    // 0 when there is no platform or the backend knows it cannot play the file.
    unsigned playEffect(const std::string& file, bool loop = false);
    // Lets the backend free the effect and forgets its preloaded path.
    void unloadEffect(const std::string& file);
    // 0 (silent) to 1 (full); the backends that sound (desktop, web) clamp to that range.
    void setEffectsVolume(float volume);
    // The backend's volume, 0 without a platform.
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
