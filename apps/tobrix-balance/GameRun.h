// Plays one bot game on the headless platform, from launch to the game's end.
#pragma once

#include "GameRecord.h"

struct RunLimits {
    double maxPlaySeconds = 600;  // a game still running then ends as Ending::Cap
};

GameRecord playGame(const GamePlan& plan, const RunLimits& limits);
