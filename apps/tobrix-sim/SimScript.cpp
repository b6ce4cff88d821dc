/*
 * Parses one script line into a SimCommand. The line loses its comment and is split at white
 * space, then the first word is looked up in a table that gives the kind and the exact argument
 * count. A file name is stored as text, while other arguments must be numbers and are
 * range-checked per kind before they are stored. Failures return false with a message that names
 * the command.
 */
#include "SimScript.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace {

// The whole text must be a finite number: "1.5x" stops at the x, and "1e999", "inf" and "nan" fail
// the isfinite test. out is written only on success.
bool toNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Empty text needs its own test, because strtod then leaves end on the terminator as if all
    // had been read.
    if (text.empty() || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

struct Shape {
    SimCommand::Kind kind;
    const char* arguments;  // what the command takes, for the error text
    // parseSimLine indexes its numbers on the strength of this count: drag reads numbers[4], so
    // its entry must stay 5.
    std::size_t count;
};

const std::map<std::string, Shape>& shapes()
{
    using K = SimCommand::Kind;
    static const std::map<std::string, Shape> table = {
        {"wait", {K::Wait, "SECONDS", 1}},
        {"frames", {K::Frames, "N", 1}},
        {"down", {K::Down, "X Y", 2}},
        {"move", {K::Move, "X Y", 2}},
        {"up", {K::Up, "X Y", 2}},
        {"cancel", {K::Cancel, "", 0}},
        {"tap", {K::Tap, "X Y", 2}},
        {"drag", {K::Drag, "X1 Y1 X2 Y2 SECONDS", 5}},
        {"back", {K::Back, "", 0}},
        {"background", {K::Background, "", 0}},
        {"foreground", {K::Foreground, "", 0}},
        {"state", {K::State, "", 0}},
        {"shot", {K::Shot, "FILE", 1}},
        {"quit", {K::Quit, "", 0}},
    };
    return table;
}

}  // namespace

bool parseSimLine(const std::string& line, SimCommand& command, std::string& error)
{
    // Clears fields left from an earlier line when the caller reuses the object.
    command = SimCommand();
    // Without a '#', find gives npos and substr keeps the whole line. The cut ignores context, so
    // a file name cannot contain '#'.
    const std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::string name;
    if (!(in >> name)) return true;  // blank or comment
    std::vector<std::string> args;
    for (std::string word; in >> word;) args.push_back(word);

    auto it = shapes().find(name);
    if (it == shapes().end()) {
        error = "unknown command \"" + name + "\"";
        return false;
    }
    const Shape& shape = it->second;
    if (args.size() != shape.count) {
        error = shape.count == 0 ? name + " takes no arguments" : name + " takes " + shape.arguments;
        return false;
    }
    // Set before the numbers are checked, so after a false return the command may be half filled
    // and must not be run.
    command.kind = shape.kind;
    // Leaves before the number conversion, which would reject an ordinary file name.
    if (command.kind == SimCommand::Kind::Shot) {
        command.file = args[0];
        return true;
    }

    std::vector<double> numbers;
    for (const std::string& arg : args) {
        double value = 0;
        if (!toNumber(arg, value)) {
            error = name + ": \"" + arg + "\" is not a number (" + name + " takes " + shape.arguments + ")";
            return false;
        }
        numbers.push_back(value);
    }
    using K = SimCommand::Kind;
    switch (command.kind) {
        case K::Wait:
            if (numbers[0] < 0) {
                error = "wait: seconds must not be negative";
                return false;
            }
            command.seconds = numbers[0];
            break;
        case K::Frames:
            // Tested as a double before the cast: 2.5 differs from its floor and is refused, "1e3"
            // passes as 1000, and the upper limit fits in an int.
            if (numbers[0] < 0 || numbers[0] != std::floor(numbers[0]) || numbers[0] > 1e7) {
                error = "frames: N must be a whole number from 0 to 10000000";
                return false;
            }
            command.frames = static_cast<int>(numbers[0]);
            break;
        case K::Down:
        case K::Move:
        case K::Up:
        case K::Tap:
            command.from = eng::Point(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
            break;
        case K::Drag:
            if (numbers[4] < 0) {
                error = "drag: seconds must not be negative";
                return false;
            }
            command.from = eng::Point(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
            command.to = eng::Point(static_cast<float>(numbers[2]), static_cast<float>(numbers[3]));
            command.seconds = numbers[4];
            break;
        // Kinds without arguments need nothing beyond the kind itself.
        default:
            break;
    }
    return true;
}
