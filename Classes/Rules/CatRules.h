// What the cat does about the player, as plain decisions: the speed of a
// drag, what that speed does to the cat at the current level, and when an
// awake cat catches a player who holds a treat. Play time is passed in.
#pragma once

#include "Rules/CatState.h"
#include "Rules/Levels.h"

namespace rules {

// The vertical speed (px/s, never negative) between a reference sample and the
// newest one: differences in float, widened, divided in double. Samples of the
// same play time moved within one frame, so they are measured over `frameStep`
// seconds (never overstated). A backwards span gives a negative time and is
// measured as it comes (play time only goes forward).
double dragSpeed(float referenceTime, float referenceY, float newestTime, float newestY, double frameStep);

enum class DragVerdict {
    none,    // the cat is left as it is
    stir,    // a sleeping cat stirs for the level's preAwakeDuration
    wake,    // a stirring cat wakes for the level's awakeDuration
    caught,  // at or over the speed limit: the cat wakes and the game ends
};

// What a drag at `speed` does to a cat in state `cat` that began to stir
// `stirredFor` seconds ago (float, as the game measures it). Thresholds count
// at equality; not-a-number meets none of them.
DragVerdict judgeDrag(double speed, CatState cat, float stirredFor, const ZVNLevelParams& level);

// Whether an awake cat catches a player who holds a treat with a finger down:
// once it has been awake `catchDelay` seconds of play time (its awakening at
// `awakeSince`, a float).
bool catchesThePlayer(CatState cat, bool holdingATreat, double playTime, float awakeSince, double catchDelay);

}  // namespace rules
