// Checks a set of level parameters field by field, exactly.
#pragma once

#include "Rules/Levels.h"

#include <gtest/gtest.h>

inline void expectParams(const ZVNLevelParams& got, const ZVNLevelParams& want)
{
    // Exact: the widened single-precision constants must be the very same doubles.
    EXPECT_EQ(got.speedLimit, want.speedLimit);
    EXPECT_EQ(got.preAwakeSpeed, want.preAwakeSpeed);
    EXPECT_EQ(got.awakeSpeed, want.awakeSpeed);
    EXPECT_EQ(got.preAwakeDuration, want.preAwakeDuration);
    EXPECT_EQ(got.awakeDuration, want.awakeDuration);
    EXPECT_EQ(got.awakeDelay, want.awakeDelay);
    EXPECT_EQ(got.catchDelay, want.catchDelay);
    EXPECT_EQ(got.birdInterval, want.birdInterval);
    EXPECT_EQ(got.flyInterval, want.flyInterval);
    EXPECT_EQ(got.birdFirstDelay, want.birdFirstDelay);
    EXPECT_EQ(got.flyFirstDelay, want.flyFirstDelay);
}
