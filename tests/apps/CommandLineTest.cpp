// The options tobrix-sim and the desktop player share, read by one parser.
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

using tobrix::Program;
using tobrix::SharedOptions;

// An expectation inside a loop over this array must hold for both programs; where the two differ,
// a test names its Program directly, as the usage table and the plain-argument test do.
const Program kPrograms[] = {Program::Sim, Program::Player};

const char* nameOf(Program program) { return program == Program::Sim ? "tobrix-sim" : "tobrix"; }

// Reads the shared options alone; `own` takes what `ownOption` names (a switch).
bool read(Program program, const std::vector<std::string>& arguments, SharedOptions& options, std::string& error,
          const char* ownOption = "--own")
{
    // Some tests pass one options object to several calls. Without this reset, the script
    // "game.sim" from one call would still be set when "-" is parsed in the next.
    options = SharedOptions{};
    // The answer travels through `taken`; the return value is true whether or not the argument
    // matches. An argument that is not taken here is left to the shared options, and if it is none
    // of those the read fails as an unknown option.
    auto own = [ownOption](tobrix::OptionReader& reader, bool& taken) {
        taken = reader.is(ownOption);
        return true;
    };
    return tobrix::readCommandLine(program, arguments, options, own, error);
}

// Each word is followed by a space, the last one too, so a failure message can append its next
// part directly: {"--size", "640"} gives "--size 640 ".
std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) text += word + " ";
    return text;
}

TEST(CommandLine, BothProgramsReadTheSharedOptionsAlike)
{
    for (Program program : kPrograms) {
        SharedOptions options;
        std::string error;
        ASSERT_TRUE(read(
            program,
            {"--resources", "/r", "--size", "480x720", "--script", "s.txt", "--data", "/d", "--seed", "4294967295"},
            options, error))
            << error;
        EXPECT_EQ(options.resources, "/r") << nameOf(program);
        EXPECT_EQ(options.width, 480);
        EXPECT_EQ(options.height, 720);
        EXPECT_EQ(options.script, "s.txt");
        EXPECT_EQ(options.dataDir, "/d");
        EXPECT_TRUE(options.seeded);
        // This is 2^32 - 1, the top of the accepted range, so the value must never pass through a
        // signed 32-bit integer. One more, 4294967296, is among the refused cases further down.
        EXPECT_EQ(options.seed, 4294967295u);
        EXPECT_FALSE(options.help);
        EXPECT_FALSE(options.version);
    }
}

TEST(CommandLine, BothProgramsTellTheirVersion)
{
    for (Program program : kPrograms) {
        SharedOptions options;
        std::string error;
        // Asking for the version is a successful read that only sets a flag, even after another
        // option.
        ASSERT_TRUE(read(program, {"--seed", "3", "--version"}, options, error)) << error;
        EXPECT_TRUE(options.version) << nameOf(program);
        EXPECT_FALSE(options.help);
        EXPECT_NE(tobrix::usage(program).find("--version"), std::string::npos) << nameOf(program);
    }
}

TEST(CommandLine, NothingGivenLeavesTheProgramsTheirOwnDefaults)
{
    for (Program program : kPrograms) {
        SharedOptions options;
        std::string error;
        ASSERT_TRUE(read(program, {}, options, error)) << error;
        // Zero can stand for "no size given" because a size with a zero side, such as 0x960, is
        // refused. A seed has no such spare value, since 0 is a legal one, so `seeded` tells
        // whether it was given.
        EXPECT_EQ(options.width, 0) << nameOf(program);
        EXPECT_FALSE(options.seeded);
        EXPECT_TRUE(options.script.empty());
    }
}

TEST(CommandLine, OldNamesStillWork)
{
    // Each pair is parsed into two separate objects that must agree on size and help. The first
    // pair exercises width and height, the second the help flag.
    const struct {
        std::vector<std::string> old, current;
    } cases[] = {
        {{"--frame", "640x1136"}, {"--size", "640x1136"}},
        {{"-h"}, {"--help"}},
    };
    for (Program program : kPrograms) {
        for (const auto& c : cases) {
            SharedOptions byOld, byCurrent;
            std::string error;
            ASSERT_TRUE(read(program, c.old, byOld, error)) << joined(c.old) << error;
            ASSERT_TRUE(read(program, c.current, byCurrent, error)) << joined(c.current) << error;
            EXPECT_EQ(byOld.width, byCurrent.width) << joined(c.old);
            EXPECT_EQ(byOld.height, byCurrent.height) << joined(c.old);
            EXPECT_EQ(byOld.help, byCurrent.help) << joined(c.old);
        }
    }
}

TEST(CommandLine, BadCommandLinesGetTheSameReasonInBothPrograms)
{
    // The messages are compared whole, so rewording one in the parser means changing it here. A
    // message names the option as it was typed: --frame is reported as --frame, not as --size.
    // "640x960px" and "12ab" show that a valid beginning is not enough, and 640x16385 is one pixel
    // over the limit.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--size", "640"}, "--size: \"640\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136"},
        {{"--frame", "640"}, "--frame: \"640\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136"},
        {{"--size", "0x960"}, "--size: \"0x960\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136"},
        {{"--size", "640x960px"}, "--size: \"640x960px\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136"},
        {{"--size", "-640x960"}, "--size: \"-640x960\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136"},
        {{"--size", "640x16385"}, "--size: \"640x16385\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136"},
        {{"--size", "x960"}, "--size: \"x960\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed: \"4294967296\" is not a whole number from 0 to 4294967295"},
        {{"--seed", "12ab"}, "--seed: \"12ab\" is not a whole number from 0 to 4294967295"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--resources"}, "option --resources needs a value"},
        {{"--script"}, "option --script needs a value"},
        {{"--frame"}, "option --frame needs a value"},
        {{"--window"}, "unknown option --window"},
        {{"--script", "a", "--script", "b"}, "only one script may be given (\"a\" and \"b\")"},
    };
    for (Program program : kPrograms) {
        for (const auto& c : cases) {
            SharedOptions options;
            std::string error;
            EXPECT_FALSE(read(program, c.first, options, error)) << joined(c.first);
            EXPECT_EQ(error, c.second) << joined(c.first) << "in " << nameOf(program);
        }
    }
}

TEST(CommandLine, TheLargestWindowIsSixteenThousandPixelsASide)
{
    for (Program program : kPrograms) {
        SharedOptions options;
        std::string error;
        // Both ends of the range in one size: 16384 is the largest side accepted and 1 the
        // smallest, since 16385 and 0 are refused above.
        ASSERT_TRUE(read(program, {"--size", "16384x1"}, options, error)) << error;
        EXPECT_EQ(options.width, 16384);
        EXPECT_EQ(options.height, 1);
    }
}

TEST(CommandLine, OnlyTobrixSimTakesThePlainScriptArgument)
{
    SharedOptions options;
    std::string error;
    ASSERT_TRUE(read(Program::Sim, {"game.sim"}, options, error)) << error;
    EXPECT_EQ(options.script, "game.sim");
    ASSERT_TRUE(read(Program::Sim, {"-"}, options, error)) << error;
    EXPECT_EQ(options.script, "-") << "'-' is standard input, not an option";
    EXPECT_FALSE(read(Program::Sim, {"a.sim", "b.sim"}, options, error));
    EXPECT_EQ(error, "only one script may be given (\"a.sim\" and \"b.sim\")");
    // The plain argument and --script fill the same field, so giving one of each counts as two
    // scripts.
    EXPECT_FALSE(read(Program::Sim, {"a.sim", "--script", "b.sim"}, options, error));

    EXPECT_FALSE(read(Program::Player, {"game.sim"}, options, error));
    EXPECT_EQ(error, "unknown option game.sim");
}

TEST(CommandLine, AProgramsOwnOptionsComeFirst)
{
    SharedOptions options;
    std::string error;
    // The callback claims --own, and reading then goes on to the shared --seed behind it.
    ASSERT_TRUE(read(Program::Player, {"--own", "--seed", "3"}, options, error, "--own")) << error;
    EXPECT_EQ(options.seed, 3u);
    // Now the callback knows only --other, so nobody claims --own and the same argument becomes an
    // error.
    EXPECT_FALSE(read(Program::Player, {"--own"}, options, error, "--other"));
    EXPECT_EQ(error, "unknown option --own");
}

TEST(CommandLineUsage, EachProgramListsTheOptionsItTakesWithTheirOldNames)
{
    // `has` lists pieces the usage text must contain, and `lacks` pieces that may not occur in it
    // at all, not even within another option's description. The defaults are spelled out because
    // they differ: seed 1 for the simulator, a random seed for the player.
    const struct {
        Program program;
        std::vector<std::string> has, lacks;
    } cases[] = {
        {Program::Sim,
         {"usage: tobrix-sim [options] [SCRIPT]", "--seed N", "(default: 1)", "--size WxH", "(also --frame)",
          "--platform android|iphone|ipad|linux", "--dt SECONDS", "--script FILE", "--record FILE", "(also -h)"},
         {"--fullscreen", "--notices", "--opener"}},
        {Program::Player,
         {"usage: tobrix [options]", "--seed N", "(default: a random seed)", "--size WxH",
          "(default: the largest whole or half scale of 320x480 that fits the screen)", "(also --frame)",
          "--fullscreen", "--script FILE", "--notices player|all", "(default: player)", "--opener PROGRAM",
          "(default: xdg-open)", "--record FILE"},
         {"--platform", "--dt"}},
    };
    for (const auto& c : cases) {
        const std::string text = tobrix::usage(c.program);
        // The search ignores order and layout, so lines may be moved or realigned freely, but a
        // listed piece must not be broken across two lines.
        for (const std::string& part : c.has) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string& part : c.lacks) EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

}  // namespace
