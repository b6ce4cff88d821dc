// The `state` line: one JSON object describing the running scene and the game
// manager's records and flags.
//
//   {"scene":"game","game":{"state":"playing","mode":1,"score":3,...},"manager":{...}}
//
// "scene" is "title", "mode", "howto", "game", "transition" (with "to": the
// incoming scene's kind) or "none"/"other". A game scene, also the one a
// transition brings in, adds "game": state, mode, score, time, level, cat,
// isPlaying, isCaught, items (positions in design pixels) and hold (index of
// the held treat in items, or null).
#pragma once

#include <string>

std::string describeState();
