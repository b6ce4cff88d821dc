// A scripted player for the benchmark: taps from the title into an endless
// game, then drags treats down below the capture line, slow enough that the
// cat stays asleep, and now and then flicks one up to make the cat stir.
// It lets go at once whenever the cat wakes (a visitor woke it).
//
// Runs on a headless platform that neither records nor prints: its log and
// audio only count, as a phone's would cost nothing we measure.
#pragma once

#include "platform/headless/HeadlessPlatform.h"

#include "engine/Audio.h"
#include "engine/Geometry.h"

#include <cstddef>
#include <string>

class ZVNGameMainLayer;

namespace bench {

class CountingAudio : public eng::AudioBackend {
public:
    std::size_t effects() const { return effects_; }

    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
    void stopBackgroundMusic(bool) override { playing_ = false; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return playing_; }
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool) override { return static_cast<unsigned>(++effects_); }
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float volume) override { volume_ = volume; }
    float getEffectsVolume() const override { return volume_; }

private:
    std::size_t effects_ = 0;
    bool playing_ = false;
    float volume_ = 1.f;
};

class QuietPlatform : public eng::HeadlessPlatform {
public:
    explicit QuietPlatform(eng::HeadlessOptions options) : HeadlessPlatform(std::move(options)) {}
    void writeLog(const std::string&) override { ++logLines_; }
    eng::AudioBackend& audio() override { return audio_; }
    std::size_t logLines() const { return logLines_; }
    const CountingAudio& countingAudio() const { return audio_; }

private:
    std::size_t logLines_ = 0;
    CountingAudio audio_;
};

class GamePlayer {
public:
    explicit GamePlayer(eng::HeadlessPlatform& platform) : platform_(platform) {}

    // Injects this frame's touches (call before each frame of play).
    void beforeFrame(ZVNGameMainLayer& layer);
    // A touch move was injected for this frame.
    bool moved() const { return moved_; }
    // Flicks start only when allowed (the measured part of the game).
    void allowFlicks(bool allowed) { flicks_ = allowed; }

private:
    void grab(ZVNGameMainLayer& layer);
    void letGo();

    eng::HeadlessPlatform& platform_;
    bool holding_ = false;
    bool flicking_ = false;
    bool flicks_ = false;
    bool moved_ = false;
    eng::Point finger_;
    float speed_ = 0.f;  // design pixels per second, up positive
    int frames_ = 0;     // frames of the current hold
    int pause_ = 0;      // frames to wait before the next grab
    int grabs_ = 0;
};

}  // namespace bench
