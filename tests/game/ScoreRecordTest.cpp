// Score records: booking games, formatting, leaderboard bookkeeping and JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Entities/ZVNScoreInfoEntity.h"
#include "GameFixture.h"
#include "engine/Json.h"

namespace {

// A record configured as the game manager configures its score records.
eng::RefPtr<ZVNScoreInfoEntity> makeRecord(ScoreOrder order, int decimals = 0, const std::string& unit = "item")
{
    // The defaults suit tests that care only about the order: no decimals, and "item" as a unit
    // that is easy to spot at the end of formatted text.
    eng::RefPtr<ZVNScoreInfoEntity> record = eng::adopt(new ZVNScoreInfoEntity());
    record->setOrder(order);
    record->setDecimals(decimals);
    record->setUnit(unit);
    return record;
}

// A parse error is reported as a non-fatal failure with the text in its message, so the calling
// test still runs on with whatever value the parser left.
picojson::value parse(const std::string& text)
{
    picojson::value value;
    // picojson::parse returns its error message, and an empty string means success.
    const std::string error = picojson::parse(value, text);
    EXPECT_EQ(error, "") << text;
    return value;
}

}  // namespace

TEST(ScoreRecord, FreshRecordIsAscendingAndEmpty)
{
    // Built directly instead of through makeRecord, which would overwrite the order, decimals and
    // unit whose starting values are checked here.
    eng::RefPtr<ZVNScoreInfoEntity> record = eng::adopt(new ZVNScoreInfoEntity());
    EXPECT_EQ(record->getOrder(), ASC);
    EXPECT_EQ(record->getPlayCount(), 0);
    EXPECT_EQ(record->getHighScore(), 0);
    EXPECT_EQ(record->getTotalScore(), 0);
    EXPECT_EQ(record->getSubmittedScore(), 0);
    EXPECT_EQ(record->getLastScore(), 0);
    EXPECT_EQ(record->getPrefix(), "");
    EXPECT_EQ(record->getUnit(), "");
    EXPECT_EQ(record->getDecimals(), 0);
}

// One sequence of games for one record: order and scores are the input, the remaining numbers are
// what the getters must return after the last game.
struct BookingCase {
    const char* name;
    ScoreOrder order;
    std::vector<double> scores;
    int playCount;
    double highScore, totalScore, lastScore;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BookingCase; without it a failing case would be printed as raw bytes.
void PrintTo(const BookingCase& c, std::ostream* os) { *os << c.name; }

class ScoreBooking : public ::testing::TestWithParam<BookingCase> {};

TEST_P(ScoreBooking, CountsPlaysKeepsBestAndTotal)
{
    const BookingCase& c = GetParam();
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(c.order);
    // The games go into one record in sequence, so each result builds on the one before.
    // Descending {5, 3, 9} sets the best to 5, leaves it at 3 and raises it at 9, with a total of
    // 17.
    for (double score : c.scores) record->updateScore(score);
    EXPECT_EQ(record->getPlayCount(), c.playCount);
    EXPECT_DOUBLE_EQ(record->getHighScore(), c.highScore);
    EXPECT_DOUBLE_EQ(record->getTotalScore(), c.totalScore);
    EXPECT_DOUBLE_EQ(record->getLastScore(), c.lastScore);
    EXPECT_EQ(record->getSubmittedScore(), 0) << "booking a game never touches the submitted score";
}

// A score of zero or less raises the play count and becomes the last score, but enters neither
// best nor total: ascending {6, -1} gives 2 plays, best 6, total 6, last -1. A best of 0 stands
// for no best yet, which is why ascending {0, 8} ends with 8 although 0 is lower.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreBooking,
                         ::testing::Values(BookingCase{"ZeroOnlyCountsThePlay", DESC, {0}, 1, 0, 0, 0},
                                           BookingCase{"NegativeOnlyCountsThePlay", DESC, {-4}, 1, 0, 0, -4},
                                           BookingCase{"DescendingKeepsHighest", DESC, {5, 3, 5}, 3, 5, 13, 5},
                                           BookingCase{"DescendingNewBest", DESC, {5, 3, 9}, 3, 9, 17, 9},
                                           BookingCase{"AscendingKeepsLowest", ASC, {5, 3, 4}, 3, 3, 12, 4},
                                           BookingCase{"AscendingFirstPositiveIsBest", ASC, {0, 8}, 2, 8, 8, 8},
                                           BookingCase{"AscendingNegativeIgnored", ASC, {6, -1}, 2, 6, 6, -1}),
                         [](const ::testing::TestParamInfo<BookingCase>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the suite and hold no spaces or punctuation.
                             return std::string(info.param.name);
                         });

// The first three members are the input; text is the exact string expected, with the unit attached
// without a space when withUnit is set.
struct FormatCase {
    int decimals;
    double score;
    bool withUnit;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.score << " with " << c.decimals << " decimals"; }

class ScoreFormatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScoreFormatting, TruncatesToTheShownDecimals)
{
    const FormatCase& c = GetParam();
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC, c.decimals);
    // Digits beyond the shown ones are cut by rounding down, not towards zero: 2.99 with one
    // decimal gives 2.9, but -0.5 with none gives -1. Missing decimals are filled up, so 3 with
    // two decimals reads 3.00.
    EXPECT_EQ(record->getFormattedScore(c.score, c.withUnit), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreFormatting,
                         ::testing::Values(FormatCase{0, 12.7, true, "12item"}, FormatCase{0, 12.7, false, "12"},
                                           FormatCase{0, 12, false, "12"}, FormatCase{0, 0, true, "0item"},
                                           FormatCase{0, 19, false, "19"}, FormatCase{0, 1234567, false, "1234567"},
                                           FormatCase{0, -0.5, false, "-1"}, FormatCase{2, 0.129, false, "0.12"},
                                           FormatCase{2, 3, true, "3.00item"}, FormatCase{1, 2.99, false, "2.9"}));

TEST(ScoreRecord, PlaceholderForNoScore)
{
    // The placeholder takes no score, yet follows the same unit switch as a formatted score.
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC);
    EXPECT_EQ(record->getFormattedScoreDef(true), "---item");
    EXPECT_EQ(record->getFormattedScoreDef(false), "---");
}

TEST(ScoreRecord, FixedPointRate)
{
    // Each pair is a number of decimals and the power of ten expected for it: 3 gives 1000. A
    // negative number of decimals counts as none and gives 1.
    const std::vector<std::pair<int, int>> cases = {{-1, 1}, {0, 1}, {1, 10}, {3, 1000}, {6, 1000000}};
    for (const auto& c : cases) EXPECT_EQ(ZVNInfoBaseEntity::getFixedPointRate(c.first), c.second) << c.first;
}

TEST(ScoreRecord, JsonHasTheFourSavedMembers)
{
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC);
    record->updateScore(12);
    record->updateScore(7);
    record->setSubmittedScore(4);
    const picojson::object json = record->getJsonObject();
    // Exactly four members also means that the last score is not saved. The check is fatal because
    // the lookups below would throw on a missing key.
    ASSERT_EQ(json.size(), 4u);
    EXPECT_EQ(json.at("playCount").get<double>(), 2);
    EXPECT_EQ(json.at("highScore").get<double>(), 12);
    EXPECT_EQ(json.at("totalScore").get<double>(), 19);
    // The saved key is spelled with a single "t" in the middle. Changing the spelling would make
    // existing saves lose this value on reading.
    EXPECT_EQ(json.at("submitedScore").get<double>(), 4);
}

TEST(ScoreRecord, JsonRoundTripRestoresSavedFieldsAndLeavesLastScore)
{
    eng::RefPtr<ZVNScoreInfoEntity> written = makeRecord(DESC);
    written->updateScore(31.5);
    written->updateScore(2);
    written->setSubmittedScore(20);

    eng::RefPtr<ZVNScoreInfoEntity> read = makeRecord(DESC);
    // The written record's last score is 2, so 99 surviving the read proves that the field is
    // neither restored nor reset.
    read->setLastScore(99);
    read->setJsonValue(picojson::value(written->getJsonObject()));
    EXPECT_EQ(read->getPlayCount(), 2);
    EXPECT_DOUBLE_EQ(read->getHighScore(), 31.5);
    EXPECT_DOUBLE_EQ(read->getTotalScore(), 33.5);
    EXPECT_DOUBLE_EQ(read->getSubmittedScore(), 20);
    EXPECT_DOUBLE_EQ(read->getLastScore(), 99);
}

// The JSON text to read and the four saved fields expected afterwards; a field the text cannot
// change keeps its starting value.
struct JsonReadCase {
    const char* name;
    const char* json;
    int playCount;
    double highScore, totalScore, submittedScore;
};

void PrintTo(const JsonReadCase& c, std::ostream* os) { *os << c.name; }

class ScoreJsonReading : public ::testing::TestWithParam<JsonReadCase> {};

// Starting from playCount 1, best 5, total 5, submitted 2.
TEST_P(ScoreJsonReading, SkipsWhatIsNotANumber)
{
    const JsonReadCase& c = GetParam();
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC);
    // Non-zero starting values let a field that was kept be told from one that was reset to 0.
    record->updateScore(5);
    record->setSubmittedScore(2);
    record->setJsonValue(parse(c.json));
    EXPECT_EQ(record->getPlayCount(), c.playCount);
    EXPECT_DOUBLE_EQ(record->getHighScore(), c.highScore);
    EXPECT_DOUBLE_EQ(record->getTotalScore(), c.totalScore);
    EXPECT_DOUBLE_EQ(record->getSubmittedScore(), c.submittedScore);
}

// Play counts round to the nearest integer with halves going away from zero, so 2.5 becomes 3 and
// -2.5 becomes -3; a negative count is accepted. Members are judged one by one, so a bad type next
// to a good number does not stop the good one from loading.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreJsonReading,
    ::testing::Values(JsonReadCase{"PlayCountRoundsUp", R"({"playCount":2.6})", 3, 5, 5, 2},
                      JsonReadCase{"PlayCountHalfAwayFromZero", R"({"playCount":2.5})", 3, 5, 5, 2},
                      JsonReadCase{"PlayCountNegativeHalf", R"({"playCount":-2.5})", -3, 5, 5, 2},
                      JsonReadCase{"PlayCountAsStringIgnored", R"({"playCount":"7"})", 1, 5, 5, 2},
                      JsonReadCase{"ExponentForms",
                                   R"({"playCount":1e1,"highScore":2.5E+1,"totalScore":-0,"submitedScore":4e-1})", 10,
                                   25, 0, 0.4},
                      JsonReadCase{"WrongTypesSkippedOneByOne",
                                   R"({"playCount":true,"highScore":[1],"totalScore":null,"submitedScore":8})", 1, 5, 5,
                                   8},
                      JsonReadCase{"CorrectlySpelledKeyIsNotTheSavedOne", R"({"submittedScore":8})", 1, 5, 5, 2},
                      JsonReadCase{"ArrayDoesNothing", R"([1,2,3])", 1, 5, 5, 2},
                      JsonReadCase{"NumberDoesNothing", R"(4)", 1, 5, 5, 2},
                      JsonReadCase{"EmptyObjectDoesNothing", R"({})", 1, 5, 5, 2}),
    [](const ::testing::TestParamInfo<JsonReadCase>& info) { return std::string(info.param.name); });

// One rule for every number: a value that does not fit its field (a play
// count that rounds to no 32-bit integer, a score beyond 2^53 in size) is
// logged and the field kept; the other members still load, and the record
// counts what it could not use.
TEST(ScoreRecord, NumbersOutOfTheirRangeAreLoggedAndKept)
{
    // The folder is declared before the platform so that it is destroyed after it and still exists
    // while the platform shuts down.
    game_test::TempFolder folder;
    eng::HeadlessPlatform platform(game_test::bareOptions(folder.path()));
    struct Case {
        const char* json;
        std::vector<std::string> logLines;  // after "ZVNScoreInfoEntity::setJsonValue()："
        int playCount;
        double highScore;
        int skipped;
    };
    // The colon at the end is the full-width character, and the comparison with the log is exact,
    // so an ASCII colon here would fail every case that expects a line.
    const std::string kLine = "ZVNScoreInfoEntity::setJsonValue()：";
    // The range is checked after rounding: 2147483647.4 rounds to the largest int and loads,
    // 2147483647.5 rounds one past it and is refused. A score of exactly 2^53 still fits in either
    // sign. Members of the wrong type are counted as skipped but not logged, as the last case
    // shows. The smallest int is written as -2147483647 - 1 because the literal 2147483648 does
    // not fit an int.
    const Case cases[] = {
        {R"({"playCount":2147483647,"highScore":9})", {}, 2147483647, 9, 0},
        {R"({"playCount":-2147483648,"highScore":9})", {}, -2147483647 - 1, 9, 0},
        {R"({"playCount":2147483647.4,"highScore":9})", {}, 2147483647, 9, 0},
        {R"({"playCount":2147483647.5,"highScore":9})", {"playCount 2147483647.5 is out of range; kept 1"}, 1, 9, 1},
        {R"({"playCount":1e10,"highScore":9})", {"playCount 10000000000 is out of range; kept 1"}, 1, 9, 1},
        {R"({"playCount":-3e9,"highScore":9})", {"playCount -3000000000 is out of range; kept 1"}, 1, 9, 1},
        {R"({"playCount":2,"highScore":9007199254740992})", {}, 2, 9007199254740992.0, 0},
        {R"({"playCount":2,"highScore":-9007199254740992})", {}, 2, -9007199254740992.0, 0},
        {R"({"playCount":2,"highScore":9007199254740994})",
         {"highScore 9007199254740994 is out of range; kept 5"},
         2,
         5,
         1},
        {R"({"playCount":2,"highScore":1e308})", {"highScore 1e+308 is out of range; kept 5"}, 2, 5, 1},
        {R"({"playCount":2,"totalScore":1e999})",
         {"totalScore 1.7976931348623157e+308 is out of range; kept 5"},
         2,
         5,
         1},
        {R"({"playCount":-1e999,"submitedScore":-1e999})",
         {"playCount -1.7976931348623157e+308 is out of range; kept 1",
          "submitedScore -1.7976931348623157e+308 is out of range; kept 0"},
         1,
         5,
         2},
        {R"({"playCount":"2","highScore":[9]})", {}, 1, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC);
        // Booking 5 gives the play count 1 and the best and total 5 that the "kept" messages
        // quote; the submitted score stays 0.
        record->updateScore(5);
        // Cleared after the setup, so that the log compared below holds only what reading the JSON
        // wrote.
        platform.clearLog();
        picojson::value value;
        // This parser turns 1e999 into the largest finite double, which is why the expected lines
        // show 1.7976931348623157e+308 and not infinity.
        ASSERT_EQ(eng::json::parse(c.json, value), "");
        record->setJsonValue(value);
        EXPECT_EQ(record->getPlayCount(), c.playCount);
        EXPECT_DOUBLE_EQ(record->getHighScore(), c.highScore);
        EXPECT_EQ(record->getSkippedMembers(), c.skipped);
        std::vector<std::string> expected;
        for (const std::string& line : c.logLines) expected.push_back(kLine + line);
        // Comparing whole lists checks the order of the lines and catches extra ones, including in
        // the cases that expect silence.
        EXPECT_EQ(platform.logLines(), expected);
    }
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC);
    record->setJsonValue(parse("[1]"));
    EXPECT_EQ(record->getSkippedMembers(), 1) << "a record that is no object is lost whole";
    // The same record is used again on purpose: the count falls from 1 to 0, so it describes the
    // latest read and does not add up over several.
    record->setJsonValue(picojson::value());
    EXPECT_EQ(record->getSkippedMembers(), 0) << "a missing record loses nothing";
}

TEST(ScoreRecord, PlayCountStopsAtTheLargestInt)
{
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC);
    // One below the limit, so the first game reaches the largest int and the second must leave the
    // count there.
    record->setPlayCount(2147483646);
    record->updateScore(3);
    EXPECT_EQ(record->getPlayCount(), 2147483647);
    record->updateScore(4);
    EXPECT_EQ(record->getPlayCount(), 2147483647) << "no wrap to a negative count";
    EXPECT_DOUBLE_EQ(record->getTotalScore(), 7) << "the game is still booked";
    EXPECT_DOUBLE_EQ(record->getLastScore(), 4);
}

TEST(ScoreRecord, NullValueLeavesEverything)
{
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC);
    record->updateScore(5);
    // A default-constructed picojson value is null, which stands for a record absent from the
    // save.
    record->setJsonValue(picojson::value());
    EXPECT_EQ(record->getPlayCount(), 1);
    EXPECT_DOUBLE_EQ(record->getHighScore(), 5);
}

struct SubmitCase {
    const char* name;
    ScoreOrder order;
    double submittedBefore, score;
    double submittedAfter;
    const char* logLine;
};

void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }

// Submitting writes to the log, so each case gets a fresh headless platform whose lines can be
// read back.
class ScoreSubmission : public ::testing::TestWithParam<SubmitCase> {
protected:
    void SetUp() override
    {
        platform_ = std::make_unique<eng::HeadlessPlatform>(game_test::bareOptions(folder_.path()));
    }
    // The platform is ended here, while the folder it was given still exists.
    void TearDown() override { platform_.reset(); }
    game_test::TempFolder folder_;
    std::unique_ptr<eng::HeadlessPlatform> platform_;
};

TEST_P(ScoreSubmission, BooksAndLogsOneLine)
{
    const SubmitCase& c = GetParam();
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(c.order);
    record->setSubmittedScore(c.submittedBefore);
    platform_->clearLog();
    record->updateSubmittedScore(c.score);
    EXPECT_DOUBLE_EQ(record->getSubmittedScore(), c.submittedAfter);
    // Fatal, because the next line indexes the first entry and would read past the end of an empty
    // log.
    ASSERT_EQ(platform_->logLines().size(), 1u);
    EXPECT_EQ(platform_->logLines()[0], c.logLine);
}

// Ascending treats a submitted 0 as nothing sent and logs "new", while descending compares with 0
// like any other score. An equal score is no improvement. When the stored value stays, the line
// shows the score that was tried: ascending 9 against 7 logs 9 and keeps 7. Six decimals appear
// although the record is set to none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreSubmission,
    ::testing::Values(SubmitCase{"AscFirst", ASC, 0, 12, 12, "ScoreSubmitted: new -> 「12.000000」 (ASC)"},
                      SubmitCase{"AscBetter", ASC, 12, 7.5, 7.5, "ScoreSubmitted: 「12.000000」 -> 「7.500000」 (ASC)"},
                      SubmitCase{"AscNotBetter", ASC, 7, 9, 7, "ScoreSubmitted: 「9.000000」 (ASC)"},
                      SubmitCase{"AscEqual", ASC, 7, 7, 7, "ScoreSubmitted: 「7.000000」 (ASC)"},
                      SubmitCase{"DescBetter", DESC, 3, 12, 12, "ScoreSubmitted: 「3.000000」 -> 「12.000000」 (DESC)"},
                      SubmitCase{"DescFirst", DESC, 0, 1, 1, "ScoreSubmitted: 「0.000000」 -> 「1.000000」 (DESC)"},
                      SubmitCase{"DescNotBetter", DESC, 12, 12, 12, "ScoreSubmitted: 「12.000000」 (DESC)"}),
    [](const ::testing::TestParamInfo<SubmitCase>& info) { return std::string(info.param.name); });

TEST(ScoreRecord, SubmitScoreIsTheBestUntilItWasSent)
{
    struct Case {
        ScoreOrder order;
        double high, submitted, last, expected;
    };
    // The best is returned while it beats the submitted score in the record's order, otherwise the
    // last game: descending 20 against 10 gives 20, against 30 gives the last score 5. Ascending
    // also returns the best when the submitted score is 0, since 3 is not lower than 0 and would
    // otherwise lose.
    const std::vector<Case> cases = {
        {DESC, 20, 10, 5, 20},                     // best not yet sent
        {DESC, 20, 20, 5, 5},                      // best already sent: the last game
        {DESC, 20, 30, 5, 5},  {ASC, 3, 0, 9, 3},  // nothing sent yet
        {ASC, 3, 5, 9, 3},                         // a better (lower) best than the one sent
        {ASC, 3, 3, 9, 9},
    };
    for (const Case& c : cases) {
        eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(c.order);
        // The fields are set directly because booking games could not produce each combination,
        // such as a submitted score better than the best.
        record->setHighScore(c.high);
        record->setSubmittedScore(c.submitted);
        record->setLastScore(c.last);
        EXPECT_DOUBLE_EQ(record->getSubmitScore(), c.expected)
            << "order " << c.order << " high " << c.high << " submitted " << c.submitted;
    }
}

TEST(ScoreRecord, NameWithPrefixIsLogged)
{
    game_test::TempFolder folder;
    eng::HeadlessPlatform platform(game_test::bareOptions(folder.path()));
    eng::RefPtr<ZVNScoreInfoEntity> record = makeRecord(DESC);
    // The underscore belongs to the prefix; the name is joined to it with no separator added.
    record->setPrefix("normal_");
    EXPECT_EQ(record->getNameWithPrefix("highScore"), "normal_highScore");
    EXPECT_TRUE(platform.logContains("normal_highScore"));
}
