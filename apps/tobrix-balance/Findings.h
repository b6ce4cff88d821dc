// The report's opening text, read off the figures: where difficulty rises
// smoothly and where it is a wall, how games end, what level changes do to
// the drag they interrupt.
#pragma once

#include <string>
#include <vector>

#include "Figures.h"

// One sentence or short paragraph each, plain text.
std::vector<std::string> findings(const Figures& figures);

// The same in a few short lines for the top of the page: how far the bots
// get, what ends their games, the deadliest moment, the short mode.
std::vector<std::string> summary(const Figures& figures);

// Of the endless games of a strategy that reached `level` (1..11), the share that ended there.
double shareEndingIn(const StrategyFigures& s, int level);
