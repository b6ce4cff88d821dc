// The script language of tobrix-sim and the desktop player.
#include "Script.h"
#include "PackedMoves.h"

#include "engine/FramePlan.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using tobrix::Program;
using tobrix::ScriptCommand;
using Kind = ScriptCommand::Kind;

// The tests loop over this pair, so an expectation for a shared command is checked against both
// dialects without being written twice.
const Program kPrograms[] = {Program::Sim, Program::Player};

// Used in failure messages only; a value other than Sim is named as the player.
const char* nameOf(Program program) { return program == Program::Sim ? "tobrix-sim" : "tobrix"; }

// One row of the table below: a script line and the values parsing must leave in the command.
// Fields that the command does not use are listed as zero or empty, so a row also fails when the
// parser fills in something it should not touch.
struct LineCase {
    const char* text;
    Kind kind;
    eng::Point from, to;
    double seconds;
    int frames;
    const char* file;
    // Defaulted so that only the answer rows have to mention it.
    bool quit = false;
};

// Whether `program` knows the line's command (a blank line: every program).
bool knows(Program program, const std::string& text)
{
    std::string name;
    // Extraction skips leading blanks and stops at the next one, so "\tdrag 100 300" gives "drag".
    // An empty line leaves the name empty and a comment line gives "#"; neither is in the command
    // table, so both reach the final return.
    std::istringstream(text) >> name;
    // The flags come from the parser's own command table. A misspelt command matches no entry and
    // counts as known, so its row fails at the parse instead of being skipped silently.
    for (const auto& info : tobrix::scriptCommands())
        if (name == info.name) return program == Program::Sim ? info.inSim : info.inPlayer;
    return true;
}

// Empty on purpose: it only ties the suite to LineCase as its parameter type.
class ScriptLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineTest, ReadsTheCommandAndItsArgumentsTheSameInEveryProgramThatKnowsIt)
{
    const LineCase& c = GetParam();
    int programsRead = 0;
    for (Program program : kPrograms) {
        if (!knows(program, c.text)) continue;
        ++programsRead;
        // Declared inside the loop, so the values read for one program cannot stand in for fields
        // the other one leaves unset.
        ScriptCommand command;
        std::string error;
        // An assertion rather than an expectation, because the fields compared below mean nothing
        // after a failed parse.
        ASSERT_TRUE(tobrix::parseScriptLine(c.text, program, command, error)) << c.text << ": " << error;
        EXPECT_EQ(command.kind, c.kind) << c.text << " in " << nameOf(program);
        EXPECT_EQ(command.from, c.from) << c.text;
        EXPECT_EQ(command.to, c.to) << c.text;
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds) << c.text;
        EXPECT_EQ(command.frames, c.frames) << c.text;
        EXPECT_EQ(command.file, c.file) << c.text;
        EXPECT_EQ(command.quit, c.quit) << c.text;
    }
    // Without this count, a command flagged for neither program would skip both passes and the row
    // would succeed having checked nothing.
    EXPECT_GT(programsRead, 0) << c.text << " is in no program's dialect";
}

// Besides one plain line for most commands, the rows cover blank and comment-only lines, a comment
// after the arguments, a leading tab, an exponent (1e2 is 100), a negative coordinate and the
// largest frame count accepted. The coordinates are exactly representable as floats, so they can
// be compared with plain equality.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLineTest,
    ::testing::Values(
        LineCase{"", Kind::Nothing, {}, {}, 0, 0, ""}, LineCase{"   # only a comment", Kind::Nothing, {}, {}, 0, 0, ""},
        LineCase{"wait 1.5", Kind::Wait, {}, {}, 1.5, 0, ""}, LineCase{"frames 12", Kind::Frames, {}, {}, 0, 12, ""},
        LineCase{"frames 10000000", Kind::Frames, {}, {}, 0, 10000000, ""},
        LineCase{"down 160 240", Kind::Down, {160, 240}, {}, 0, 0, ""},
        LineCase{"move 10.5 -3", Kind::Move, {10.5f, -3}, {}, 0, 0, ""},
        LineCase{"up 1e2 2", Kind::Up, {100, 2}, {}, 0, 0, ""},
        LineCase{"tap 160 100  # start", Kind::Tap, {160, 100}, {}, 0, 0, ""},
        LineCase{"\tdrag 100 300 120 20 0.75", Kind::Drag, {100, 300}, {120, 20}, 0.75, 0, ""},
        LineCase{"cancel", Kind::Cancel, {}, {}, 0, 0, ""}, LineCase{"back", Kind::Back, {}, {}, 0, 0, ""},
        LineCase{"background", Kind::Background, {}, {}, 0, 0, ""},
        LineCase{"foreground", Kind::Foreground, {}, {}, 0, 0, ""},
        LineCase{"shot out/title.png", Kind::Shot, {}, {}, 0, 0, "out/title.png"},
        LineCase{"quit", Kind::Quit, {}, {}, 0, 0, ""}, LineCase{"state", Kind::State, {}, {}, 0, 0, ""},
        LineCase{"hash", Kind::Hash, {}, {}, 0, 0, ""},
        LineCase{"click 160 138", Kind::Click, {160, 138}, {}, 0, 0, ""},
        LineCase{"answer quit", Kind::Answer, {}, {}, 0, 0, "", true},
        LineCase{"answer stay", Kind::Answer, {}, {}, 0, 0, "", false}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
        // Builds the test name from the first run of letters in the line, since GoogleTest allows
        // only letters, digits and underscores there. "frames 12" at index 3 becomes "3_frames",
        // and "   # only a comment" at index 1 becomes "1_only".
        std::string word;
        for (char ch : std::string(info.param.text)) {
            // The cast matters because isalpha is undefined for negative values, which a plain
            // char may hold.
            if (std::isalpha(static_cast<unsigned char>(ch)))
                word += ch;
            else if (!word.empty())
                break;
        }
        // The index keeps names unique where a command has several rows, as frames and answer do.
        return std::to_string(info.index) + "_" + (word.empty() ? "blank" : word);
    });

TEST(ScriptDialects, EachProgramRefusesTheOtherOnesCommandsAsUnknown)
{
    // The flags say which program must accept the line. The arguments are well formed for the
    // programs that know the command, so a refusal comes down to the name alone; "jump" is in
    // neither dialect.
    const struct {
        const char* line;
        bool sim, player;
    } cases[] = {
        {"state", true, false},      {"click 160 138", false, true}, {"answer quit", false, true},
        {"tap 160 138", true, true}, {"jump 1 2", false, false},     {"options --seed 3", true, false},
    };
    for (const auto& c : cases) {
        for (Program program : kPrograms) {
            ScriptCommand command;
            std::string error;
            const bool known = program == Program::Sim ? c.sim : c.player;
            EXPECT_EQ(tobrix::parseScriptLine(c.line, program, command, error), known) << c.line << nameOf(program);
            // For a line without a blank, find returns npos and substr then takes the whole line,
            // so "state" stays "state".
            const std::string name = std::string(c.line).substr(0, std::string(c.line).find(' '));
            if (!known) {
                EXPECT_EQ(error, "unknown command \"" + name + "\"") << c.line << " in " << nameOf(program);
            }
        }
    }
}

TEST(ScriptLine, BadLinesAreRefusedWithTheSameReasonInBothPrograms)
{
    // The messages also pin down the order of the checks: the number of arguments first, then
    // whether each is a number, then its range. So "wait" gets the usage text, "wait soon" the
    // number message and "wait -1" the range message. "nan" must be refused although strtod would
    // read it, and 10000001 is one past the largest count allowed.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"jump 1 2", "unknown command \"jump\""},
        {"tap 160", "tap takes X Y"},
        {"tap 160 240 1", "tap takes X Y"},
        {"wait", "wait takes SECONDS"},
        {"wait soon", "wait: \"soon\" is not a number (wait takes SECONDS)"},
        {"wait -1", "wait: seconds must not be negative"},
        {"frames 2.5", "frames: N must be a whole number from 0 to 10000000"},
        {"frames -3", "frames: N must be a whole number from 0 to 10000000"},
        {"frames 10000001", "frames: N must be a whole number from 0 to 10000000"},
        {"drag 1 2 3 4 -1", "drag: seconds must not be negative"},
        {"drag 1 2 3 4 x", "drag: \"x\" is not a number (drag takes X1 Y1 X2 Y2 SECONDS)"},
        {"move nan 3", "move: \"nan\" is not a number (move takes X Y)"},
        {"shot", "shot takes FILE"},
        {"quit now", "quit takes no arguments"},
    };
    for (const auto& c : cases) {
        for (Program program : kPrograms) {
            ScriptCommand command;
            std::string error;
            EXPECT_FALSE(tobrix::parseScriptLine(c.first, program, command, error)) << c.first;
            EXPECT_EQ(error, c.second) << c.first << " in " << nameOf(program);
        }
    }
}

// Seconds are kept as doubles: each must be the very double strtod reads
// from the word (a replay's every point and step depends on its bits), for
// the plain decimals recordings write and for every other form alike.
TEST(ScriptLine, NumbersAreReadToTheBitAsStrtodReadsThem)
{
    // Chosen for the places where a decimal reader can go wrong: signed zero, missing digits on
    // either side of the point, hexadecimal, and values at both ends of the double range.
    // 9007199254740992 is 2^53; the next integer up has no double of its own and must round just
    // as strtod rounds it.
    std::vector<std::string> words = {"0",
                                      "-0",
                                      "+2",
                                      "1.",
                                      ".5",
                                      "007.250",
                                      "0.1",
                                      "0.3",
                                      "123456789012345",
                                      "9007199254740991",
                                      "9007199254740992",
                                      "9007199254740993",
                                      "12345678901234567890",
                                      "0.0000000000000000000001",
                                      "0.00000000000000000000001",
                                      "1234567.891011121314",
                                      "1e2",
                                      "2.5E-3",
                                      "0x1p-2",
                                      "1e308",
                                      "4.9e-324",
                                      "999999999999999.9",
                                      "0.30000000000000004",
                                      "256.074371",
                                      "75.6356125",
                                      "-12.375"};
    // Decimals as a recording writes them (nine significant digits), from a seeded generator.
    std::uint64_t state = 12345;
    for (int i = 0; i < 2000; ++i) {
        // Unsigned arithmetic wraps modulo 2^64 by definition, so the fixed seed yields the same
        // words on every run and platform.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        char text[32];
        // The shift keeps the top 53 bits, as many as a double's significand holds; scaling by
        // 2^-53 gives a value from 0 up to but not including 1, and so a decimal between 0 and
        // 1000.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(state >> 11) * 0x1p-53 * 1000.0);
        words.push_back(text);
    }
    for (const std::string& word : words) {
        const double expected = std::strtod(word.c_str(), nullptr);
        // signbit also catches "-0", which a comparison with zero would miss. Such words must
        // avoid wait, which refuses negative seconds.
        const bool negative = std::signbit(expected);
        // wait keeps a double; a negative number goes in as a point (floats).
        const std::string line = negative ? "down " + word + " 0" : "wait " + word;
        ScriptCommand command;
        std::string error;
        // Even "wait 1e308" has to parse: the upper limit on a duration belongs to
        // checkScriptDuration, not to this step.
        ASSERT_TRUE(tobrix::parseScriptLine(line, Program::Sim, command, error)) << line << ": " << error;
        if (negative) {
            // Coordinates are floats, so the expected value is the strtod result rounded once more
            // to float.
            const float x = static_cast<float>(expected);
            // Bytes are compared because == treats -0 and 0 as equal and would hide a lost sign.
            EXPECT_EQ(std::memcmp(&command.from.x, &x, sizeof x), 0) << line;
        } else {
            EXPECT_EQ(std::memcmp(&command.seconds, &expected, sizeof expected), 0)
                << line << ": " << command.seconds << " against " << expected;
        }
    }
}

TEST(ScriptLine, ARecordedGamesCommandsReadTheirArgumentsAndRefuseBadOnes)
{
    ScriptCommand command;
    std::string error;
    // The largest 32-bit seed and the largest 64-bit skip, to show that neither passes through a
    // narrower or signed type.
    ASSERT_TRUE(tobrix::parseScriptLine("game short 4294967295 18446744073709551615", Program::Sim, command, error))
        << error;
    EXPECT_EQ(command.kind, Kind::Game);
    EXPECT_EQ(command.text, "short");
    EXPECT_EQ(command.seed, 4294967295u);
    EXPECT_EQ(command.skip, 18446744073709551615u);
    ASSERT_TRUE(tobrix::parseScriptLine("records {\"\":{\"isSound\":true}}", Program::Sim, command, error)) << error;
    EXPECT_EQ(command.text, "{\"\":{\"isSound\":true}}");
    ASSERT_TRUE(tobrix::parseScriptLine("step 0.0208333339", Program::Sim, command, error)) << error;
    // Nine significant digits are enough to bring a float back exactly, so the comparison is made
    // after narrowing; the double itself need not equal the float.
    EXPECT_EQ(static_cast<float>(command.seconds), 0.0208333339f);
    // Packed by the same library the parser unpacks with, so this checks the round trip; the fixed
    // text is pinned in the PackedMoves test. The second move lasts 0 frames and must still be
    // kept.
    ASSERT_TRUE(tobrix::parseScriptLine("moves " + tobrix::packMoves({{1, 3, -7}, {0, -200, 9}, {5, 0, 0}}),
                                        Program::Sim, command, error))
        << error;
    ASSERT_EQ(command.moves.size(), 3u);
    EXPECT_EQ(command.moves[1].frames, 0);
    EXPECT_EQ(command.moves[1].dx, -200);
    EXPECT_EQ(command.moves[2].frames, 5);

    // A seed of 4294967296 is one past 32 bits and must be refused, not wrapped to 0. "step 0" is
    // an error although "wait 0" is allowed, and the blank inside {"a": 1} splits the document
    // into two arguments.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"game hard 1 0", "game: \"hard\" is not endless or short"},
        {"game endless 4294967296 0", "game: SEED must be a whole number from 0 to 4294967295 and N one from 0 up"},
        {"game endless 1 -1", "game: SEED must be a whole number from 0 to 4294967295 and N one from 0 up"},
        {"game endless 1", "game takes endless|short SEED N"},
        {"step 0", "step: seconds must be more than 0"},
        {"records", "records takes one DOCUMENT, without blanks"},
        {"records {\"a\": 1}", "records takes one DOCUMENT, without blanks"},
        {"moves A-B", "moves: the data holds a character that is not base64"},
        {"moves gA", "moves: the data is cut off in the middle of a move"},
        {"moves //8", "moves: the data holds a move of no known form"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(tobrix::parseScriptLine(c.first, Program::Sim, command, error)) << c.first;
        EXPECT_EQ(error, c.second) << c.first;
        EXPECT_FALSE(tobrix::parseScriptLine(c.first, Program::Player, command, error)) << "not the player's";
    }
}

TEST(PackedMoves, TheTextOfStoredRecordingsStaysTheSameAndIsAppendedToALine)
{
    // Boards keep recordings for good: these moves (counted frames, a large
    // step; one-byte and long forms in the byte form) must pack to the same
    // text in every build, in the bit form recordings are written in and in
    // the byte form older ones hold, and read back from it.
    const std::vector<tobrix::PackedMove> moves = {{1, 3, -7}, {0, -200, 9},    {5, 0, 0}, {1, 1, 1},
                                                   {1, -1, 0}, {3, 100000, -5}, {1, 0, 7}};
    // The bit form starts with a dot, a character outside the base64 alphabet, and the byte form
    // does not. That lets unpackMoves take either text without being told which form it holds.
    EXPECT_EQ(tobrix::packMoves(moves), ".EUQhuf/5/qYAMJAgn///4AAMNQcoDo");
    EXPECT_EQ(tobrix::packMovesAsBytes(moves), "bYGPAwASgQAFACIQgcCaDAMJDg");
    for (const char* text : {".EUQhuf/5/qYAMJAgn///4AAMNQcoDo", "bYGPAwASgQAFACIQgcCaDAMJDg"}) {
        std::vector<tobrix::PackedMove> read;
        std::string error;
        EXPECT_TRUE(tobrix::unpackMoves(text, read, error)) << text << ": " << error;
        EXPECT_EQ(read, moves) << text;
    }
    // Starts with text already in the string, because appending must leave what is there
    // untouched.
    std::string line = "moves ";
    tobrix::appendPackedMoves(line, moves);
    EXPECT_EQ(line, "moves .EUQhuf/5/qYAMJAgn///4AAMNQcoDo");
    // An empty list still produces text in the bit form, while the byte form gives an empty
    // string.
    EXPECT_EQ(tobrix::packMoves({}), ".gA");
    EXPECT_EQ(tobrix::packMovesAsBytes({}), "");
}

TEST(ScriptLine, ThePlayersOwnCommandsCheckTheirArguments)
{
    // Parsed for the player alone, since the simulator would stop at the unknown name before
    // looking at the arguments.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"click 160", "click takes X Y"},
        {"answer", "answer takes quit|stay"},
        {"answer yes", "answer: \"yes\" is not quit or stay"},
    };
    for (const auto& c : cases) {
        ScriptCommand command;
        std::string error;
        EXPECT_FALSE(tobrix::parseScriptLine(c.first, Program::Player, command, error)) << c.first;
        EXPECT_EQ(error, c.second) << c.first;
    }
}

TEST(Script, KeepsCommandsWithTheirLinesAndReportsEveryBadLine)
{
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;
    EXPECT_TRUE(
        tobrix::parseScript("# title\r\ntap 160 100\r\n\r\nwait 0.5\nshot a.png", Program::Player, commands, errors));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, Kind::Tap);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].file, "a.png") << "a CRLF or a last line without newline keeps no stray characters";

    // Parsing goes on after a bad line, so both "hop" and "wait x" are reported in one pass, each
    // as parseScriptLine's message behind its line number.
    EXPECT_FALSE(tobrix::parseScript("tap 1 2\nhop\nwait x\nquit\n", Program::Player, commands, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "line 2: unknown command \"hop\"");
    EXPECT_EQ(errors[1], "line 3: wait: \"x\" is not a number (wait takes SECONDS)");
}

TEST(ScriptDuration, WaitsAndDragsOfMoreThanTenMillionFramesOfTheStepAreRefused)
{
    // At 1/60 s a step, ten million frames last about 166666.67 s: 166666 s is 9999960 frames and
    // runs, 166667 s is 10000020 and is refused. The same 200000 s drag is 12000000 frames at 1/60
    // but only 4000000 at 0.05. A tap has no duration, so even a tiny step does not matter.
    const struct {
        const char* line;
        double step;
        const char* error;  // "" : runs
    } cases[] = {
        {"wait 1e12", 1.0 / 60, "wait: 1e+12 seconds are more than 10000000 frames of the step"},
        {"drag 1 2 3 4 200000", 1.0 / 60, "drag: 200000 seconds are more than 10000000 frames of the step"},
        {"drag 1 2 3 4 200000", 0.05, ""},
        {"wait 166666", 1.0 / 60, ""},
        {"wait 166667", 1.0 / 60, "wait: 166667 seconds are more than 10000000 frames of the step"},
        {"frames 10000000", 1.0 / 60, ""},
        {"tap 1 2", 1e-12, ""},
    };
    for (const auto& c : cases) {
        ScriptCommand command;
        std::string error;
        // All the lines parse, the overlong ones too, because the limit depends on the step and
        // parsing is not given one.
        ASSERT_TRUE(tobrix::parseScriptLine(c.line, Program::Sim, command, error)) << c.line;
        // An empty expected message means the check must succeed, so the first character decides
        // which result is wanted.
        EXPECT_EQ(tobrix::checkScriptDuration(command, c.step, error), *c.error == '\0') << c.line;
        if (*c.error) {
            EXPECT_EQ(error, c.error) << c.line;
        }
    }
}

TEST(ScriptDuration, FramesCoverTheTimeForgivingAThousandthOfAFrame)
{
    // Part frames round up, so 0.501 s at 1/60 is 30.06 frames and gives 31, and 1 s at 0.3 gives
    // 4. An excess under a thousandth of a frame is dropped: 0.2 s plus a microsecond at 0.05 is
    // 4.00002 frames and stays 4, which keeps rounding noise from costing an extra frame. Negative
    // time gives 0.
    const struct {
        double seconds, step;
        int frames;
    } cases[] = {
        {0, 1.0 / 60, 0},
        {-1, 1.0 / 60, 0},
        {0.5, 1.0 / 60, 30},
        {0.501, 1.0 / 60, 31},
        {3 * (1.f / 60), 1.f / 60, 3},
        {0.2 + 1e-6, 0.05, 4},
        {1, 0.3, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::framesCovering(c.seconds, c.step), c.frames) << c.seconds << " s at " << c.step;
}

}  // namespace
