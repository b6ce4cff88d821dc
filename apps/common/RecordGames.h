// Hands a GameRecorder every game's beginning and ending from the game
// (App/GameHooks.h); the desktop player and the web page call it once at
// start, after the platform is installed. Header-only: apps/common's library
// does not link the game, the programs that include this do.
#pragma once

#include "CommandLine.h"
#include "GameRecorder.h"

#include "App/GameHooks.h"
#include "Managers/ZVNGameManager.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/View.h"

namespace tobrix {

// A game mode as recordings and the board name it.
inline const char* recordedModeName(int mode) { return mode == kGameModeShort ? "short" : "endless"; }

// `alsoBegan` hears of each game before the recorder, `alsoEnded` after it (a board client).
inline void recordEveryGame(GameRecorder& recorder, GameHooks::BeginListener alsoBegan = nullptr,
                            GameHooks::EndListener alsoEnded = nullptr)
{
    GameHooks::setListeners(
        [&recorder, alsoBegan](const GameHooks::Beginning& beginning) {
            if (alsoBegan) alsoBegan(beginning);
            if (!beginning.seedKnown) {
                eng::log("GameRecorder: this platform's random source cannot tell its seed; the game is not recorded");
                recorder.gameBeganUnrecorded();
                return;
            }
            const eng::Size frame = eng::View::shared().getFrameSize();
            GameStartInfo start;
            start.mode = recordedModeName(beginning.mode);
            start.seed = beginning.seed;
            start.skipped = beginning.skipped;
            start.records = beginning.records;
            start.platform = platformName(eng::platform().targetPlatform());
            start.width = static_cast<int>(frame.width);
            start.height = static_cast<int>(frame.height);
            recorder.gameBegan(start);
        },
        [&recorder, alsoEnded](const GameHooks::Ending& ending) {
            recorder.gameEnded();
            if (alsoEnded) alsoEnded(ending);
        });
}

}  // namespace tobrix
