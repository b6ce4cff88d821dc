// Bitmap-font labels reach the screen: glyphs where the layout puts them, in
// the label's colour, and nothing where the text has none.
#include "RenderFixture.h"

#include <fstream>

namespace rendertest {
namespace {

class LabelRenderTest : public RenderTest {
protected:
    // An 8 x 8 page: glyph "A" is its left half, solid white (premultiplied);
    // glyph "B" its right half, white on the top four rows only.
    std::string writeFont()
    {
        std::vector<Rgba> page(64, Rgba{0, 0, 0, 0});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (x < 4 || y < 4) page[y * 8 + x] = kWhite;
        writePng("font.png", 8, 8, page);
        std::string fnt = folder_.path() + "/font.fnt";
        std::ofstream out(fnt);
        out << "info face=\"Test\" size=8\n"
               "common lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1 packed=0\n"
               "page id=0 file=\"font.png\"\n"
               "chars count=2\n"
               "char id=65 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n"
               "char id=66 x=4 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n";
        return fnt;
    }
};

TEST_F(LabelRenderTest, GlyphsShowInTheLabelsColourWhereTheLayoutPutsThem)
{
    eng::LabelBMFont* label = eng::LabelBMFont::create("AB", writeFont());
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    label->setScale(2);  // "A" covers x 10..18, "B" x 26..34, both y 10..26
    label->setColor({255, 0, 0});
    runNewScene()->addChild(label);

    eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 14, 18), kRed)) << "A, middle";
    EXPECT_TRUE(colourNear(pixel(image, 22, 18), kBlack)) << "between the glyphs";
    EXPECT_TRUE(colourNear(pixel(image, 30, 22), kRed)) << "B, upper half";
    EXPECT_TRUE(colourNear(pixel(image, 30, 13), kBlack)) << "B, empty lower half";
    EXPECT_TRUE(colourNear(pixel(image, 45, 18), kBlack)) << "past the text";
    EXPECT_EQ(lastDrawCalls(), 1u) << "glyphs of one page share a draw call";
}

TEST_F(LabelRenderTest, ChangedTextIsDrawnAnew)
{
    eng::LabelBMFont* label = eng::LabelBMFont::create("A", writeFont());
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    label->setScale(2);
    runNewScene()->addChild(label);
    EXPECT_TRUE(colourNear(pixel(render(), 30, 22), kBlack)) << "no second glyph yet";

    label->setString("AB");
    eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 30, 22), kWhite)) << "second glyph appeared";

    label->setString("");
    image = render();
    EXPECT_TRUE(colourNear(pixel(image, 14, 18), kBlack)) << "empty text draws nothing";
    EXPECT_EQ(lastDrawCalls(), 0u);
}

}  // namespace
}  // namespace rendertest
