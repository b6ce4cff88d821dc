// The three boards and what they list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace board {

// Endless and short keep each player's best game of the mode; total the sum
// of all the player's accepted games.
enum class Board { Endless, Short, Total };

// "endless", "short", "total".
const char* boardName(Board board);
// The board of that name; nothing for any other text.
std::optional<Board> boardNamed(std::string_view name);
// The mode a game is played in: endless or short only.
std::optional<Board> modeNamed(std::string_view name);

// One line of a board: competition ranking (equal scores share a rank).
struct BoardEntry {
    std::int64_t rank = 0;
    std::string name;
    std::int64_t score = 0;
};

}  // namespace board
