// How scripted time and touches become frames, the one rule every runner
// (the headless platform, tobrix-sim, the desktop player's scripts) follows:
//
//   wait SECONDS   framesCovering(SECONDS, step) frames
//   tap P          down at P, one frame, up at P
//   drag A B S     down at A; then DragPath(A, B, S, step).moveCount() times
//                  one frame and a move to pointAt(k), k = 1, 2, ...; up at B
#pragma once

#include "engine/Geometry.h"

namespace eng {

// Whole frames of `step` seconds that cover `seconds`; 0 for no time or no
// step. A float step is a little off its decimal value (0.01f is below 0.01),
// so a thousandth of a frame is forgiven: one second of 0.01f steps is 100
// frames, not 101.
int framesCovering(double seconds, double step);

// The moves of a drag: one per frame, along the straight line, at least one.
class DragPath {
public:
    DragPath(Point from, Point to, double seconds, double step);
    int moveCount() const { return moves_; }
    // Where the finger is after the k-th frame (1 <= k <= moveCount()); the last is `to`.
    Point pointAt(int k) const;

private:
    Point from_, to_;
    int moves_;
};

}  // namespace eng
