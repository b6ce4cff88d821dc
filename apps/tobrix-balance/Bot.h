// One bot player. Before each frame it acts on what it has seen so far; after
// the frame it notices what changed, and sees it only a reaction time later,
// as a person would: the cat stirring or waking, a capture (and with it the
// new level's thresholds), a visitor coming or going.
//
// It reaches for the lowest treat it can drag (above the capture line, below
// the height the game lets a treat be dragged to) while the cat sleeps, drags
// it straight down at its strategy's speed with an unsteady hand, lets go when
// the cat wakes and waits for it to sleep again.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "HumanTiming.h"
#include "Strategy.h"
#include "engine/Geometry.h"

class ZVNGameMainLayer;
namespace eng {
class HeadlessPlatform;
}

class Bot {
public:
    Bot(const Strategy& strategy, std::uint32_t seed, float dt);

    void act(ZVNGameMainLayer& play, eng::HeadlessPlatform& platform, int frame);
    void observe(const ZVNGameMainLayer& play, int frame);
    // Lifts a finger that is still down (the game is over).
    void letGo(eng::HeadlessPlatform& platform);

    bool fingerDown() const { return phase_ == Phase::Dragging; }
    int downFrame() const { return downFrame_; }
    int moves() const { return moves_; }  // finger moves so far

    // Receives one line per touch down and up, e.g. "bot: down 230.5 81.2".
    std::function<void(const std::string&)> onTouch;

private:
    enum class Phase { Aiming, Dragging, Waiting };
    enum class What { Cat, Captures, Visitor };
    struct Sight {
        int frame;  // first frame the bot acts on it
        What what;
        int value;
    };

    void see(int frame, What what, int value);
    void catchUp(int frame);
    void aim(ZVNGameMainLayer& play, eng::HeadlessPlatform& platform, int frame);
    void drag(ZVNGameMainLayer& play, eng::HeadlessPlatform& platform, int frame);
    void lift(eng::HeadlessPlatform& platform);
    void pauseBeforeAiming(int frame);
    int framesFor(double seconds) const;
    bool visitorInTheWay() const { return strategy_.avoidsVisitors && seenVisitor_; }

    const Strategy& strategy_;
    HumanTiming hand_;
    float dt_;
    Phase phase_ = Phase::Aiming;
    int readyFrame_ = 0;
    int downFrame_ = -1;
    int moves_ = 0;
    int capturesAtGrab_ = 0;
    eng::Point finger_;

    std::deque<Sight> pending_;
    // What the bot has seen (acts on) and what the game last showed.
    int seenCat_ = 1, seenCaptures_ = 0;
    bool seenVisitor_ = false;
    int shownCat_ = 1, shownCaptures_ = 0;
    bool shownVisitor_ = false;
};
