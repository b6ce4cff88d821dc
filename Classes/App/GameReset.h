// Returns the game and the engine to their start-up state in a running
// process, so that one process can launch the game again and again (tests in
// one process, the soak run) exactly as a fresh launch would.
#pragma once

// Drops the shared game scene and every scene with it, empties the engine's
// caches and settings (eng::resetEngine), forgets the loaded body shapes and
// makes the game and sound managers fresh on their next use. The platform and
// the host services stay installed.
void resetGame();
