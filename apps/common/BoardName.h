// The rule for the name a player shows on the leaderboard, one for the board
// server (which refuses other names) and the desktop player (which takes its
// name from --name): 1 to 16 characters of valid UTF-8, none of them control
// characters, not only spaces.
#pragma once

#include <string>
#include <string_view>

namespace tobrix {

// Why `name` cannot be shown on a board ("" when it can).
std::string boardNameProblem(std::string_view name);

}  // namespace tobrix
