// A game played in the desktop player under Xvfb with --board, end to end:
// the player takes a ticket, plays from its seed and sends the recording
// under the name given with --name; the board replays it and takes its true score. The stored recording, sent again
// with the score changed by one, a touch moved, a frame step changed, its
// ticket reused or another ticket's seed, is refused with the reason.
#include "BoardStore.h"
#include "BoardTestSupport.h"
#include "Files.h"
#include "RunProgram.h"

#include <httplib.h>
#include <picojson.h>

#include <gtest/gtest.h>

#include <regex>

namespace {

const char* const kSecret = "feedfacefeedfacefeedfacefeedface";

// The desktop's first short game: one treat dragged past the capture line, then the minute runs out.
const char* const kShortGame = "frames 10\n"
                               "wait 1\n"       // the board's ticket comes meanwhile
                               "tap 160 130\n"  // START on the title
                               "wait 0.5\n"
                               "tap 160 280\n"  // SHORT on the mode select
                               "wait 0.5\n"
                               "tap 160 90\n"  // START on the how-to screen
                               "wait 5\n"
                               "down 273 81\n"
                               "drag 273 81 273 30 1\n"
                               "frames 2\n"
                               "wait 62\n";

picojson::object jsonOf(const std::string& text)
{
    picojson::value value;
    if (!picojson::parse(value, text).empty() || !value.is<picojson::object>()) return {};
    return value.get<picojson::object>();
}

class DesktopGameTest : public ::testing::Test {
protected:
    // Tickets of a fresh board process start at seed 3 again, so the recording can be sent anew.
    std::unique_ptr<boardtest::BoardProcess> board()
    {
        auto process = std::make_unique<boardtest::BoardProcess>(std::vector<std::string>{
            "--db", "sqlite:" + (folder / "board.sqlite3").string(), "--port", "0", "--ticket-seeds-from", "3"});
        EXPECT_GT(process->port(), 0) << process->log();
        return process;
    }

    // Sends `replay` as a game of `score` on a new ticket (the nth of that board process); its status and error.
    std::pair<int, std::string> send(int port, const std::string& replay, int score, std::string ticket = "",
                                     int ticketsFirst = 0)
    {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60, 0);
        for (int skip = 0; skip < ticketsFirst; ++skip) client.Post("/api/v1/tickets", "", "application/json");
        if (ticket.empty()) {
            const auto issued = client.Post("/api/v1/tickets", "", "application/json");
            if (!issued) return {0, "no ticket"};
            ticket = jsonOf(issued->body)["ticket"].to_str();
        }
        picojson::object request;
        request["ticket"] = picojson::value(ticket);
        request["player"] = picojson::value(kSecret);
        request["name"] = picojson::value("Tester");
        request["mode"] = picojson::value("short");
        request["score"] = picojson::value(static_cast<double>(score));
        request["replay"] = picojson::value(replay);
        const auto reply = client.Post("/api/v1/games", picojson::value(request).serialize(), "application/json");
        if (!reply) return {0, "no answer"};
        lastTicket = ticket;
        return {reply->status, jsonOf(reply->body)["error"].to_str()};
    }

    testsupport::TempFolder folder{"tobrix-board-desktop"};
    std::string lastTicket;
};

TEST_F(DesktopGameTest, ARealGameIsAcceptedWithItsTrueScoreAndEveryTamperingIsRefused)
{
    if (!testsupport::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian's xvfb)";
    std::string recording;
    {
        auto served = board();
        folder.write("game.sim", kShortGame);
        const int status = testsupport::runProgram(
            "cd '" + folder.path() + "' && mkdir -p data && SDL_AUDIODRIVER=dummy timeout 300 " +
                testsupport::xvfbRun("800x1000") + " '" TOBRIX_EXE "' --board http://127.0.0.1:" +
                std::to_string(served->port()) + " --name 'ねこ泥棒 <b>' --script game.sim --data data --size 320x480",
            folder / "play.log");
        const std::string log = testsupport::readFile(folder / "play.log");
        ASSERT_EQ(status, 0) << log;
        EXPECT_NE(log.find("board: ticket taken; the next game plays seed 3"), std::string::npos) << log;
        EXPECT_NE(log.find("board: the game of 1 was accepted"), std::string::npos) << log;

        httplib::Client client("127.0.0.1", served->port());
        const auto shortBoard = client.Get("/api/v1/boards/short");
        ASSERT_TRUE(shortBoard);
        EXPECT_NE(shortBoard->body.find("\"score\":1"), std::string::npos) << shortBoard->body;
        // The name chosen with --name, as the board shows names: its markup escaped.
        EXPECT_NE(shortBoard->body.find("\"name\":\"ねこ泥棒 \\u003cb\\u003e\""), std::string::npos)
            << shortBoard->body;
        board::BoardStore store("sqlite:" + (folder / "board.sqlite3").string());
        store.forEachGame([&](const board::StoredGame& game) { recording = game.replay; });
        ASSERT_NE(recording.find("game short 3 0"), std::string::npos) << recording;
    }

    const std::string touchMoved = std::regex_replace(recording, std::regex("down 273 81"), "down 60 300");
    const std::string stepChanged = std::regex_replace(recording, std::regex("(game short 3 0\n)"), "$1step 0.005\n");
    ASSERT_NE(touchMoved, recording);
    ASSERT_NE(stepChanged, recording);
    const struct {
        const char* what;
        std::string replay;
        int score;
        int ticketsFirst;  // another ticket's seed: the process's second ticket plays seed 4
        const char* error;
    } tampered[] = {
        {"the score changed by one", recording, 2, 0, "score differs: the replay scores 1"},
        {"a touch moved", touchMoved, 1, 0, "score differs: the replay scores 0"},
        // A quarter of the step: the minute has not run out when the recording ends.
        {"a frame step changed", stepChanged, 1, 0, "game not over"},
        {"another ticket's seed", recording, 1, 1, "seed differs: the replay plays seed 3, the ticket's is 4"},
    };
    for (const auto& test : tampered) {
        auto served = board();
        const auto [status, error] = send(served->port(), test.replay, test.score, "", test.ticketsFirst);
        EXPECT_EQ(status, 422) << test.what << ": " << error;
        EXPECT_FALSE(error.empty()) << test.what;
        if (*test.error) {
            EXPECT_EQ(error.rfind(test.error, 0), 0u) << test.what << ": " << error;
        }
    }

    // The untouched recording on a fresh ticket of its seed: accepted again, and its ticket is spent.
    auto served = board();
    const auto [status, error] = send(served->port(), recording, 1);
    EXPECT_EQ(status, 201) << error;
    const auto [reusedStatus, reusedError] = send(served->port(), recording, 1, lastTicket);
    EXPECT_EQ(reusedStatus, 422);
    EXPECT_EQ(reusedError.rfind("ticket used", 0), 0u) << reusedError;

    // Every stored game replays again to its score.
    const int reverified = testsupport::runProgram(std::string("'") + TOBRIX_BOARD_EXE + "' --reverify --db sqlite:'" +
                                                       (folder / "board.sqlite3").string() + "'",
                                                   folder / "reverify.log");
    const std::string reverifyLog = testsupport::readFile(folder / "reverify.log");
    EXPECT_EQ(reverified, 0) << reverifyLog;
    EXPECT_NE(reverifyLog.find("reverify: 2 games, 0 failed"), std::string::npos) << reverifyLog;
}

}  // namespace
