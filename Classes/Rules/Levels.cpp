/*
 * Maps a number of captures to a level and a level to its parameters. A table row is merged over
 * the current values, so a field the row does not set carries over from earlier levels. The result
 * therefore depends on the levels passed through, not on the new level alone.
 */
#include "Rules/Levels.h"

namespace {

// A row leaves a field with this value as it was.
constexpr double kKeep = -1.0;

// Several constants are single-precision values widened to double; the
// game's timings depend on exactly those values.
constexpr double f(float v) { return static_cast<double>(v); }

// Index n serves level n + 1. Level 3, for example, changes birdInterval to 15 but keeps the
// birdFirstDelay of 1 that level 2 set.
const ZVNLevelParams kLevelTable[11] = {
    // speedLimit, preAwakeSpeed, awakeSpeed, preAwakeDuration, awakeDuration, awakeDelay, catchDelay,
    // birdInterval, flyInterval, birdFirstDelay, flyFirstDelay
    {1000, 500, 300, 2.0, 1.0, 0.5, 0.5, kKeep, kKeep, kKeep, kKeep},
    {900, 450, 250, f(2.05f), f(1.05f), f(0.48f), f(0.48f), 20, kKeep, 1, kKeep},
    {800, 400, 200, f(2.1f), f(1.1f), f(0.46f), f(0.46f), 15, kKeep, kKeep, kKeep},
    {700, 300, 150, f(2.15f), f(1.15f), f(0.44f), f(0.44f), 10, kKeep, kKeep, kKeep},
    {600, 200, 100, f(2.2f), f(1.2f), f(0.42f), f(0.42f), 7, kKeep, kKeep, kKeep},
    {500, 100, 50, 2.25, 1.25, f(0.4f), f(0.4f), 20, 10, 8, 1},
    {400, 70, 40, f(2.3f), f(1.3f), f(0.38f), f(0.38f), 15, 8, 8, 1},
    {300, 50, 30, f(2.35f), f(1.35f), f(0.36f), f(0.36f), 10, 7, 8, 1},
    {200, 30, 20, f(2.4f), f(1.4f), f(0.33f), f(0.33f), 8, 5, 7, 1},
    {100, 10, 5, 2.5, 1.5, f(0.3f), f(0.3f), 6, 4, 5, 1},
    {50, 10, 5, 2.5, 1.5, f(0.2f), f(0.2f), 6, 4, 5, 1},
};

// The exact comparison works because -1.0 comes unchanged from the table; another negative number
// would be taken as a real value.
double keptOr(double current, double value) { return value == kKeep ? current : value; }

}  // namespace

namespace rules {

ZVNLevelParams levelTableRow(int level)
{
    if (level < 2 || level > 11) level = 1;
    return kLevelTable[level - 1];
}

ZVNLevelParams paramsForLevel(const ZVNLevelParams& current, int level)
{
    const ZVNLevelParams row = levelTableRow(level);
    // The values are matched by position, so they must follow the field order of ZVNLevelParams.
    return {
        keptOr(current.speedLimit, row.speedLimit),       keptOr(current.preAwakeSpeed, row.preAwakeSpeed),
        keptOr(current.awakeSpeed, row.awakeSpeed),       keptOr(current.preAwakeDuration, row.preAwakeDuration),
        keptOr(current.awakeDuration, row.awakeDuration), keptOr(current.awakeDelay, row.awakeDelay),
        keptOr(current.catchDelay, row.catchDelay),       keptOr(current.birdInterval, row.birdInterval),
        keptOr(current.flyInterval, row.flyInterval),     keptOr(current.birdFirstDelay, row.birdFirstDelay),
        keptOr(current.flyFirstDelay, row.flyFirstDelay),
    };
}

int levelForCaptures(int captured)
{
    if (captured < 10) return 0;
    // Integer division: 10 to 19 give 2, 37 gives 4, 99 gives 10. The cap holds 110 at 11, the
    // last row.
    return captured >= 100 ? 11 : captured / 10 + 1;
}

}  // namespace rules
