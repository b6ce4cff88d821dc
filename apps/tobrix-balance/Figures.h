// The figures of a balance run, computed from its game records.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "GameRecord.h"

constexpr int kLevels = 11;
constexpr int kModes = 2;  // index 0 endless, 1 short
constexpr int kOutcomes = 4;

struct ScoreSummary {
    int games = 0;
    double low = 0, quarter = 0, median = 0, threeQuarters = 0, high = 0, mean = 0;
};

struct StrategyFigures {
    std::string name, description;
    int endlessGames = 0;
    // Share of endless games that reached each level (index 0 is level 1).
    std::array<double, kLevels> survival{};
    // Share of endless games whose last level was each level.
    std::array<double, kLevels> endedAt{};
    // Mean seconds of play spent in each level by the endless games that reached it.
    std::array<double, kLevels> secondsInLevel{};
    std::array<ScoreSummary, kModes> scores;
    std::array<std::array<int, kEndingCount>, kModes> endings{};
    // How the endless games that ended in each level ended.
    std::array<std::array<int, kEndingCount>, kLevels> endlessEndingsAt{};
    std::array<int, kOutcomes> levelChangeOutcomes{};
};

// Level changes by the frame of the drag they came at, in bins of kDragFrameBin
// frames; the last bin holds everything from kDragFrameBin * (kDragFrameBins - 1) on.
constexpr int kDragFrameBin = 5;
constexpr int kDragFrameBins = 13;
struct DragFrameBin {
    int firstFrame = 0;
    bool last = false;
    std::array<int, kOutcomes> outcomes{};
};

struct Figures {
    int games = 0;
    unsigned firstSeed = 0, lastSeed = 0;
    double maxPlaySeconds = 0;
    std::vector<StrategyFigures> strategies;
    std::array<DragFrameBin, kDragFrameBins> dragFrames{};
    // Level changes by the level they raised to (index 0 is level 1, never used).
    std::array<std::array<int, kOutcomes>, kLevels> changesTo{};
    int levelChanges = 0;
};

Figures computeFigures(const std::vector<GameRecord>& records, double maxPlaySeconds);
// The five-number summary and mean of some scores.
ScoreSummary summarise(std::vector<int> scores);
