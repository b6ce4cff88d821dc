// The command line of both programs: the options they share are read here,
// with one set of error texts and limits; each program adds its own.
//
//   option               also       tobrix-sim               tobrix
//   --seed N                        yes (default 1)          yes (default: a random seed)
//   --data DIR                      yes                      yes
//   --resources DIR                 yes                      yes
//   --size WxH           --frame    yes                      yes
//   --script FILE                   yes (or plain SCRIPT)    yes
//   --record FILE                   yes                      yes
//   --help               -h         yes                      yes
//   --version                       yes                      yes
//   --platform NAME                 yes                      no
//   --dt SECONDS                    yes                      no
//   --record-game FILE              yes                      yes
//   --verify FILE                   yes                      no
//   --fullscreen                    no                       yes
//   --notices player|all            no                       yes
//   --opener PROGRAM                no                       yes
//
// commandLineOptions() is this table, with each program's defaults; usage()
// prints it.
#pragma once

#include "Program.h"

#include "engine/Platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tobrix {

struct OptionInfo {
    const char* name;
    const char* alias;  // an older name that still works; "" for none
    const char* value;  // what follows the option, e.g. "WxH"; "" for a switch
    const char* meaning;
    const char* simDefault;     // nullptr: tobrix-sim does not take the option; "": no default to tell
    const char* playerDefault;  // likewise for tobrix
};

const std::vector<OptionInfo>& commandLineOptions();

// The usage text of `program`, from the table.
std::string usage(Program program);

// What both programs read from their command line; width and height stay 0
// and `seeded` false unless given.
struct SharedOptions {
    std::string resources;
    std::string dataDir;
    std::string script;
    std::string record;      // where to write what was played, as a script
    std::string recordGame;  // where to write the last game's recording
    int width = 0, height = 0;
    bool seeded = false;
    std::uint32_t seed = 0;
    bool help = false;
    bool version = false;
};

// Walks the arguments one at a time, for readCommandLine and a program's own
// options.
class OptionReader {
public:
    OptionReader(const std::vector<std::string>& arguments, std::string& error);

    // Moves to the next argument; false after the last.
    bool next();
    const std::string& argument() const { return arguments_[at_]; }
    // Whether the argument is the option `name` or its alias.
    bool is(const char* name) const;
    // Moves on to the option's value; false (with the error) when there is none.
    bool value(std::string& out);
    // Sets the error and returns false.
    bool fail(const std::string& reason);
    // fail() for the value just read: OPTION: "VALUE" is not WHAT, naming
    // the option as it was typed.
    bool badValue(const std::string& value, const std::string& what);

private:
    const std::vector<std::string>& arguments_;
    std::string& error_;
    std::string option_;  // the option whose value was read last
    std::size_t at_ = 0;
    bool started_ = false;
};

// Reads the shared options of `program` into `options` and hands every other
// argument to `own`, which sets `taken` when it knows the argument and returns
// false (after reader.fail) when its value is bad. False with the reason in
// `error` for an unknown option or a bad value.
using OwnOptions = std::function<bool(OptionReader& reader, bool& taken)>;
bool readCommandLine(Program program, const std::vector<std::string>& arguments, SharedOptions& options,
                     const OwnOptions& own, std::string& error);

// The values options take; each false for anything else.
bool parseSeed(const std::string& text, std::uint32_t& seed);      // 0 to 4294967295
bool parseCount(const std::string& text, std::uint64_t& count);    // 0 to 18446744073709551615, digits only
bool parseSize(const std::string& text, int& width, int& height);  // "WxH", each 1 to 16384
bool parsePositiveNumber(const std::string& text, double& value);  // finite and > 0

// The name --platform gives `target`: android, iphone, ipad or linux; and back.
const char* platformName(eng::TargetPlatform target);
bool parsePlatformName(const std::string& name, eng::TargetPlatform& target);

}  // namespace tobrix
