// The player's board requests live in tobrix-board-http.so, looked for beside
// the program: a program without it beside it (this test's) says why once
// and keeps its games local, as with a board that cannot be reached.
#include "BoardClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

TEST(BoardModule, WithoutTheModuleTheClientSaysWhyAndSendsNothing)
{
    std::string error;
    EXPECT_EQ(tobrix::loadBoardHttp(error), nullptr);
    EXPECT_NE(error.find("tobrix-board-http.so"), std::string::npos) << error;

    std::vector<std::string> lines;
    bool armed = false;
    {
        tobrix::BoardClient client(
            "http://127.0.0.1:9", "0123456789abcdef0123456789abcdef", "Cat thief 0a1b",
            [&lines](const std::string& line) { lines.push_back(line); }, [&armed](std::uint32_t) { armed = true; });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("board: cannot load the board's requests (", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("games stay on this computer"), std::string::npos) << lines[0];

        client.requestTicket();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (lines.size() < 2 && std::chrono::steady_clock::now() < deadline) client.poll();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "board: http://127.0.0.1:9 cannot be reached; games stay on this computer");
        client.gameEnded("endless", 12, true, "a recording");
    }
    EXPECT_FALSE(armed);
    ASSERT_EQ(lines.size(), 3u) << "the game is not sent";
    EXPECT_EQ(lines[2], "board: this game was played without a ticket; it stays on this computer");
}

}  // namespace
