/*
 * Turns script text into a list of commands. parseScript cuts the text into lines and numbers
 * them; parseScriptLine looks the first word up in a table, checks the number and form of the
 * arguments against it, and only then fills the fields that kind uses. Checks on meaning, such as
 * a negative time, come last.
 */
#include "ScriptCommand.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace tobrix {
namespace {

using Kind = ScriptCommand::Kind;

// The length of `arguments` is also the number of words the command takes, so "ppppp" for drag
// means five numbers.
struct Shape {
    Kind kind;
    const char* arguments;  // p: a number, n: a whole number >= 0, f: a file name
};

const std::map<std::string, Shape>& shapes()
{
    static const std::map<std::string, Shape> table = {
        {"wait", {Kind::Wait, "p"}},
        {"frames", {Kind::Frames, "n"}},
        {"down", {Kind::Down, "pp"}},
        {"move", {Kind::Move, "pp"}},
        {"up", {Kind::Up, "pp"}},
        {"cancel", {Kind::Cancel, ""}},
        {"tap", {Kind::Tap, "pp"}},
        {"drag", {Kind::Drag, "ppppp"}},
        {"back", {Kind::Back, ""}},
        {"background", {Kind::Background, ""}},
        {"foreground", {Kind::Foreground, ""}},
        {"shot", {Kind::Shot, "f"}},
        {"quit", {Kind::Quit, ""}},
        {"click", {Kind::Click, "pp"}},
        {"answer", {Kind::Answer, "f"}},
    };
    return table;
}

bool toNumber(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" leaves end on the x and fails.
    // The isfinite test turns away "inf", "nan" and overflowing values such as "1e999".
    return end && *end == '\0' && !word.empty() && std::isfinite(value);
}

}  // namespace

bool parseScriptLine(const std::string& text, ScriptCommand& command, std::string& error)
{
    command = ScriptCommand{};
    // Without a '#', find gives npos and substr keeps the whole line. The cut ignores context, so
    // a file name cannot contain '#'.
    std::istringstream in(text.substr(0, text.find('#')));
    std::string name;
    if (!(in >> name)) return true;  // blank or comment
    auto found = shapes().find(name);
    if (found == shapes().end()) {
        error = "unknown command \"" + name + "\"";
        return false;
    }
    const Shape& shape = found->second;
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    const std::string expected = shape.arguments;
    if (words.size() != expected.size()) {
        error = "\"" + name + "\" takes " + std::to_string(expected.size()) + " argument" +
                (expected.size() == 1 ? "" : "s") + ", got " + std::to_string(words.size());
        return false;
    }
    std::vector<double> numbers;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A file name adds nothing to `numbers`, so its indexes match those of `words` only while
        // no command mixes the two sorts of argument.
        if (expected[i] == 'f') continue;
        double value = 0;
        if (!toNumber(words[i], value)) {
            error = "\"" + words[i] + "\" is not a number";
            return false;
        }
        // The value is tested, not the spelling: "2.0" passes as 2, while "2.5" and "-1" fail.
        if (expected[i] == 'n' && (value < 0 || value != std::floor(value))) {
            error = "\"" + words[i] + "\" is not a whole number of frames";
            return false;
        }
        numbers.push_back(value);
    }
    // The kind is set before the last checks, so after a false return the command may be half
    // filled and must not be used.
    command.kind = shape.kind;
    switch (shape.kind) {
        case Kind::Wait:
            if (numbers[0] < 0) {
                error = "cannot wait a negative time";
                return false;
            }
            command.seconds = numbers[0];
            break;
        case Kind::Frames:
            command.frames = static_cast<int>(numbers[0]);
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Tap:
        case Kind::Click:
            command.from = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
            break;
        case Kind::Drag:
            command.from = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
            command.to = {static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
            if (numbers[4] < 0) {
                error = "a drag cannot take a negative time";
                return false;
            }
            command.seconds = numbers[4];
            break;
        case Kind::Shot:
            command.file = words[0];
            break;
        case Kind::Answer:
            if (words[0] != "quit" && words[0] != "stay") {
                error = "\"answer\" takes quit or stay, not \"" + words[0] + "\"";
                return false;
            }
            command.quit = words[0] == "quit";
            break;
        // These kinds take no arguments; the kind alone says everything.
        default:
            break;
    }
    return true;
}

bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::vector<std::string>& errors)
{
    commands.clear();
    errors.clear();
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // getline splits at '\n' only, so a script with Windows line ends would otherwise leave a
        // '\r' on each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptCommand command;
        std::string error;
        if (!parseScriptLine(line, command, error)) {
            errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
            // Reading goes on after a bad line, so one pass reports them all. On a false return,
            // `commands` still holds the lines that parsed.
            continue;
        }
        // Blank and comment lines are dropped here but were counted above, so line numbers match
        // the script as written.
        if (command.kind == Kind::Nothing) continue;
        command.line = lineNumber;
        commands.push_back(command);
    }
    return errors.empty();
}

}  // namespace tobrix
