// JSON reading with its nesting limit (objects and arrays alike, any depth of
// input refused without exhausting the stack), exactly one value per text,
// and numbers beyond the double range.
#include "engine/Json.h"
#include "Nested.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using testsupport::nested;

struct JsonCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string text;
    std::string error;  // "" : read
};
// Found by googletest when it prints a parameter. Without it a failure could dump the whole text,
// 300001 characters for the object case with 50000 levels.
void PrintTo(const JsonCase& c, std::ostream* out) { *out << c.name; }

class JsonParseTest : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonParseTest, GivesTheErrorOfEachText)
{
    picojson::value value;
    EXPECT_EQ(eng::json::parse(GetParam().text, value), GetParam().error);
}

const std::string kTooDeep = "nested deeper than 16 levels";
INSTANTIATE_TEST_SUITE_P(
    Documents, JsonParseTest,
    testing::Values(
        JsonCase{"SixteenObjects", nested("{\"a\":", "}", 16), ""}, JsonCase{"SixteenArrays", nested("[", "]", 16), ""},
        JsonCase{"SixteenMixed", nested("{\"a\":[", "]}", 8), ""},
        JsonCase{"SeventeenObjects", nested("{\"a\":", "}", 17), kTooDeep},
        JsonCase{"SeventeenArrays", nested("[", "]", 17), kTooDeep},
        JsonCase{"SeventeenMixed", "[" + nested("{\"a\":[", "]}", 8) + "]", kTooDeep},
        JsonCase{"FiftyThousandObjects", nested("{\"a\":", "}", 50000), kTooDeep},
        JsonCase{"FiftyThousandArrays", nested("[", "]", 50000), kTooDeep},
        JsonCase{"Syntax", "{\"a\":oops}", "syntax error at line 1 near: oops}"},
        JsonCase{"BlanksAround", " \r\n\t{\"a\":1} \n\t\r ", ""},
        JsonCase{"TextAfterTheObject", "{\"a\":1} trailing", "text after the value at line 1 near: trailing"},
        JsonCase{"ASecondValue", "{\"a\":1}\n\n{\"b\":2}\nmore", "text after the value at line 3 near: {\"b\":2}"},
        JsonCase{"AStrayZeroByte", std::string("[1]\0", 4), "text after the value at line 1 near: "},
        JsonCase{"ByteOrderMarkBefore", "\xEF\xBB\xBF{\"a\":1}", "syntax error at line 1 near: \xEF\xBB\xBF{\"a\":1}"}),
    [](const testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

// One value beyond the double range costs that value, not the document: it
// reads as the largest double of its sign, for the caller's range check.
TEST(Json, NumbersBeyondTheDoubleRangeReadAsTheLargestDouble)
{
    picojson::value value;
    ASSERT_EQ(eng::json::parse("[1e999,-1e999,1e308,1e-999]", value), "");
    const picojson::array& numbers = value.get<picojson::array>();
    EXPECT_EQ(numbers[0].get<double>(), std::numeric_limits<double>::max());
    EXPECT_EQ(numbers[1].get<double>(), -std::numeric_limits<double>::max());
    EXPECT_EQ(numbers[2].get<double>(), 1e308);
    EXPECT_EQ(numbers[3].get<double>(), 0.0) << "too small reads as 0";
}

// The limit counts levels open at once, not containers read: siblings and
// closed containers give their level back.
TEST(Json, SiblingsDoNotAddUp)
{
    std::string text = "[";
    // The outer array is one level and each sibling opens 15 more, which lands exactly on 16. If
    // closing a container failed to give back even one level, the second sibling would already be
    // refused.
    for (int i = 0; i < 1000; ++i) text += (i ? "," : "") + nested("{\"a\":", "}", 15);
    text += "]";
    picojson::value value;
    EXPECT_EQ(eng::json::parse(text, value), "");
    ASSERT_TRUE(value.is<picojson::array>());
    EXPECT_EQ(value.get<picojson::array>().size(), 1000u);
}

}  // namespace
