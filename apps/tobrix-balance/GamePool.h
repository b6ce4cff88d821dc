// Plays many games side by side, each in its own worker process: the game's
// singletons start fresh for every game, and a game's figures depend on its
// plan alone, never on which worker played it or in what order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameRecord.h"
#include "GameRun.h"

// Runs every plan with at most `jobs` workers at once; the records come back in
// plan order. `onDone` hears the number of finished games after each one.
// False (with a reason) when a worker could not be started or failed.
bool playGames(const std::vector<GamePlan>& plans, const RunLimits& limits, int jobs,
               const std::function<void(int)>& onDone, std::vector<GameRecord>& records, std::string& error);
