/*
 * Turns script text into checked ScriptCommand values and works out how many frames they run.
 * parseScript feeds lines to parseScriptLine, which splits off the comment, looks the name up in
 * the scriptCommands() table for the given program, compares the number of words with the table's
 * argument text and lets readArguments convert them. Lengths that depend on the frame step can't
 * be judged while parsing, so checkScriptDuration and framesRunBy take the step later, together
 * with a parsed command. Apart from that constant table no state is kept between calls.
 */
#include "Script.h"

#include "CommandLine.h"

#include "engine/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace tobrix {
namespace {

using Kind = ScriptCommand::Kind;

// A plain decimal ("-12.375", as recordings write points) read exactly as
// strtod reads it: its digits as a whole number below 2^53 and a power of ten
// up to 10^22 are both exact doubles, so their quotient is the correctly
// rounded value strtod gives, without the long arithmetic strtod does (in
// software, 128 bits wide, in the WebAssembly build's C library). False for
// anything else (exponents, more digits), which strtod reads.
bool readPlainDecimal(const std::string& word, double& value)
{
    // The index is the number of decimals, so the table ends at 1e22, the largest power of ten a
    // double holds exactly.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    std::size_t at = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) ++at;
    std::uint64_t digits = 0;
    std::size_t count = 0, decimals = 0;
    bool point = false;
    for (; at < word.size(); ++at) {
        const char c = word[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after every digit, so digits is below 2^53 before each multiplication and the
        // 64-bit value can't overflow.
        if (digits >= kExactLimit) return false;
        ++count;
        if (point) ++decimals;
    }
    // Refuses words without a digit, such as "-" or ".", and more than 22 decimals, which would
    // index past the table.
    if (count == 0 || decimals >= std::size(kPowersOfTen)) return false;
    // For "-12.375" digits is 12375 and decimals is 3, so this gives 12375 / 1000 = 12.375 and the
    // sign follows. Negating the double, not the integer, keeps "-0" a negative zero as strtod
    // does.
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Tries the quick reader first and leaves forms such as "1e3" to strtod. The whole word must be
// used up, so "12px" fails, and infinities and NaN are refused; the range checks in readArguments
// rely on that. value may be overwritten even when the result is false.
bool toNumber(const std::string& word, double& value)
{
    if (readPlainDecimal(word, value)) return true;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(value);
}

// The words of text[begin, end) split at blanks, as `stream >> word` splits
// them in the C locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::vector<std::string> splitWords(const std::string& text, std::size_t end)
{
    std::vector<std::string> words;
    // The caller passes the position of '#', which is npos when the line has none; the minimum
    // turns that into the whole text. For "tap 10 20 # x" end is 10 and the words are tap, 10 and
    // 20.
    end = std::min(end, text.size());
    for (std::size_t at = 0; at < end;) {
        if (isBlank(text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < end && !isBlank(text[at])) ++at;
        words.emplace_back(text, start, at - start);
    }
    return words;
}

// Counts the words in a table entry's argument text, which is how many arguments the command must
// get: "X1 Y1 X2 Y2 SECONDS" gives 5, "quit|stay" gives 1 and "" gives 0.
std::size_t wordCount(const char* text)
{
    std::size_t count = 0;
    for (bool inWord = false; *text; ++text) {
        const bool blank = isBlank(*text);
        if (!blank && !inWord) ++count;
        inWord = !blank;
    }
    return count;
}

// A name that exists only for the other program gives null just like an unknown one, so both end
// in the same error. The pointer leads into the static table and stays valid after the return.
const ScriptCommandInfo* findCommand(const std::string& name, Program program)
{
    for (const ScriptCommandInfo& info : scriptCommands()) {
        if (name != info.name) continue;
        const bool known = program == Program::Sim ? info.inSim : info.inPlayer;
        return known ? &info : nullptr;
    }
    return nullptr;
}

// Needs numbers[first] and numbers[first + 1] to exist, which the word count check in
// parseScriptLine ensures.
eng::Point pointAt(const std::vector<double>& numbers, std::size_t first)
{
    return {static_cast<float>(numbers[first]), static_cast<float>(numbers[first + 1])};
}

// Fills `command` from its checked words; false with the reason when a value
// is out of its range.
bool readArguments(const ScriptCommandInfo& info, const std::vector<std::string>& words, ScriptCommand& command,
                   std::string& error)
{
    // The fixed indices into words and numbers below are only valid because parseScriptLine has
    // compared the word count with info.arguments first. Changing an argument text in the table
    // means changing the indices here too.
    const std::string name = info.name;
    if (info.kind == Kind::Shot) {
        command.file = words[0];
        return true;
    }
    if (info.kind == Kind::Options) {
        command.options = words;
        return true;
    }
    if (info.kind == Kind::Moves) return unpackMoves(words[0], command.moves, error);
    if (info.kind == Kind::Game) {
        if (words[0] != "endless" && words[0] != "short") {
            error = "game: \"" + words[0] + "\" is not endless or short";
            return false;
        }
        if (!parseSeed(words[1], command.seed) || !parseCount(words[2], command.skip)) {
            error = "game: SEED must be a whole number from 0 to 4294967295 and N one from 0 up";
            return false;
        }
        command.text = words[0];
        return true;
    }
    if (info.kind == Kind::Answer) {
        if (words[0] != "quit" && words[0] != "stay") {
            error = "answer: \"" + words[0] + "\" is not quit or stay";
            return false;
        }
        command.quit = words[0] == "quit";
        return true;
    }
    // The kinds left take numbers or nothing. For a command without arguments the vector stays
    // empty and the switch falls to its default.
    std::vector<double> numbers;
    for (const std::string& word : words) {
        double value = 0;
        if (!toNumber(word, value)) {
            error = name + ": \"" + word + "\" is not a number (" + name + " takes " + info.arguments + ")";
            return false;
        }
        numbers.push_back(value);
    }
    switch (info.kind) {
        case Kind::Wait:
            if (numbers[0] < 0) {
                error = "wait: seconds must not be negative";
                return false;
            }
            command.seconds = numbers[0];
            return true;
        case Kind::Frames:
            // The upper bound also makes the cast to int below fit, and the comparison with floor
            // refuses fractions such as 2.5.
            if (numbers[0] < 0 || numbers[0] != std::floor(numbers[0]) || numbers[0] > kMaxScriptFrames) {
                error = "frames: N must be a whole number from 0 to 10000000";
                return false;
            }
            command.frames = static_cast<int>(numbers[0]);
            return true;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Tap:
        case Kind::Click:
            command.from = pointAt(numbers, 0);
            return true;
        case Kind::Step:
            // Zero is refused here, unlike for wait and drag, because frame counts are worked out
            // by dividing by the step.
            if (!(numbers[0] > 0)) {
                error = "step: seconds must be more than 0";
                return false;
            }
            command.seconds = numbers[0];
            return true;
        case Kind::Drag:
            if (numbers[4] < 0) {
                error = "drag: seconds must not be negative";
                return false;
            }
            command.from = pointAt(numbers, 0);
            command.to = pointAt(numbers, 2);
            command.seconds = numbers[4];
            return true;
        default:
            return true;
    }
}

}  // namespace

// The argument text does double duty: error messages quote it and its word count is the number of
// arguments required. A new entry therefore needs one blank-separated word per argument, and a
// name may appear only once, since findCommand stops at the first match.
const std::vector<ScriptCommandInfo>& scriptCommands()
{
    // clang-format off
    static const std::vector<ScriptCommandInfo> table = {
        // name          kind               arguments              tobrix-sim tobrix
        {"wait",        Kind::Wait,        "SECONDS",             true,      true},
        {"frames",      Kind::Frames,      "N",                   true,      true},
        {"down",        Kind::Down,        "X Y",                 true,      true},
        {"move",        Kind::Move,        "X Y",                 true,      true},
        {"up",          Kind::Up,          "X Y",                 true,      true},
        {"cancel",      Kind::Cancel,      "",                    true,      true},
        {"tap",         Kind::Tap,         "X Y",                 true,      true},
        {"drag",        Kind::Drag,        "X1 Y1 X2 Y2 SECONDS", true,      true},
        {"back",        Kind::Back,        "",                    true,      true},
        {"background",  Kind::Background,  "",                    true,      true},
        {"foreground",  Kind::Foreground,  "",                    true,      true},
        {"shot",        Kind::Shot,        "FILE",                true,      true},
        {"quit",        Kind::Quit,        "",                    true,      true},
        {"state",       Kind::State,       "",                    true,      false},
        {"hash",        Kind::Hash,        "",                    true,      true},
        {"click",       Kind::Click,       "X Y",                 false,     true},
        {"answer",      Kind::Answer,      "quit|stay",           false,     true},
        {"options",     Kind::Options,     "ARGUMENTS...",        true,      false},
        {"step",        Kind::Step,        "SECONDS",             true,      false},
        {"records",     Kind::Records,     "DOCUMENT",            true,      false},
        {"game",        Kind::Game,        "endless|short SEED N", true,     false},
        {"moves",       Kind::Moves,       "DATA",                true,      false},
    };
    // clang-format on
    return table;
}

bool parseScriptLine(const std::string& text, Program program, ScriptCommand& command, std::string& error)
{
    // Clears whatever an earlier line left. kind is set only after the arguments pass, so a
    // refused line leaves it Nothing, although other fields may already be filled.
    command = ScriptCommand{};
    // The line is cut at the first '#' wherever it stands, so no argument can contain one, not
    // even a file name.
    std::vector<std::string> words = splitWords(text, text.find('#'));
    if (words.empty()) return true;  // blank or comment
    const std::string name = std::move(words.front());
    words.erase(words.begin());
    const ScriptCommandInfo* info = findCommand(name, program);
    if (!info) {
        error = "unknown command \"" + name + "\"";
        return false;
    }
    if (info->kind == Kind::Records) {
        // The document as written: the rest of the line, which the saved
        // document's writer keeps free of blanks and '#'.
        if (words.size() != 1) {
            error = "records takes one DOCUMENT, without blanks";
            return false;
        }
        command.kind = Kind::Records;
        command.text = words[0];
        return true;
    }
    // options accepts any number of words from one up, because its "ARGUMENTS..." stands for a
    // list and can't be counted.
    const bool fits = info->kind == Kind::Options ? !words.empty() : words.size() == wordCount(info->arguments);
    if (!fits) {
        error = *info->arguments ? name + " takes " + info->arguments : name + " takes no arguments";
        return false;
    }
    if (!readArguments(*info, words, command, error)) return false;
    command.kind = info->kind;
    return true;
}

bool parseScript(const std::string& text, Program program, std::vector<ScriptCommand>& commands,
                 std::vector<std::string>& errors)
{
    commands.clear();
    errors.clear();
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptCommand command;
        std::string error;
        if (!parseScriptLine(line, program, command, error)) {
            errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
            // Parsing goes on after a bad line, so one pass reports them all.
            continue;
        }
        if (command.kind == Kind::Nothing) continue;
        // Set after parsing, since parseScriptLine resets the whole command. Blank and comment
        // lines are counted too, so the number matches the text file.
        command.line = lineNumber;
        commands.push_back(command);
    }
    // When this is false, commands still holds the lines that did parse.
    return errors.empty();
}

bool checkScriptDuration(const ScriptCommand& command, double step, std::string& error)
{
    if (command.kind != Kind::Wait && command.kind != Kind::Drag) return true;
    // At a step of 1/60 s, wait 200000 would be 12000000 frames and is refused, while wait 100000
    // is 6000000 and passes. frames needs no such check, as readArguments has already bounded it.
    if (command.seconds / step <= kMaxScriptFrames) return true;
    char text[96];
    std::snprintf(text, sizeof text, "%s: %g seconds are more than 10000000 frames of the step",
                  command.kind == Kind::Wait ? "wait" : "drag", command.seconds);
    error = text;
    return false;
}

std::uint64_t framesRunBy(const ScriptCommand& command, double step)
{
    switch (command.kind) {
        case Kind::Wait:
            return static_cast<std::uint64_t>(eng::framesCovering(command.seconds, step));
        case Kind::Frames:
            return static_cast<std::uint64_t>(command.frames);
        case Kind::Tap:
        case Kind::Click:
            // The single frame between the touch going down and coming up.
            return 1;
        case Kind::Drag:
            // Builds the same kind of path from the command's points and duration and asks it for
            // its number of moves, one frame each.
            return static_cast<std::uint64_t>(
                eng::DragPath(command.from, command.to, command.seconds, step).moveCount());
        case Kind::Moves: {
            std::uint64_t frames = 0;
            // Each packed move carries the frames that run before it, so their sum is the length
            // of the line.
            for (const PackedMove& move : command.moves) frames += static_cast<std::uint64_t>(move.frames);
            return frames;
        }
        // Input events, settings and output commands run no frames of their own.
        default:
            return 0;
    }
}

}  // namespace tobrix
