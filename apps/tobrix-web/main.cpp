// tobrix-web: the game in a browser page. The platform and the application
// live as long as the page; the browser's animation frames run the game.
#include "BoardName.h"
#include "GameRecorder.h"
#include "RecordGames.h"
#include "SimState.h"
#include "platform/web/WebPlatform.h"

#include "App/ZVNApplication.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {
// Every game played in the page, as tobrix-sim verifies and replays it.
tobrix::GameRecorder& games()
{
    static auto* recorder = new tobrix::GameRecorder();
    return *recorder;
}

// The page hears of each game scene as it begins, with the mode, seed and
// draws its recording starts from (seed null where the random source cannot
// tell it): the event "tobrix-game-began", which board.js takes the armed
// ticket on.
EM_JS(void, tellPageGameBegan, (const char* mode, double seed, double skipped, int seedKnown), {
    document.dispatchEvent(
        new CustomEvent('tobrix-game-began',
                        {detail : {mode : UTF8ToString(mode), seed : seedKnown ? seed : null, skipped : skipped}}));
});

void gameBegan(const GameHooks::Beginning& began)
{
    tellPageGameBegan(tobrix::recordedModeName(began.mode), began.seed, static_cast<double>(began.skipped),
                      began.seedKnown ? 1 : 0);
}
}  // namespace

int main()
{
    auto* platform = new eng::WebPlatform();  // the page shows why when it cannot draw
    if (!platform->isOpen()) return 1;
    eng::FileUtils::instance().setResourceRoot("/resources");
    tobrix::recordEveryGame(games(), gameBegan);
    platform->setInputListener([](const eng::InputEvent& event) { games().take(event); });
    new ZVNApplication();
    platform->start();
    return 0;
}

// The recording of the last finished game, or of the game in progress (""
// before the first game): window.tobrix.recording().
extern "C" EMSCRIPTEN_KEEPALIVE const char* tobrix_web_recording()
{
    static std::string text;
    text = games().recording();
    return text.c_str();
}

// The seed the next game scene's random source starts from (a board's ticket):
// window.tobrix.setNextGameSeed(n).
extern "C" EMSCRIPTEN_KEEPALIVE void tobrix_web_set_next_game_seed(double seed)
{
    if (!(seed >= 0 && seed <= 4294967295.0) || seed != static_cast<double>(static_cast<std::uint32_t>(seed))) {
        eng::log("tobrix-web: setNextGameSeed: %g is not a whole number from 0 to 4294967295; no seed set", seed);
        return;
    }
    GameHooks::setNextGameSeed(static_cast<std::uint32_t>(seed));
}

// Why a leaderboard would refuse a name ("" when it would show it), by the
// board's own rule: window.tobrix.boardNameProblem(text). The page hands the
// name's bytes as it encodes them (a lone surrogate kept as its own three
// bytes, which the rule refuses): ccall's string encoder would pair a lone
// surrogate with whatever follows it into a valid character.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tobrix_web_board_name_problem(const char* bytes, std::size_t length)
{
    static std::string text;
    text = tobrix::boardNameProblem(std::string_view(bytes, length));
    return text.c_str();
}

// The running scene and the game's records as tobrix-sim's `state` line
// prints them (JSON), for tests and the curious.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tobrix_web_state()
{
    static std::string text;
    text = describeState();
    return text.c_str();
}
