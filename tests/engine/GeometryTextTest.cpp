// Text forms of points, sizes and rectangles as sheet and shape files write them.
#include "DataTestEnv.h"

#include "engine/Geometry.h"
#include "engine/GeometryText.h"

namespace {

using datatest::DataTest;

// Parses braced number texts into points, sizes and rectangles and compares them component by
// component with a table. Each row names the parser to use through kind, and the parameterised
// test runs once per row. Points and sizes fill the first two numbers and leave the others zero,
// so one loop can compare all three kinds. A malformed row expects zeros and one log line, a good
// row expects an empty log.
struct TextCase {
    const char* text;
    char kind;  // 'p' point, 's' size, 'r' rect
    float a, b, c, d;
    bool malformed;
};

// googletest uses this to print a row when it reports a test. Tabs and newlines are written as
// escapes so that the text stays on one line and its whitespace can be seen.
std::ostream& operator<<(std::ostream& os, const TextCase& t)
{
    os << t.kind << " \"";
    for (const char* c = t.text; *c; ++c) {
        if (*c == '\t')
            os << "\\t";
        else if (*c == '\n')
            os << "\\n";
        else
            os << *c;
    }
    return os << "\"";
}

// Good rows cover blanks around numbers and braces, a leading plus, a missing digit before the
// point and exponents in either case. Malformed rows cover a wrong number of components, missing
// or extra braces, trailing text, "nan", and 1e999, which is too large for a float.
const TextCase kCases[] = {
    {"{2,-2}", 'p', 2, -2, 0, 0, false},
    {"{2, 125}", 'p', 2, 125, 0, 0, false},
    {"{ -29.5,43.65 }", 'p', -29.5f, 43.65f, 0, 0, false},
    {"{1e2,-3.5E-1}", 'p', 100, -0.35f, 0, 0, false},
    {"{+3,.5}", 'p', 3, 0.5f, 0, 0, false},
    {"\t{ 0 , 0 }\n", 'p', 0, 0, 0, 0, false},
    {"{280,88}", 's', 280, 88, 0, 0, false},
    {"{0.5, 1e-1}", 's', 0.5f, 0.1f, 0, 0, false},
    {"{{2,2},{1280,800}}", 'r', 2, 2, 1280, 800, false},
    {"{ {0, 6} , {280,80} }", 'r', 0, 6, 280, 80, false},
    {"{{-1.5e1,2.25},{3,4E0}}", 'r', -15, 2.25f, 3, 4, false},
    // Malformed: each gives zero and one log line.
    {"", 'p', 0, 0, 0, 0, true},
    {"{7}", 'p', 0, 0, 0, 0, true},
    {"{7,8", 'p', 0, 0, 0, 0, true},
    {"7,8", 'p', 0, 0, 0, 0, true},
    {"{a,b}", 'p', 0, 0, 0, 0, true},
    {"{7,8}x", 'p', 0, 0, 0, 0, true},
    {"{nan,1}", 'p', 0, 0, 0, 0, true},
    {"{1e999,1}", 'p', 0, 0, 0, 0, true},
    {"{{2,2},{1,1}}", 'p', 0, 0, 0, 0, true},
    {"{5,6,7}", 's', 0, 0, 0, 0, true},
    {"{{2,2},{1280}}", 'r', 0, 0, 0, 0, true},
    {"{{2,2}{3,4}}", 'r', 0, 0, 0, 0, true},
    {"{2,2,3,4}", 'r', 0, 0, 0, 0, true},
};

// Joins the headless fixture, whose log the test reads, with the row supplied through GetParam().
class GeometryTextTest : public DataTest, public testing::WithParamInterface<TextCase> {};

TEST_P(GeometryTextTest, ParsesOrGivesZeroWithOneLogLine)
{
    const TextCase& t = GetParam();
    // Starts at zero because the point and size branches set two components only, and the rows
    // hold zero for the other two.
    float got[4] = {0, 0, 0, 0};
    if (t.kind == 'p') {
        eng::Point p = eng::pointFromString(t.text);
        got[0] = p.x, got[1] = p.y;
    } else if (t.kind == 's') {
        eng::Size s = eng::sizeFromString(t.text);
        got[0] = s.width, got[1] = s.height;
    } else {
        eng::Rect r = eng::rectFromString(t.text);
        got[0] = r.origin.x, got[1] = r.origin.y, got[2] = r.size.width, got[3] = r.size.height;
    }
    const float want[4] = {t.a, t.b, t.c, t.d};
    // Malformed rows hold zeros as well, so this loop also checks the fallback value without a
    // branch of its own.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "component " << i;
    if (t.malformed) {
        // Exactly one line per bad text. The assertion stops the test before the lines below index
        // an empty log.
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find("malformed"), std::string::npos) << logLines()[0];
        EXPECT_NE(logLines()[0].find(t.text), std::string::npos) << "the line names the text";
    } else {
        EXPECT_TRUE(logLines().empty());
    }
}

// Makes one test per row, so a failing text is reported by itself and the remaining rows still
// run.
INSTANTIATE_TEST_SUITE_P(Table, GeometryTextTest, testing::ValuesIn(kCases));

}  // namespace
