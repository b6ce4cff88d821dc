// The `moves` command's data: a run of touch moves, each after some frames,
// packed small enough that a recorded game of ten minutes of dragging stays
// within a few tens of KiB at any display's rate.
//
// Points lie on a grid of an eighth of a design pixel (kMoveGrid per pixel),
// which the desktop and web platforms snap the mouse and fingers to; each move
// is the step (dx, dy) from the touch's last point in grid units, after
// `frames` frames (mostly 1). Base64 below is A-Z a-z 0-9 + /, no padding.
//
// The data is written in the bit form (BitString.h): "." then base64 of
//   gamma(count + 1)  x's code  y's code
// where an axis's code is k (3 bits), its prediction (2 bits: 0 none, 1 the
// last move's step, 2 the line's mean step) and for 2 gamma(zigzag(mean) + 1);
// then the moves in runs, until `count`:
//   gamma(n + 1), n moves of one frame; then gamma(frames + 1), a move after
//   another number of frames
// each move as rice(zigzag(dx - x's prediction), x's k), the same for dy. The
// writer picks each axis's code that makes the line shortest: a steady finger
// at a fast display's rate takes about six bits a move.
//
// Data without the "." is the byte form, which recordings were written in
// before and which is still read: base64 of, per move, either one byte for a
// slow finger's step of one frame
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

    bool operator==(const PackedMove& other) const
    {
        return frames == other.frames && dx == other.dx && dy == other.dy;
    }
};

// Whether `p` lies on the grid (and within the range a float holds exactly),
// with its grid coordinates.
bool onMoveGrid(eng::Point p, std::int64_t& gridX, std::int64_t& gridY);
// The design point of grid coordinates.
eng::Point fromMoveGrid(std::int64_t gridX, std::int64_t gridY);

// The bit form, as recordings are written.
std::string packMoves(const std::vector<PackedMove>& moves);
// The same appended to `text`, which allocates only when `text` must grow.
void appendPackedMoves(std::string& text, const std::vector<PackedMove>& moves);
// The byte form, as older recordings hold it.
std::string packMovesAsBytes(const std::vector<PackedMove>& moves);
// Reads either form; false with the reason for data that is neither (a bad
// character, a cut-off number, a step or frame count out of range).
bool unpackMoves(const std::string& data, std::vector<PackedMove>& moves, std::string& error);

}  // namespace tobrix
