// What one bot game leaves behind: its plan, how it went, and its log.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How a game ended.
enum class Ending {
    SpeedLimit,  // a drag reached the level's speed limit
    AwakeCat,    // held a treat while the cat, woken by the drag, was awake
    Visitor,     // held a treat while the cat, woken by a visitor, was awake
    TimeUp,      // the short mode's sixty seconds ran out
    Cap,         // still playing when the run's time cap came
};
constexpr int kEndingCount = 5;
const char* endingName(Ending ending);  // "speed-limit", "awake-cat", ...
bool endingFromName(const std::string& name, Ending& out);

// A capture that raised the level, seen from the drag that made it.
struct LevelChange {
    enum class Outcome { Clean, Stirred, Woke, Ended };
    int level = 0;                     // the new level
    int dragFrame = 0;                 // frames since the finger went down
    int movesAfter = 0;                // finger moves after the change, before the lift
    Outcome outcome = Outcome::Clean;  // the worst the rest of that touch did
};
const char* outcomeName(LevelChange::Outcome outcome);

struct GamePlan {
    int index = 0;
    int strategy = 0;  // index into botFamily()
    int mode = 1;      // 1 endless, 2 short (GameMode)
    std::uint32_t seed = 1;
};

struct GameRecord {
    GamePlan plan;
    int score = 0;
    int level = 1;  // the highest level reached
    Ending ending = Ending::Cap;
    double playTime = 0;  // seconds of play when the game ended
    // Play time at which each level (1..11) began; negative when never reached.
    std::array<double, 12> levelStart{};
    std::vector<LevelChange> levelChanges;
    // Every line of the game: "FRAME TEXT", FRAME counted from the scene's start.
    std::vector<std::string> log;

    // Seconds spent in `level` (0 when never reached).
    double timeInLevel(int level) const;
};

// One line of JSON each way, for handing records from a worker process to the runner.
std::string toJson(const GameRecord& record);
bool fromJson(const std::string& text, GameRecord& record, std::string& error);
