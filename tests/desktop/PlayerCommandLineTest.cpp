// The desktop player's options.
#include "PlayerOptions.h"

#include <gtest/gtest.h>

namespace {

using tobrix::PlayerOptions;

// Checks parsePlayerOptions, which fills a PlayerOptions from a list of arguments and returns
// false with an error text when it refuses them. One test pins the values left by an empty list,
// one passes many options together and one goes through bad command lines. Each parse gets fresh
// options and a fresh error string, so no case can lean on an earlier one.
TEST(PlayerOptions, DefaultsWithoutArguments)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(tobrix::parsePlayerOptions({}, options, error));
    // No size: the platform fits the window to the screen.
    EXPECT_EQ(options.width, 0);
    EXPECT_EQ(options.height, 0);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_EQ(options.notices, tobrix::Notices::Player);
    EXPECT_EQ(options.opener, "xdg-open");
    EXPECT_TRUE(options.resources.empty());
    EXPECT_TRUE(options.script.empty());
    // Whether a seed was given is a flag of its own, so no seed value has to stand for "none".
    EXPECT_FALSE(options.seeded);
}

TEST(PlayerOptions, EveryOptionIsRead)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(
        tobrix::parsePlayerOptions({"--resources", "/r", "--fullscreen", "--size", "480x720", "--script", "s.txt",
                                    "--data", "/d", "--seed", "4294967295", "--notices", "all", "--opener",
                                    "/bin/my opener", "--board", "http://127.0.0.1:8080", "--name", "ねこ泥棒 Ann"},
                                   options, error))
        << error;
    EXPECT_EQ(options.resources, "/r");
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.width, 480);
    EXPECT_EQ(options.height, 720);
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.dataDir, "/d");
    EXPECT_TRUE(options.seeded);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.notices, tobrix::Notices::All);
    EXPECT_EQ(options.opener, "/bin/my opener");
    EXPECT_EQ(options.board, "http://127.0.0.1:8080");
    EXPECT_EQ(options.name, "ねこ泥棒 Ann");
}

// The options both programs share are refused by the shared reader, whose
// reasons tests/apps/CommandLineTest checks for both; here the player's own,
// and one shared option to show the player reads through it.
TEST(PlayerOptions, BadCommandLinesAreRefusedNamingTheProblem)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--size", "640"}, "--size: \"640\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136"},
        {{"--notices", "some"}, "--notices: \"some\" is not player or all"},
        {{"--notices"}, "--notices needs a value"},
        {{"--opener", ""}, "--opener: \"\" is not a program"},
        {{"--opener"}, "--opener needs a value"},
        // Names as the board takes them (boardNameProblem, one rule for both).
        {{"--name", ""}, "--name: \"\" is not a name for the board: the name is empty"},
        {{"--name", "   "}, "the name is empty"},
        {{"--name", "seventeen chars!!"}, "the name is longer than 16 characters"},
        {{"--name", "tab\there"}, "the name holds a control character"},
        {{"--name", "\xc3("}, "the name is not valid UTF-8"},
        {{"--name"}, "--name needs a value"},
        {{"--window"}, "unknown option --window"},
        {{"--platform", "iphone"}, "unknown option --platform"},
    };
    for (const auto& c : cases) {
        PlayerOptions options;
        std::string error;
        EXPECT_FALSE(tobrix::parsePlayerOptions(c.first, options, error)) << c.second;
        EXPECT_NE(error.find(c.second), std::string::npos) << "error was: " << error;
    }
}

}  // namespace
