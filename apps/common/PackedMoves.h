// The `moves` command's data: a run of touch moves, each after some frames,
// packed small enough that a recorded game of ten minutes of dragging stays
// within a few tens of KiB.
//
// Points lie on a grid of an eighth of a design pixel (kMoveGrid per pixel),
// which the desktop and web platforms snap the mouse and fingers to; each move
// is the step from the touch's last point in grid units, after `frames`
// frames (mostly 1). The data is base64 (A-Z a-z 0-9 + /, no padding) of, per
// move, either one byte for a slow finger's step of one frame
//   zigzag(dx) << 4 | zigzag(dy)                with zigzag(dx) < 8, zigzag(dy) < 16
// or the long form
//   0x80 | (frames != 1), varint zigzag(dx), [varint frames], varint zigzag(dy)
#pragma once

#include "engine/Geometry.h"
#include "engine/InputEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tobrix {

constexpr int kMoveGrid = eng::kTouchGrid;

struct PackedMove {
    std::int64_t frames = 1;      // frames run before the move
    std::int64_t dx = 0, dy = 0;  // grid units from the last point
};

// Whether `p` lies on the grid (and within the range a float holds exactly),
// with its grid coordinates.
bool onMoveGrid(eng::Point p, std::int64_t& gridX, std::int64_t& gridY);
// The design point of grid coordinates.
eng::Point fromMoveGrid(std::int64_t gridX, std::int64_t gridY);

std::string packMoves(const std::vector<PackedMove>& moves);
// The same appended to `text`, which allocates only when `text` must grow.
void appendPackedMoves(std::string& text, const std::vector<PackedMove>& moves);
// False with the reason for data that is not what packMoves writes (a bad
// character, a cut-off number, a step or frame count out of range).
bool unpackMoves(const std::string& data, std::vector<PackedMove>& moves, std::string& error);

}  // namespace tobrix
