// What a host hears of each game and may set for the next one, and how a
// replay starts a game directly.
//
// A game is the life of one game scene, from its creation (the random source
// is where the game's draws begin) to its game over. A host that records
// games (the desktop player, the web page) listens to both ends; a board
// hands out the seed the next game must use. A replay (tobrix-sim's `game`)
// sets the records, the mode and the random source as a recording says and
// makes the game scene as the mode and how-to screens do, so the same inputs
// at the same frames give the same game on any platform and frame size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace GameHooks {

// How a game began: what a replay needs to begin the same game.
struct Beginning {
    int mode = 0;               // the game manager's mode (GameMode)
    bool seedKnown = false;     // false on a platform whose random source cannot tell where it stands
    std::uint32_t seed = 0;     // the random source's seed when the scene was made ...
    std::uint64_t skipped = 0;  // ... and the values drawn since (0 when seeded for this game)
    std::string records;        // the saved records then, as the saved document holds them
};

// How it ended: at its game over, before the score is saved and submitted.
struct Ending {
    int mode = 0;
    double score = 0;  // the score on the player's screen
};

using BeginListener = std::function<void(const Beginning&)>;
using EndListener = std::function<void(const Ending&)>;

// The next game scene seeds the random source with `seed` (once).
void setNextGameSeed(std::uint32_t seed);
// Who hears of games; empty functions hear nothing.
void setListeners(BeginListener began, EndListener ended);

// Called by the game scene: as a new one is made, and at its game over.
void gameBeginning();
void gameEnded(int mode, double score);

// Replays: sets the records from a saved document's text ("" or why it was refused).
std::string setRecords(const std::string& document);
// Replays: the mode and the random source as given, then the game scene made
// and entered as the mode screen does it (a fade, here from an empty screen).
// "" or why the game cannot start.
std::string startGame(int mode, std::uint32_t seed, std::uint64_t skip);

// Forgets the next seed and the listeners (resetGame).
void reset();

}  // namespace GameHooks
