// The game's rules as plain functions: the level table and how levels carry
// their parameters over, the level of a capture count, the drag speed and
// what it does to the cat, the awake cat's catch, and the visitors' schedule.
#include "LevelParamsMatch.h"

#include "Rules/CatRules.h"
#include "Rules/Levels.h"
#include "Rules/Visitors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

// The values held after rising to each level from a fresh layer (all 0):
// fields a level leaves alone keep what an earlier level set, or 0.
struct Row {
    int level;
    ZVNLevelParams p;
};
const Row kRows[] = {
    {1, {1000, 500, 300, 2.0, 1.0, 0.5, 0.5, 0, 0, 0, 0}},
    {2, {900, 450, 250, 2.049999952316284, 1.0499999523162842, 0.47999998927116394, 0.47999998927116394, 20, 0, 1, 0}},
    {3, {800, 400, 200, 2.0999999046325684, 1.100000023841858, 0.46000000834465027, 0.46000000834465027, 15, 0, 1, 0}},
    {4, {700, 300, 150, 2.1500000953674316, 1.149999976158142, 0.4399999976158142, 0.4399999976158142, 10, 0, 1, 0}},
    {5, {600, 200, 100, 2.200000047683716, 1.2000000476837158, 0.41999998688697815, 0.41999998688697815, 7, 0, 1, 0}},
    {6, {500, 100, 50, 2.25, 1.25, 0.4000000059604645, 0.4000000059604645, 20, 10, 8, 1}},
    {7, {400, 70, 40, 2.299999952316284, 1.2999999523162842, 0.3799999952316284, 0.3799999952316284, 15, 8, 8, 1}},
    {8, {300, 50, 30, 2.3499999046325684, 1.350000023841858, 0.36000001430511475, 0.36000001430511475, 10, 7, 8, 1}},
    {9, {200, 30, 20, 2.4000000953674316, 1.399999976158142, 0.33000001311302185, 0.33000001311302185, 8, 5, 7, 1}},
    {10, {100, 10, 5, 2.5, 1.5, 0.30000001192092896, 0.30000001192092896, 6, 4, 5, 1}},
    {11, {50, 10, 5, 2.5, 1.5, 0.20000000298023224, 0.20000000298023224, 6, 4, 5, 1}},
};

const ZVNLevelParams kLevel1 = kRows[0].p;

}  // namespace

TEST(LevelRules, RisingLevelByLevelHoldsEachRowExactly)
{
    ZVNLevelParams held{};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.level);
        held = rules::paramsForLevel(held, row.level);
        expectParams(held, row.p);
    }
}

// A row's kept fields come from what is held, whatever that is; the rest from the row.
TEST(LevelRules, KeptFieldsComeFromTheHeldValues)
{
    const ZVNLevelParams held{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const ZVNLevelParams three = rules::paramsForLevel(held, 3);
    EXPECT_EQ(three.speedLimit, 800.0);
    EXPECT_EQ(three.birdInterval, 15.0);
    EXPECT_EQ(three.flyInterval, 9.0);
    EXPECT_EQ(three.birdFirstDelay, 10.0);
    EXPECT_EQ(three.flyFirstDelay, 11.0);
    // Level 6 sets every field: nothing is kept.
    expectParams(rules::paramsForLevel(held, 6), kRows[5].p);
}

TEST(LevelRules, OtherLevelNumbersTakeTheFirstRow)
{
    for (int level : {0, 1, 12, -3}) {
        SCOPED_TRACE(level);
        const ZVNLevelParams row = rules::levelTableRow(level);
        EXPECT_EQ(row.speedLimit, 1000.0);
        EXPECT_EQ(row.awakeDelay, 0.5);
        EXPECT_EQ(row.catchDelay, 0.5);
        EXPECT_LT(row.birdInterval, 0.0);  // left as it was
    }
    EXPECT_EQ(rules::levelTableRow(11).speedLimit, 50.0);
    EXPECT_EQ(rules::levelTableRow(2).speedLimit, 900.0);
}

TEST(LevelRules, EveryTenCapturesRaiseTheLevelUpToEleven)
{
    const struct {
        int captured, level;
    } cases[] = {{0, 0},   {9, 0},   {10, 2},   {19, 2},   {20, 3},   {55, 6},
                 {90, 10}, {99, 10}, {100, 11}, {101, 11}, {1000, 11}};
    for (const auto& c : cases) EXPECT_EQ(rules::levelForCaptures(c.captured), c.level) << c.captured << " captures";
}

TEST(DragRules, SpeedIsTheVerticalRiseOverTheSampledSpan)
{
    constexpr double kFrame = 1.0 / 60;
    EXPECT_DOUBLE_EQ(rules::dragSpeed(2.f, 300.f, 2.25f, 200.f, kFrame), 400.0);
    EXPECT_DOUBLE_EQ(rules::dragSpeed(2.f, 200.f, 2.25f, 300.f, kFrame), 400.0);  // upwards counts alike
    EXPECT_DOUBLE_EQ(rules::dragSpeed(2.f, 300.f, 2.25f, 300.f, kFrame), 0.0);
    // Samples of one play time moved within one frame step.
    EXPECT_DOUBLE_EQ(rules::dragSpeed(3.f, 300.f, 3.f, 290.f, kFrame), 600.0);
    EXPECT_DOUBLE_EQ(rules::dragSpeed(3.f, 300.f, 3.f, 290.f, 1.0 / 30), 300.0);
    // The differences are taken in float: at a late play time the span is float's, not the decimal one.
    const float late = 1000.1f;
    const double span = static_cast<double>(late - 1000.f);
    EXPECT_EQ(rules::dragSpeed(1000.f, 100.f, late, 0.f, kFrame), 100.0 / span);
}

struct VerdictCase {
    const char* name;
    double speed;
    CatState cat;
    float stirredFor;
    rules::DragVerdict verdict;
};
std::ostream& operator<<(std::ostream& out, const VerdictCase& c) { return out << c.name; }

class DragVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

// Level 1: the cat stirs at 500 px/s, wakes at 300 px/s 0.5 s after stirring, catches at 1000 px/s.
TEST_P(DragVerdictTest, AtLevelOne)
{
    const VerdictCase& c = GetParam();
    EXPECT_EQ(rules::judgeDrag(c.speed, c.cat, c.stirredFor, kLevel1), c.verdict);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using V = rules::DragVerdict;
INSTANTIATE_TEST_SUITE_P(
    Table, DragVerdictTest,
    ::testing::Values(VerdictCase{"SleepingBelowStir", 499.99, kCatStateSleep, 0.f, V::none},
                      VerdictCase{"SleepingAtStir", 500, kCatStateSleep, 0.f, V::stir},
                      VerdictCase{"SleepingBelowLimit", 999.99, kCatStateSleep, 0.f, V::stir},
                      VerdictCase{"SleepingAtLimit", 1000, kCatStateSleep, 0.f, V::caught},
                      VerdictCase{"StirringFastButTooSoon", 999, kCatStatePreAwake, 0.49f, V::none},
                      VerdictCase{"StirringAtTheDelay", 300, kCatStatePreAwake, 0.5f, V::wake},
                      VerdictCase{"StirringBelowWake", 299.99, kCatStatePreAwake, 5.f, V::none},
                      VerdictCase{"StirringAtLimitTooSoon", 1000, kCatStatePreAwake, 0.f, V::caught},
                      VerdictCase{"AwakeBelowLimit", 999, kCatStateAwake, 5.f, V::none},
                      VerdictCase{"AwakeAtLimit", 1000, kCatStateAwake, 5.f, V::caught},
                      VerdictCase{"NoCatBelowLimit", 999, kCatStateNone, 5.f, V::none},
                      VerdictCase{"NoCatAtLimit", 1000, kCatStateNone, 0.f, V::caught},
                      VerdictCase{"InfiniteSpeed", kInf, kCatStateSleep, 0.f, V::caught},
                      VerdictCase{"NotANumberMeetsNothing", kNaN, kCatStateSleep, 0.f, V::none},
                      VerdictCase{"NotANumberStirring", kNaN, kCatStatePreAwake, 5.f, V::none}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// The level's own thresholds decide: 400 px/s leaves level 1 asleep and stirs level 4.
TEST(DragRules, ThresholdsAreTheLevels)
{
    const ZVNLevelParams level4 = rules::paramsForLevel(kLevel1, 4);
    EXPECT_EQ(rules::judgeDrag(400, kCatStateSleep, 0.f, kLevel1), V::none);
    EXPECT_EQ(rules::judgeDrag(400, kCatStateSleep, 0.f, level4), V::stir);
    EXPECT_EQ(rules::judgeDrag(150, kCatStatePreAwake, 0.44f, level4), V::wake);
    EXPECT_EQ(rules::judgeDrag(150, kCatStatePreAwake, 0.43f, level4), V::none);
    EXPECT_EQ(rules::judgeDrag(700, kCatStateSleep, 0.f, level4), V::caught);
}

TEST(CatchRules, AnAwakeCatCatchesAHeldTreatOnceItsDelayIsOver)
{
    const struct {
        CatState cat;
        bool holding;
        double playTime;
        bool caught;
    } cases[] = {
        {kCatStateAwake, true, 10.49, false},   {kCatStateAwake, true, 10.5, true},
        {kCatStateAwake, true, 30.0, true},     {kCatStateAwake, false, 30.0, false},
        {kCatStatePreAwake, true, 30.0, false}, {kCatStateSleep, true, 30.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playTime);
        EXPECT_EQ(rules::catchesThePlayer(c.cat, c.holding, c.playTime, 10.f, 0.5), c.caught);
    }
}

TEST(VisitorRules, BirdsComeInTheirOrderRoundAndRound)
{
    EXPECT_EQ(rules::nextBirdIndex(-1, 4), 0);
    EXPECT_EQ(rules::nextBirdIndex(0, 4), 1);
    EXPECT_EQ(rules::nextBirdIndex(2, 4), 3);
    EXPECT_EQ(rules::nextBirdIndex(3, 4), 0);
    EXPECT_EQ(rules::nextBirdIndex(0, 1), 0);
}

TEST(VisitorRules, OnlyAPositiveDelayBooksAVisit)
{
    EXPECT_FALSE(rules::booksVisit(0));
    EXPECT_FALSE(rules::booksVisit(-1));
    EXPECT_TRUE(rules::booksVisit(0.001));
    EXPECT_TRUE(rules::booksVisit(20));
}
