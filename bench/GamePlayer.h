// A scripted player for the benchmark: taps from the title into an endless
// game, then drags treats down below the capture line, slow enough that the
// cat stays asleep, and now and then flicks one up to make the cat stir.
// It lets go at once whenever the cat wakes (a visitor woke it).
//
// Runs on the headless platform as tobrix-sim and the tests use it, with
// every record on (log, sounds, message boxes).
#pragma once

#include "platform/headless/HeadlessPlatform.h"

#include "engine/Geometry.h"

class ZVNGameMainLayer;

namespace bench {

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
