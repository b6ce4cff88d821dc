// Bitmap fonts as generators write them, and the labels laid out with them.
#include "DataTestEnv.h"

#include "engine/BMFont.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"

namespace {

using datatest::DataTest;
using eng::BMFont;
using eng::LabelBMFont;
using eng::Rect;
using eng::Size;

class LabelTest : public DataTest {
protected:
    // Uses EXPECT because googletest's ASSERT macros return without a value and so do not compile
    // in a function that returns one. A failed load is reported with the font's name.
    LabelBMFont* label(const std::string& text, const char* font = "engine/fonts/digits.fnt")
    {
        LabelBMFont* l = LabelBMFont::create(text, font);
        EXPECT_NE(l, nullptr) << font;
        return l;
    }
    // Reduces the label to its rectangles, in the order the glyphs were laid out, so that a test
    // can compare a whole layout in one check.
    static std::vector<Rect> quads(const LabelBMFont& l)
    {
        std::vector<Rect> out;
        for (const auto& g : l.glyphs()) out.push_back(g.quad);
        return out;
    }
};

TEST_F(LabelTest, ParsesAStandardFontWithCountsAndKerning)
{
    BMFont* font = BMFont::fontForFile("engine/fonts/digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->lineHeight(), 40);
    EXPECT_FLOAT_EQ(font->base(), 32);
    const eng::BMFontGlyph* one = font->glyph('1');
    ASSERT_NE(one, nullptr);
    // The rectangle is in texture pixels, measured from the top left of the page. Offsets and
    // advance are layout units and are affected by the content scale factor.
    EXPECT_EQ(one->pixelRect, Rect(2, 2, 12, 28));
    EXPECT_FLOAT_EQ(one->xOffset, 1);
    EXPECT_FLOAT_EQ(one->yOffset, 4);
    EXPECT_FLOAT_EQ(one->xAdvance, 16);
    EXPECT_NE(font->glyph(12397), nullptr) << "code points above the byte range";
    EXPECT_EQ(font->glyph('9'), nullptr);
    EXPECT_FLOAT_EQ(font->kerning('1', 'A'), -3);
    // Kerning belongs to an ordered pair. The font lists '1' before 'A' but not the reverse, and a
    // pair that is not listed gives 0 rather than an error.
    EXPECT_FLOAT_EQ(font->kerning('A', '1'), 0);
    ASSERT_NE(font->page(0), nullptr);
    EXPECT_EQ(font->page(0)->pixelSize(), Size(64, 64));
    EXPECT_EQ(font->page(1), nullptr);
    // Compares pointers, not contents: asking for the same file again must return the very same
    // object.
    EXPECT_EQ(BMFont::fontForFile("engine/fonts/digits.fnt"), font) << "cached by file";
    EXPECT_TRUE(logLines().empty());
}

// CRLF, fields in any order, extra spaces, a quoted page name with a space,
// float values, no "chars count" or "kernings count" lines.
TEST_F(LabelTest, ParsesAFontAsLooseGeneratorsWriteIt)
{
    BMFont* font = BMFont::fontForFile("engine/fonts/quirky.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->lineHeight(), 20.5f);
    EXPECT_FLOAT_EQ(font->base(), 12);
    const eng::BMFontGlyph* b = font->glyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pixelRect, Rect(1, 1, 8, 10));
    EXPECT_FLOAT_EQ(b->xOffset, 0.5f);
    EXPECT_FLOAT_EQ(b->yOffset, 2);
    EXPECT_FLOAT_EQ(b->xAdvance, 9.5f);
    ASSERT_NE(font->glyph('C'), nullptr);
    EXPECT_FLOAT_EQ(font->kerning('B', 'C'), -1.5f);
    ASSERT_NE(font->page(0), nullptr);
    const std::string& page = font->page(0)->path();
    // Compares only the end of the path, because the part before it depends on where the test data
    // lies. The space in the file name must survive the parsing.
    EXPECT_EQ(page.substr(page.size() - std::string("engine/fonts/page one.png").size()), "engine/fonts/page one.png");
    EXPECT_TRUE(logLines().empty());
}

TEST_F(LabelTest, GlyphsArePlacedFromTheLineTopWithKerning)
{
    LabelBMFont* l = label("1A");
    // '1': pen 0 + xoffset 1, top 40 - yoffset 4, 12 x 28. Pen 16, kerning -3.
    // 'A': pen 13 + xoffset -2, top 40 - 8, 20 x 24. Pen 31.
    EXPECT_EQ(quads(*l), (std::vector<Rect>{Rect(1, 8, 12, 28), Rect(11, 8, 20, 24)}));
    EXPECT_EQ(l->getContentSize(), Size(31, 40));
    EXPECT_EQ(l->getAnchorPoint(), eng::Point(0.5f, 0.5f));

    LabelBMFont* reversed = label("A1");
    // 'A' starts at pen 0 with offset -2 and may therefore stick out to the left of the label. It
    // advances the pen by 18, no kerning applies, and '1' lands at 18 + 1 = 19.
    EXPECT_EQ(quads(*reversed), (std::vector<Rect>{Rect(-2, 8, 20, 24), Rect(19, 8, 12, 28)})) << "kerning is ordered";
}

struct LayoutCase {
    const char* text;
    std::vector<Rect> quads;
    Size size;
};

// An empty text still has the height of one line. The space draws no quad but moves the pen from
// 16 to 26, so the second '1' is at 27. An unknown character adds neither quad nor advance, which
// leaves the second '1' at 17. With two lines the height is 80 and the first line is the upper
// one: 80 - 4 - 28 = 48. The width is that of the widest line.
TEST_F(LabelTest, LayoutTable)
{
    const LayoutCase cases[] = {
        {"", {}, Size(0, 40)},
        {"1 1", {Rect(1, 8, 12, 28), Rect(27, 8, 12, 28)}, Size(42, 40)},
        {"1?1", {Rect(1, 8, 12, 28), Rect(17, 8, 12, 28)}, Size(32, 40)},  // '?' is not in the font
        {"1\n11", {Rect(1, 48, 12, 28), Rect(1, 8, 12, 28), Rect(17, 8, 12, 28)}, Size(32, 80)},
        {"\xe3\x81\xad", {Rect(0, 8, 30, 30)}, Size(32, 40)},      // U+306D
        {"\xff\x31\xe3\x81", {Rect(1, 8, 12, 28)}, Size(16, 40)},  // stray and cut-off bytes are skipped
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.text);
        LabelBMFont* l = label(c.text);
        EXPECT_EQ(quads(*l), c.quads);
        EXPECT_EQ(l->getContentSize(), c.size);
    }
}

TEST_F(LabelTest, SetStringLaysOutAgain)
{
    LabelBMFont* l = label("1");
    l->setString("1A\n1");
    EXPECT_EQ(l->getString(), "1A\n1");
    EXPECT_EQ(l->glyphs().size(), 3u);
    // The size follows the new text: the wider line "1A" gives 31 and two lines give 80. Glyphs of
    // the old text must not linger, hence exactly 3.
    EXPECT_EQ(l->getContentSize(), Size(31, 80));
    l->setString("");
    EXPECT_TRUE(l->glyphs().empty());
}

TEST_F(LabelTest, MetricsAreDividedByTheContentScaleFactor)
{
    // Set before the label is made, so the font is loaded under this factor.
    eng::Director::instance().setContentScaleFactor(2);
    LabelBMFont* l = label("11");
    EXPECT_FLOAT_EQ(l->getFont()->lineHeight(), 20);
    // Every metric is halved: offset 1 becomes 0.5, the 12 x 28 glyph 6 x 14, and the advance 16
    // becomes 8, which puts the second '1' at 8 + 0.5.
    EXPECT_EQ(quads(*l), (std::vector<Rect>{Rect(0.5f, 4, 6, 14), Rect(8.5f, 4, 6, 14)}));
    EXPECT_EQ(l->getContentSize(), Size(16, 20));
    EXPECT_EQ(l->glyphs()[0].pixelRect, Rect(2, 2, 12, 28)) << "texture pixels stay pixels";
}

TEST_F(LabelTest, DrawEmitsOneTintedQuadPerGlyph)
{
    LabelBMFont* l = label("1A");
    l->setColor({255, 0, 128});
    l->setOpacity(255);
    eng::DrawList list;
    eng::AffineTransform world;
    world.tx = 10;
    l->draw(list, world, 0.2f);
    // Four corners for each of the two glyphs.
    ASSERT_EQ(list.vertices().size(), 8u);
    ASSERT_EQ(list.commands().size(), 1u) << "one page, one draw call";
    EXPECT_EQ(list.commands()[0].texture, l->getFont()->page(0));
    const eng::Vertex& bl = list.vertices()[0];
    // The world transform shifts by 10 and the glyph itself starts at 1.
    EXPECT_FLOAT_EQ(bl.x, 11);
    EXPECT_FLOAT_EQ(bl.y, 8);
    EXPECT_FLOAT_EQ(bl.u, 2.f / 64);
    // Texture v grows downwards, so the bottom corner takes the lower edge of the pixel rectangle,
    // 2 + 28 = 30, and the top corner takes 2.
    EXPECT_FLOAT_EQ(bl.v, 30.f / 64);
    // Vertex 2 is the corner diagonally opposite vertex 0, so the two together fix the whole
    // texture rectangle.
    const eng::Vertex& tr = list.vertices()[2];
    EXPECT_FLOAT_EQ(tr.u, 14.f / 64);
    EXPECT_FLOAT_EQ(tr.v, 2.f / 64);
    for (const eng::Vertex& v : list.vertices()) {
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.g, 0);
        EXPECT_EQ(v.b, 128);
        // The label's opacity times the parent's: 255 * 0.2 = 51. The colour channels stay as set
        // and are not multiplied by the alpha.
        EXPECT_EQ(v.a, 51);
    }
}

// A faded-out label (the HUD's centre labels end at opacity 0) costs no draw call.
TEST_F(LabelTest, AFadedOutLabelDrawsNothing)
{
    LabelBMFont* l = label("1A");
    l->setOpacity(0);
    eng::DrawList list;
    l->draw(list, eng::AffineTransform::identity(), 1.f);
    EXPECT_EQ(list.drawCallCount(), 0u);
    l->setOpacity(255);
    l->draw(list, eng::AffineTransform::identity(), 0.f);
    EXPECT_EQ(list.drawCallCount(), 0u) << "a fully transparent parent";
    // The same label with both opacities up draws its 8 vertices, which shows that the earlier
    // zeros came from the fading and not from an empty label.
    l->draw(list, eng::AffineTransform::identity(), 1.f);
    EXPECT_EQ(list.vertices().size(), 8u);
}

struct BrokenFont {
    const char* file;
    // A fragment of the expected message. The test searches for it, so the rest of the wording may
    // change.
    const char* logText;
};

std::ostream& operator<<(std::ostream& os, const BrokenFont& b) { return os << b.file; }

// LabelTest already derives from googletest's Test class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class BrokenFontTest : public LabelTest, public testing::WithParamInterface<BrokenFont> {};

TEST_P(BrokenFontTest, CreateGivesNullAndALogLine)
{
    EXPECT_EQ(LabelBMFont::create("1", GetParam().file), nullptr);
    // Must be an ASSERT, since the next line calls back(), which is undefined on an empty vector.
    // Only the newest log line is examined.
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines().back().find(GetParam().logText), std::string::npos) << logLines().back();
}

// One failure for each stage of loading: the font file is absent, the page image it names is
// absent, or the line with the common metrics is absent. A font without its page gives no label at
// all, rather than one that draws nothing.
INSTANTIATE_TEST_SUITE_P(Fonts, BrokenFontTest,
                         testing::Values(BrokenFont{"engine/fonts/nowhere.fnt",
                                                    "\"engine/fonts/nowhere.fnt\" not found"},
                                         BrokenFont{"engine/fonts/missing_page.fnt", "gone.png"},
                                         BrokenFont{"engine/fonts/no_common.fnt", "no common line"}));

TEST_F(LabelTest, PagesAreTakenFromBesideTheFontFoundThroughTheSearchOrder)
{
    // search/hd has an "f.png" too, but the font itself is only in search/sd.
    eng::FileUtils::instance().setResourceRoot(std::string(TOBRIX_TEST_DATA) + "/engine/fonts/search");
    // "hd" is searched first. A page looked up by name through this order would come from hd and
    // not match the font's glyph rectangles, so it has to be taken from the font's own directory.
    eng::FileUtils::instance().setSearchPaths({"hd", "sd"});
    BMFont* font = BMFont::fontForFile("f.fnt");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->page(0), nullptr);
    const std::string& page = font->page(0)->path();
    // The 9 characters of "/sd/f.png" include the directory, which is what tells the two images
    // apart.
    EXPECT_EQ(page.substr(page.size() - 9), "/sd/f.png") << page;
    EXPECT_TRUE(logLines().empty());
}

TEST_F(LabelTest, TheGameFontsLoadWithEveryDigit)
{
    // Leaves the test data for the real resources of the game, so this test fails when a shipped
    // font is broken or lacks a digit.
    eng::FileUtils::instance().setResourceRoot(eng::defaultResourceRoot());
    eng::FileUtils::instance().setSearchPaths({"sd"});
    for (const char* name : {"fnt_score.fnt", "fnt_total_score.fnt", "fnt_version.fnt"}) {
        BMFont* font = BMFont::fontForFile(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_GT(font->lineHeight(), 0) << name;
        for (char c = '0'; c <= '9'; ++c) EXPECT_NE(font->glyph(static_cast<std::uint32_t>(c)), nullptr) << name << c;
        ASSERT_NE(font->page(0), nullptr);
        EXPECT_GT(font->page(0)->pixelSize().width, 0) << name;
    }
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // line, so front() is valid.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

}  // namespace
