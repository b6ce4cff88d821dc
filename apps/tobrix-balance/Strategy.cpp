/*
 * Holds the fixed list of bots and turns a bot's speed profile into a drag speed for the level
 * being played. Profiles tied to a threshold change speed with the level, while constant ones
 * ignore it.
 */
#include "Strategy.h"

#include "Scenes/ZVNGameMainLayer.h"

double SpeedProfile::pixelsPerSecond(const ZVNLevelParams& level) const
{
    switch (kind) {
        case Kind::Constant:
            return value;
        case Kind::StirFraction:
            // With a stir threshold of 300 px/s, a fraction of 0.8 gives 240 px/s.
            return value * level.preAwakeSpeed;
        case Kind::LimitFraction:
            return value * level.speedLimit;
    }
    return value;
}

// Built on the first call and then shared. GamePlan::strategy stores positions in this list, so
// reordering it changes which bot a stored record means.
const std::vector<Strategy>& botFamily()
{
    using K = SpeedProfile::Kind;
    static const std::vector<Strategy> family = {
        {"steady-120", "drags at 120 px/s whatever the level", {K::Constant, 120}, 0.25, 0.15, false, false},
        {"brisk-350", "drags at 350 px/s whatever the level", {K::Constant, 350}, 0.25, 0.15, false, false},
        {"hasty-700", "drags at 700 px/s whatever the level", {K::Constant, 700}, 0.25, 0.15, false, false},
        {"half-limit", "drags at half the level's speed limit", {K::LimitFraction, 0.5}, 0.25, 0.15, false, false},
        {"under-stir", "drags at 0.8 of the level's stir threshold", {K::StirFraction, 0.8}, 0.25, 0.15, false, false},
        {"under-stir-slow", "as under-stir, with 0.4 s reactions", {K::StirFraction, 0.8}, 0.40, 0.15, false, false},
        {"watchful",
         "as under-stir, holds still while the cat stirs and keeps clear of visitors",
         {K::StirFraction, 0.8},
         0.25,
         0.15,
         true,
         true},
    };
    return family;
}
