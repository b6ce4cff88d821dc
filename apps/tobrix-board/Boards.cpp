/*
 * Converts boards to and from their names, with boardName as the single source of the spelling
 * that both lookups compare against.
 */
#include "Boards.h"

namespace board {

const char* boardName(Board board)
{
    switch (board) {
        case Board::Endless:
            return "endless";
        case Board::Short:
            return "short";
        case Board::Total:
            return "total";
    }
    return "total";
}

std::optional<Board> boardNamed(std::string_view name)
{
    for (Board board : {Board::Endless, Board::Short, Board::Total})
        if (name == boardName(board)) return board;
    return std::nullopt;
}

std::optional<Board> modeNamed(std::string_view name)
{
    const auto found = boardNamed(name);
    // Total sums games of both modes, so no game can be played in it.
    if (found == Board::Total) return std::nullopt;
    return found;
}

}  // namespace board
