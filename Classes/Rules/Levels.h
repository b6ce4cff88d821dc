// The difficulty levels as plain values: what each level sets, how the
// parameters carry over from one level to the next, and the level a number
// of captures reaches. The play layer holds the current values and applies them.
#pragma once

enum GameLevel {
    kGameLevel0 = 0,
    kGameLevel1 = 1,
    kGameLevel2,
    kGameLevel3,
    kGameLevel4,
    kGameLevel5,
    kGameLevel6,
    kGameLevel7,
    kGameLevel8,
    kGameLevel9,
    kGameLevel10,
    kGameLevel11,
};

// The parameters one level sets; in a table row a negative value means "left as it was".
struct ZVNLevelParams {
    double speedLimit, preAwakeSpeed, awakeSpeed;
    double preAwakeDuration, awakeDuration, awakeDelay, catchDelay;
    double birdInterval, flyInterval, birdFirstDelay, flyFirstDelay;
};

namespace rules {

// The row of the level table for a level; levels outside 2..11 take row 1.
ZVNLevelParams levelTableRow(int level);

// The parameters after a change to `level`: the row's values, and `current`'s
// where the row leaves a field as it was.
ZVNLevelParams paramsForLevel(const ZVNLevelParams& current, int level);

// The level `captured` treats call for (2 at ten, one more every ten, 11 from a
// hundred), or 0 below ten, where the level is left alone.
int levelForCaptures(int captured);

}  // namespace rules
