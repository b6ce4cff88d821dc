// The bot family: how fast a bot drags and how it reacts to the cat.
#pragma once

#include <string>
#include <vector>

struct ZVNLevelParams;

// Vertical drag speed: a constant, or a fraction of one of the current level's thresholds.
struct SpeedProfile {
    enum class Kind { Constant, StirFraction, LimitFraction };
    Kind kind = Kind::Constant;
    double value = 100;  // px/s for Constant, the fraction otherwise

    double pixelsPerSecond(const ZVNLevelParams& level) const;
};

struct Strategy {
    std::string name;  // short, used in logs and charts
    std::string description;
    SpeedProfile speed;
    double reactionMedian = 0.25;  // seconds from seeing something to acting on it
    double speedJitter = 0.15;     // relative spread of the hand's speed
    bool holdsStillWhileStirring = false;
    bool avoidsVisitors = false;  // grabs nothing while a visitor is on stage, lets go when one comes
};

// The family every balance run plays, in report order.
const std::vector<Strategy>& botFamily();
