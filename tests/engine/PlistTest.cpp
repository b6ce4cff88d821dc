// XML property lists read into values, including files that are missing or broken.
#include "DataTestEnv.h"
#include "Nested.h"

#include "engine/PropertyList.h"

#include <string>

namespace {

using datatest::DataTest;
using eng::Value;

// Reads property lists from data files and from text in memory, then checks the values that come
// out and the lines logged on the way. A list that can't be read gives an empty dictionary and one
// log line, so the tests look at both and a silent failure can't pass. Small parameter structs
// carry file names or generated text into the broken-file and depth tests. The conversion test at
// the end uses neither files nor the log: it builds values directly and compares them with a
// table.
class PlistTest : public DataTest {};

TEST_F(PlistTest, ReadsEveryValueKindAndNesting)
{
    Value::Dictionary d = eng::plist::readDictionaryFile("engine/plist/all_types.plist");
    EXPECT_TRUE(logLines().empty());
    ASSERT_EQ(d.size(), 11u);
    EXPECT_EQ(d["name"].type(), Value::Type::String);
    // XML character data can't hold a bare ampersand, so the reader must have decoded it; the kana
    // show that multi-byte text survives.
    EXPECT_EQ(d["name"].asString(), "ねこ & treats");
    EXPECT_EQ(d["empty"].asString(), "");
    // XML parsers often drop text made only of blanks, so this string would come back empty if the
    // reader let that happen.
    EXPECT_EQ(d["spaces"].asString(), "  ");
    EXPECT_EQ(d["count"].type(), Value::Type::Integer);
    EXPECT_EQ(d["count"].asInt(), -42);
    EXPECT_EQ(d["ratio"].type(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(d["ratio"].asDouble(), 25.0);
    EXPECT_EQ(d["yes"].type(), Value::Type::Bool);
    EXPECT_TRUE(d["yes"].asBool());
    EXPECT_FALSE(d["no"].asBool());
    EXPECT_EQ(d["born"].asString(), "2012-03-04T05:06:07Z");
    EXPECT_EQ(d["blob"].asString(), "AAEC");

    const Value::Array& list = d["list"].asArray();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    ASSERT_TRUE(list[2].isDictionary());
    // An ASSERT, because the next line indexes element 0, which an empty array doesn't have.
    ASSERT_EQ(list[2]["deep"].asArray().size(), 1u);
    EXPECT_FLOAT_EQ(list[2]["deep"].asArray()[0].asFloat(), 3.25f);
    EXPECT_TRUE(list[3].isArray());
    EXPECT_TRUE(list[3].asArray().empty());

    EXPECT_EQ(d["nested"]["inner"]["point"].asString(), "{12.5,-3}");
    // An absent key gives a None value that can itself be looked up, so a chain of keys needs no
    // check at each step.
    EXPECT_TRUE(d["nested"]["missing"]["deeper"].isNone());
    EXPECT_TRUE(d["nested"].has("inner"));
    EXPECT_FALSE(d["nested"].has("point"));
}

struct BrokenCase {
    const char* file;
    // A fragment the log line must contain, not the whole line.
    const char* logText;
};

// googletest prints the parameter of a failing case through this operator, so the report shows the
// path and not the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BrokenCase& b) { return os << b.file; }

// DataTest already is the fixture, so only the parameter interface is added; TestWithParam would
// bring in a second testing::Test base.
class BrokenPlistTest : public DataTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPlistTest, GivesAnEmptyDictionaryAndOneLogLine)
{
    Value::Dictionary d = eng::plist::readDictionaryFile(GetParam().file);
    EXPECT_TRUE(d.empty());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find(GetParam().logText), std::string::npos) << logLines()[0];
}

// An empty file counts as malformed because XML needs a root element. The array case is different:
// its XML parses, and only the kind of root is refused.
INSTANTIATE_TEST_SUITE_P(Files, BrokenPlistTest,
                         testing::Values(BrokenCase{"engine/plist/nowhere.plist", "not found"},
                                         BrokenCase{"engine/plist/broken.plist", "not well-formed"},
                                         BrokenCase{"engine/plist/empty.plist", "not well-formed"},
                                         BrokenCase{"engine/plist/array_root.plist", "no dictionary at its root"}));

TEST_F(PlistTest, ParsesTextInMemoryAndSkipsAKeyWithoutValue)
{
    // "lonely" is followed by another key and "b" by the end of the dictionary, so neither has a
    // value. Both are dropped without a log line and "a" keeps its own value.
    Value::Dictionary d = eng::plist::parseDictionary(
        "<plist><dict><key>lonely</key><key>a</key><integer>3</integer><key>b</key></dict></plist>", "inline");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d["a"].asInt(), 3);
    EXPECT_TRUE(logLines().empty());

    // The plist wrapper is optional: a dict may be the root element itself.
    Value::Dictionary bare = eng::plist::parseDictionary("<dict><key>k</key><true/></dict>", "bare");
    EXPECT_TRUE(bare["k"].asBool());

    EXPECT_TRUE(eng::plist::parseDictionary("<plist><dict>", "torn").empty());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("\"torn\""), std::string::npos) << "the line names the origin";
}

// Dictionaries and arrays `levels` deep below the root dictionary.
std::string nestedPlist(int levels, const char* open, const char* close)
{
    // Each opening text ends where a value is expected, so the next level becomes that value and
    // the integer lands in the innermost container.
    return "<plist><dict><key>top</key>" + testsupport::nested(open, close, levels, "<integer>7</integer>") +
           "</dict></plist>";
}

struct DepthCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    int levels;  // below the root dictionary
    const char* open;
    const char* close;
    bool read;
};
void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.name; }

class PlistDepthTest : public DataTest, public testing::WithParamInterface<DepthCase> {};

// A list nested deeper than 32 levels (root included) is refused whole, with
// one line, before it can exhaust the stack; 32 levels still read.
TEST_P(PlistDepthTest, DeepListsAreRefusedWhole)
{
    const DepthCase& c = GetParam();
    Value::Dictionary d = eng::plist::parseDictionary(nestedPlist(c.levels, c.open, c.close), "deep");
    if (c.read) {
        // The root holds just "top", however deep its value goes.
        EXPECT_EQ(d.size(), 1u);
        EXPECT_TRUE(logLines().empty());
        return;
    }
    EXPECT_TRUE(d.empty());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "PropertyList: \"deep\" nests deeper than 32 levels");
}

// 31 levels plus the root make 32, the deepest list accepted; 32 plus the root make 33, the first
// refused.
INSTANTIATE_TEST_SUITE_P(Lists, PlistDepthTest,
                         testing::Values(DepthCase{"ThirtyTwoLevels", 31, "<dict><key>k</key>", "</dict>", true},
                                         DepthCase{"ThirtyThreeDictionaries", 32, "<dict><key>k</key>", "</dict>",
                                                   false},
                                         DepthCase{"ThirtyThreeArrays", 32, "<array>", "</array>", false},
                                         DepthCase{"DeepDictionaries", 100000, "<dict><key>k</key>", "</dict>", false},
                                         DepthCase{"DeepArrays", 100000, "<array>", "</array>", false}),
                         [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

struct ConversionCase {
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
    const char* asString;
};

TEST(ValueConversion, FollowsPropertyListRules)
{
    // Text is read as a number up to the first character that doesn't fit, and fractions are cut
    // toward zero, so "-3.75" gives -3. "yes" and "true" are true although their number is 0. In
    // these rows reals print in a short form that still reads back exactly: 2.9 stays "2.9", while
    // 0.1 + 0.2 needs 17 digits.
    const ConversionCase cases[] = {
        {Value::fromString("12abc"), 12, 12.0, true, "12abc"},
        {Value::fromString("-3.75"), -3, -3.75, true, "-3.75"},
        {Value::fromString("yes"), 0, 0.0, true, "yes"},
        {Value::fromString("true"), 0, 0.0, true, "true"},
        {Value::fromString("0"), 0, 0.0, false, "0"},
        {Value::fromString("cat"), 0, 0.0, false, "cat"},
        {Value::fromInteger(7), 7, 7.0, true, "7"},
        {Value::fromReal(2.9), 2, 2.9, true, "2.9"},
        {Value::fromReal(0.1 + 0.2), 0, 0.1 + 0.2, true, "0.30000000000000004"},
        {Value::fromBool(true), 1, 1.0, true, "true"},
        {Value::fromBool(false), 0, 0.0, false, "false"},
        {Value(), 0, 0.0, false, ""},
        {Value::fromArray({Value::fromInteger(1)}), 0, 0.0, false, ""},
        // Out of int's range: saturated, not wrapped.
        {Value::fromString("99999999999"), 2147483647, 99999999999.0, true, "99999999999"},
        {Value::fromInteger(-99999999999LL), -2147483647 - 1, -99999999999.0, true, "-99999999999"},
        {Value::fromReal(1e20), 2147483647, 1e20, true, "1e+20"},
        {Value::fromReal(-1e20), -2147483647 - 1, -1e20, true, "-1e+20"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // Asking for the wrong kind of container gives an empty one, so callers can loop over the
    // result without checking the type.
    EXPECT_TRUE(Value::fromString("x").asArray().empty());
    EXPECT_TRUE(Value::fromInteger(1).asDictionary().empty());
    EXPECT_TRUE(Value::fromInteger(1)["key"].isNone());
}

}  // namespace
