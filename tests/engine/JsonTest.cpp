// JSON reading with its nesting limit: objects and arrays alike, any depth
// of input refused without exhausting the stack.
#include "engine/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The innermost value is the plain number 1, which opens no level: nested("[", "]", 2) gives
// "[[1]]". An opening text with two brackets counts double, so 8 rounds of "{\"a\":[" make 16
// levels.
std::string nested(const std::string& open, const std::string& close, int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "1";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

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

class JsonDepthTest : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonDepthTest, ReadsUpToSixteenLevels)
{
    picojson::value value;
    EXPECT_EQ(eng::json::parse(GetParam().text, value), GetParam().error);
}

const std::string kTooDeep = "nested deeper than 16 levels";
// The cases sit on both sides of the limit. SeventeenMixed is one outer array around 8 pairs, 1 +
// 8 * 2 = 17. The cases with 50000 levels must give the same error as those with 17. 1e999 is
// valid JSON but larger than a double can hold, so it gets an error of its own.
INSTANTIATE_TEST_SUITE_P(Documents, JsonDepthTest,
                         testing::Values(JsonCase{"SixteenObjects", nested("{\"a\":", "}", 16), ""},
                                         JsonCase{"SixteenArrays", nested("[", "]", 16), ""},
                                         JsonCase{"SixteenMixed", nested("{\"a\":[", "]}", 8), ""},
                                         JsonCase{"SeventeenObjects", nested("{\"a\":", "}", 17), kTooDeep},
                                         JsonCase{"SeventeenArrays", nested("[", "]", 17), kTooDeep},
                                         JsonCase{"SeventeenMixed", "[" + nested("{\"a\":[", "]}", 8) + "]", kTooDeep},
                                         JsonCase{"FiftyThousandObjects", nested("{\"a\":", "}", 50000), kTooDeep},
                                         JsonCase{"FiftyThousandArrays", nested("[", "]", 50000), kTooDeep},
                                         JsonCase{"Syntax", "{\"a\":oops}", "syntax error at line 1 near: oops}"},
                                         JsonCase{"BeyondDouble", "[1e999]", "number out of range"}),
                         [](const testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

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
