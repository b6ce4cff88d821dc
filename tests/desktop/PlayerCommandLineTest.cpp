// The desktop player's options and the scripts it plays.
#include "PlayerOptions.h"
#include "ScriptCommand.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using tobrix::PlayerOptions;
using tobrix::ScriptCommand;
using Kind = ScriptCommand::Kind;

TEST(PlayerOptions, DefaultsWithoutArguments)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(tobrix::parsePlayerOptions({}, options, error));
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 960);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_TRUE(options.resources.empty());
    EXPECT_TRUE(options.script.empty());
    EXPECT_FALSE(options.seeded);
}

TEST(PlayerOptions, EveryOptionIsRead)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(tobrix::parsePlayerOptions({"--resources", "/r", "--fullscreen", "--size", "480x720", "--script",
                                            "s.txt", "--data", "/d", "--seed", "4294967295"},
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
}

TEST(PlayerOptions, BadCommandLinesAreRefusedNamingTheProblem)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--size", "640"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "640x960px"}, "--size"},
        {{"--size", "-640x960"}, "--size"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "12ab"}, "--seed"},
        {{"--resources"}, "--resources needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--window"}, "unknown option \"--window\""},
    };
    for (const auto& c : cases) {
        PlayerOptions options;
        std::string error;
        EXPECT_FALSE(tobrix::parsePlayerOptions(c.first, options, error)) << c.second;
        EXPECT_NE(error.find(c.second), std::string::npos) << "error was: " << error;
    }
}

struct LineCase {
    const char* text;
    Kind kind;
    eng::Point from, to;
    double seconds;
    int frames;
    const char* file;
    bool quit = false;
};

class ScriptLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineTest, ReadsTheCommandAndItsArguments)
{
    const LineCase& c = GetParam();
    ScriptCommand command;
    std::string error;
    ASSERT_TRUE(tobrix::parseScriptLine(c.text, command, error)) << c.text << ": " << error;
    EXPECT_EQ(command.kind, c.kind) << c.text;
    EXPECT_EQ(command.from, c.from) << c.text;
    EXPECT_EQ(command.to, c.to) << c.text;
    EXPECT_DOUBLE_EQ(command.seconds, c.seconds) << c.text;
    EXPECT_EQ(command.frames, c.frames) << c.text;
    EXPECT_EQ(command.file, c.file) << c.text;
    EXPECT_EQ(command.quit, c.quit) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLineTest,
    ::testing::Values(
        LineCase{"", Kind::Nothing, {}, {}, 0, 0, ""}, LineCase{"   # only a comment", Kind::Nothing, {}, {}, 0, 0, ""},
        LineCase{"wait 1.5", Kind::Wait, {}, {}, 1.5, 0, ""}, LineCase{"frames 12", Kind::Frames, {}, {}, 0, 12, ""},
        LineCase{"down 160 240", Kind::Down, {160, 240}, {}, 0, 0, ""},
        LineCase{"move 10.5 -3", Kind::Move, {10.5f, -3}, {}, 0, 0, ""},
        LineCase{"up 1e2 2", Kind::Up, {100, 2}, {}, 0, 0, ""},
        LineCase{"tap 160 100  # start", Kind::Tap, {160, 100}, {}, 0, 0, ""},
        LineCase{"\tdrag 100 300 120 20 0.75", Kind::Drag, {100, 300}, {120, 20}, 0.75, 0, ""},
        LineCase{"cancel", Kind::Cancel, {}, {}, 0, 0, ""}, LineCase{"back", Kind::Back, {}, {}, 0, 0, ""},
        LineCase{"background", Kind::Background, {}, {}, 0, 0, ""},
        LineCase{"foreground", Kind::Foreground, {}, {}, 0, 0, ""},
        LineCase{"shot out/title.png", Kind::Shot, {}, {}, 0, 0, "out/title.png"},
        LineCase{"quit", Kind::Quit, {}, {}, 0, 0, ""},
        LineCase{"click 160 138", Kind::Click, {160, 138}, {}, 0, 0, ""},
        LineCase{"answer quit", Kind::Answer, {}, {}, 0, 0, "", true},
        LineCase{"answer stay", Kind::Answer, {}, {}, 0, 0, "", false}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
        std::string word;
        for (char ch : std::string(info.param.text)) {
            if (std::isalpha(static_cast<unsigned char>(ch)))
                word += ch;
            else if (!word.empty())
                break;
        }
        return std::to_string(info.index) + "_" + (word.empty() ? "blank" : word);
    });

TEST(ScriptLine, BadLinesAreRefusedWithAReason)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"jump 1 2", "unknown command \"jump\""},
        {"tap 160", "takes 2 arguments, got 1"},
        {"tap 160 240 1", "takes 2 arguments, got 3"},
        {"wait", "takes 1 argument, got 0"},
        {"wait soon", "\"soon\" is not a number"},
        {"wait -1", "negative"},
        {"frames 2.5", "whole number"},
        {"frames -3", "whole number"},
        {"drag 1 2 3 4 -1", "negative"},
        {"move nan 3", "not a number"},
        {"shot", "takes 1 argument, got 0"},
        {"quit now", "takes 0 arguments, got 1"},
        {"click 160", "takes 2 arguments, got 1"},
        {"answer", "takes 1 argument, got 0"},
        {"answer yes", "\"answer\" takes quit or stay, not \"yes\""},
    };
    for (const auto& c : cases) {
        ScriptCommand command;
        std::string error;
        EXPECT_FALSE(tobrix::parseScriptLine(c.first, command, error)) << c.first;
        EXPECT_NE(error.find(c.second), std::string::npos) << c.first << " gave: " << error;
    }
}

TEST(Script, KeepsCommandsWithTheirLinesAndReportsEveryBadLine)
{
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;
    EXPECT_TRUE(tobrix::parseScript("# title\r\ntap 160 100\r\n\r\nwait 0.5\nshot a.png", commands, errors));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, Kind::Tap);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].file, "a.png") << "a CRLF or a last line without newline keeps no stray characters";

    EXPECT_FALSE(tobrix::parseScript("tap 1 2\nhop\nwait x\nquit\n", commands, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("line 2: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("line 3: ", 0), 0u) << errors[1];
}

}  // namespace
