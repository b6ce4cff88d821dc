/*
 * Converts game records to JSON text and back, and works out the time spent in a level from the
 * stored start times. toJson and fromJson must agree on the key names and on the form of each
 * value: the ending travels as a name, a level change's outcome as a number. Reading is lenient
 * about missing numbers and lists but insists on a known ending.
 */
#include "GameRecord.h"

#include <picojson.h>

namespace {

// Indexed by the value of Ending and used in both directions, so an entry must keep its place and
// its spelling for stored text to stay readable.
const char* const kEndingNames[kEndingCount] = {"speed-limit", "awake-cat", "visitor", "time-up", "cap"};
const char* const kOutcomeNames[] = {"clean", "stirred", "woke", "ended"};

using picojson::array;
using picojson::object;
using picojson::value;

// The double parameter converts ints and the seed first, so that picojson's number constructor is
// the one chosen.
value number(double v) { return value(v); }

double numberAt(const object& o, const char* key)
{
    // A missing key and a value of another type both read as 0, so callers cannot tell them from a
    // real 0.
    auto it = o.find(key);
    return it != o.end() && it->second.is<double>() ? it->second.get<double>() : 0;
}

}  // namespace

const char* endingName(Ending ending) { return kEndingNames[static_cast<int>(ending)]; }

bool endingFromName(const std::string& name, Ending& out)
{
    for (int i = 0; i < kEndingCount; ++i) {
        if (name == kEndingNames[i]) {
            out = static_cast<Ending>(i);
            return true;
        }
    }
    return false;
}

const char* outcomeName(LevelChange::Outcome outcome) { return kOutcomeNames[static_cast<int>(outcome)]; }

double GameRecord::timeInLevel(int level) const
{
    // A negative start marks a level the game did not reach.
    if (level < 1 || level > 11 || levelStart[level] < 0) return 0;
    double end = playTime;
    // A level lasts until the next one starts, or until the end of play if it was the last. With
    // starts 0 and 40 and a playTime of 65, level 1 took 40 and level 2 took 25. Checking level <
    // 11 first avoids reading a start beyond level 11.
    if (level < 11 && levelStart[level + 1] >= 0) end = levelStart[level + 1];
    return end - levelStart[level];
}

std::string toJson(const GameRecord& r)
{
    object o;
    o["index"] = number(r.plan.index);
    o["strategy"] = number(r.plan.strategy);
    o["mode"] = number(r.plan.mode);
    // A double holds every 32-bit integer exactly, so the seed comes back unchanged.
    o["seed"] = number(r.plan.seed);
    o["score"] = number(r.score);
    o["level"] = number(r.level);
    o["ending"] = value(endingName(r.ending));
    o["playTime"] = number(r.playTime);
    array starts;
    for (double t : r.levelStart) starts.push_back(number(t));
    o["levelStart"] = value(starts);
    array changes;
    for (const LevelChange& c : r.levelChanges) {
        object co;
        co["level"] = number(c.level);
        co["dragFrame"] = number(c.dragFrame);
        co["movesAfter"] = number(c.movesAfter);
        co["outcome"] = number(static_cast<int>(c.outcome));
        changes.push_back(value(co));
    }
    o["levelChanges"] = value(changes);
    array log;
    for (const std::string& line : r.log) log.push_back(value(line));
    o["log"] = value(log);
    return value(o).serialize();
}

// Fills `r` field by field, so after a failure it may be partly written. Level changes and log
// lines are appended, which means `r` should come in fresh, as playGames provides it.
bool fromJson(const std::string& text, GameRecord& r, std::string& error)
{
    value v;
    error = picojson::parse(v, text);
    if (!error.empty()) return false;
    if (!v.is<object>()) {
        error = "not an object";
        return false;
    }
    const object& o = v.get<object>();
    r.plan.index = static_cast<int>(numberAt(o, "index"));
    r.plan.strategy = static_cast<int>(numberAt(o, "strategy"));
    r.plan.mode = static_cast<int>(numberAt(o, "mode"));
    r.plan.seed = static_cast<std::uint32_t>(numberAt(o, "seed"));
    r.score = static_cast<int>(numberAt(o, "score"));
    r.level = static_cast<int>(numberAt(o, "level"));
    r.playTime = numberAt(o, "playTime");
    auto ending = o.find("ending");
    // The one required field: a defaulted ending would be counted as a real one in the figures.
    if (ending == o.end() || !ending->second.is<std::string>() ||
        !endingFromName(ending->second.get<std::string>(), r.ending)) {
        error = "no ending";
        return false;
    }
    auto starts = o.find("levelStart");
    if (starts != o.end() && starts->second.is<array>()) {
        const array& a = starts->second.get<array>();
        // Bounded by both lengths: extra entries are ignored, and a short list leaves the
        // remaining starts as they were. An entry that is not a number becomes -1, meaning not
        // reached.
        for (std::size_t i = 0; i < r.levelStart.size() && i < a.size(); ++i)
            r.levelStart[i] = a[i].is<double>() ? a[i].get<double>() : -1;
    }
    auto changes = o.find("levelChanges");
    if (changes != o.end() && changes->second.is<array>()) {
        for (const value& c : changes->second.get<array>()) {
            if (!c.is<object>()) continue;
            const object& co = c.get<object>();
            LevelChange change;
            change.level = static_cast<int>(numberAt(co, "level"));
            change.dragFrame = static_cast<int>(numberAt(co, "dragFrame"));
            change.movesAfter = static_cast<int>(numberAt(co, "movesAfter"));
            // The mask keeps the value in 0 to 3 (5 becomes 1), because the figures use it as an
            // index into arrays of four outcomes.
            change.outcome = static_cast<LevelChange::Outcome>(static_cast<int>(numberAt(co, "outcome")) & 3);
            r.levelChanges.push_back(change);
        }
    }
    auto log = o.find("log");
    if (log != o.end() && log->second.is<array>()) {
        for (const value& line : log->second.get<array>())
            if (line.is<std::string>()) r.log.push_back(line.get<std::string>());
    }
    return true;
}
