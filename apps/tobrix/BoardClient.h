// The desktop player's side of a leaderboard (`tobrix --board URL`): takes a
// ticket before each game, so the next game is played from the board's seed,
// and at a game over that raised a best or the total sends its recording,
// which the board replays before it takes the score. Requests run in the
// background; poll() once a frame takes in their answers. A board that
// cannot be reached leaves the games local, with a line in the log.
//
// The player's secret and shown name are kept in the stored settings, with
// the saves ("board_player", "board_name").
#pragma once

#include "BoardHttp.h"

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace tobrix {

struct BoardTicket {
    std::string ticket;
    std::uint32_t seed = 0;
};

class BoardClient {
public:
    using Log = std::function<void(const std::string&)>;
    using ArmSeed = std::function<void(std::uint32_t seed)>;

    // `url`: the board's address, e.g. http://127.0.0.1:8080 ("/" at the end or not).
    BoardClient(std::string url, std::string player, std::string name, Log log, ArmSeed armSeed);
    ~BoardClient();  // waits for requests still running (each has short timeouts)
    BoardClient(const BoardClient&) = delete;
    BoardClient& operator=(const BoardClient&) = delete;

    // Asks for a ticket for the next game, unless one is waiting or coming.
    void requestTicket();
    // Once a frame: a ticket that came is armed for the next game; answers to games sent are logged.
    void poll();
    // A game began from `seed` (`skipped` values drawn since): whether it is the ticket's game.
    void gameBegan(std::uint32_t seed, std::uint64_t skipped);
    // The game over of the game that began last; `recording` its whole recording.
    void gameEnded(const std::string& mode, std::int64_t score, bool bestOrTotalChanged, const std::string& recording);

    // The board's page in the browser, opened on its ranking view.
    std::string rankingPage() const;

private:
    struct Sent {
        std::future<std::string> answer;  // the log line for it
    };

    std::string url_, host_, player_, name_;
    int port_ = 80;
    BoardPost post_ = nullptr;  // null: the module could not be loaded, nothing is sent
    Log log_;
    ArmSeed armSeed_;
    std::optional<std::future<std::optional<BoardTicket>>> comingTicket_;
    std::optional<BoardTicket> armed_;    // its seed handed to the next game
    std::optional<BoardTicket> playing_;  // the game in progress is the ticket's
    std::vector<Sent> sent_;
};

// The player's secret and name from the stored settings, made on first use.
// A `chosenName` (--name, valid as boardNameProblem says) replaces the name
// and is kept for the next runs; a kept name the board would refuse (the
// settings file edited by hand) is made anew.
struct BoardIdentity {
    std::string player, name;
};
BoardIdentity loadBoardIdentity(const std::string& chosenName = "");

// Splits http://HOST[:PORT][/] into host and port; false for anything else.
bool splitBoardUrl(const std::string& url, std::string& host, int& port);

}  // namespace tobrix
