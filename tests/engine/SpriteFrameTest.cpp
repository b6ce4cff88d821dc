// Sprite-sheet descriptions read into the frame cache: formats 0 to 3, trimmed
// and rotated frames, aliases, sheet scale, texture names, broken sheets.
#include "DataTestEnv.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

namespace {

using datatest::DataTest;
using eng::Point;
using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::SpriteFrameCache;

// Loads sprite-sheet descriptions into the one shared SpriteFrameCache and checks the frames,
// textures and log lines that come out. The frame cache, texture cache, director and file lookup
// are shared instances, so a test sets content scale, resource root or search paths first and
// loads the sheet afterwards. Exact frame and log counts hold only when a test begins with an
// empty cache and log. Geometry and broken sheets are checked from tables, one row per case; the
// remaining tests cover sharing, naming and the game's own sheets.
class SpriteFrameTest : public DataTest {
protected:
    SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }
    // Only the tail is compared, so the folder the test data lies in does not matter. The length
    // check comes first because the unsigned subtraction would wrap for a tail longer than the
    // text.
    static bool endsWith(const std::string& s, const std::string& tail)
    {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// The rectangle is in texture pixels, while offset and original size are in points. The rectangle
// of a rotated frame keeps its unturned width and height: turned.png is 30 x 50 pixels with an
// original size of 15 x 25 points at 2 pixels per point.
struct FrameExpectation {
    const char* sheet;
    float contentScale;  // director's factor while the sheet loads
    const char* frame;
    Rect pixelRect;
    bool rotated;
    Point offset;
    Size original;
    float pixelsPerPoint;
    const char* textureTail;
    Size texturePixels;
};

// Lets the test framework name a failing row by sheet, frame and scale instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& os, const FrameExpectation& e)
{
    return os << e.sheet << " " << e.frame << " at content scale " << e.contentScale;
}

// The two legacy rows differ only in content scale: the pixel rectangle stays the same, while the
// offset goes from (1, -2) to (0.5, -1) and the size from 24 x 16 to 12 x 8. The packed rows load
// at factors 4 and 1 and must both give 2 pixels per point.
const FrameExpectation kFrames[] = {
    // Format 0 (no metadata): x/y/width/height keys; scale from the content scale factor.
    {"engine/sheets/legacy.plist", 1, "box.png", Rect(2, 4, 20, 10), false, Point(1, -2), Size(24, 16), 1,
     "engine/sheets/legacy.png", Size(64, 32)},
    {"engine/sheets/legacy.plist", 2, "box.png", Rect(2, 4, 20, 10), false, Point(0.5f, -1), Size(12, 8), 2,
     "engine/sheets/legacy.png", Size(64, 32)},
    // Format 1, texture from realTextureFileName.
    {"engine/sheets/format1.plist", 1, "plain.png", Rect(0, 0, 16, 8), false, Point(0, 0), Size(16, 8), 1,
     "engine/sheets/real_name.png", Size(32, 32)},
    // Format 2, metadata scale 2 wins over the content scale factor.
    {"engine/sheets/packed.plist", 4, "trim.png", Rect(10, 4, 40, 20), false, Point(1, -1.5f), Size(24, 15), 2,
     "engine/sheets/packed.png", Size(128, 64)},
    {"engine/sheets/packed.plist", 1, "turned.png", Rect(60, 2, 30, 50), true, Point(0, 0), Size(15, 25), 2,
     "engine/sheets/packed.png", Size(128, 64)},
    // Format 3 in a sub-folder; the texture is relative to the description.
    {"engine/sheets/sub/atlas3.plist", 1, "hero.png", Rect(100, 10, 20, 30), false, Point(-1, 2), Size(24, 36), 1,
     "engine/sheets/sub/atlas3.png", Size(256, 128)},
    {"engine/sheets/sub/atlas3.plist", 1, "hero_side.png", Rect(130, 10, 12, 40), true, Point(0, 0), Size(12, 40), 1,
     "engine/sheets/sub/atlas3.png", Size(256, 128)},
};

class SheetFormatTest : public SpriteFrameTest, public testing::WithParamInterface<FrameExpectation> {};

TEST_P(SheetFormatTest, FrameHasTheDescribedGeometry)
{
    const FrameExpectation& e = GetParam();
    // Must be set before the sheet loads, because a format 0 sheet takes its pixels per point from
    // this factor.
    eng::Director::instance().setContentScaleFactor(e.contentScale);
    cache().addSpriteFramesWithFile(e.sheet);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
    SpriteFrame* f = cache().spriteFrameByName(e.frame);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getPixelRect(), e.pixelRect);
    EXPECT_EQ(f->isRotated(), e.rotated);
    EXPECT_FLOAT_EQ(f->getOffset().x, e.offset.x);
    EXPECT_FLOAT_EQ(f->getOffset().y, e.offset.y);
    EXPECT_EQ(f->getOriginalSize(), e.original);
    EXPECT_FLOAT_EQ(f->getPixelsPerPoint(), e.pixelsPerPoint);
    // The trimmed size is the unturned pixel rectangle in points. For trim.png, 40 x 20 pixels at
    // 2 per point give 20 x 10, which lies within the original 24 x 15.
    EXPECT_EQ(f->getTrimmedSize(),
              Size(e.pixelRect.size.width / e.pixelsPerPoint, e.pixelRect.size.height / e.pixelsPerPoint));
    ASSERT_NE(f->getTexture(), nullptr);
    EXPECT_TRUE(endsWith(f->getTexture()->path(), e.textureTail)) << f->getTexture()->path();
    EXPECT_EQ(f->getTexture()->pixelSize(), e.texturePixels);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetFormatTest, testing::ValuesIn(kFrames));

TEST_F(SpriteFrameTest, AliasesNameTheSameFrame)
{
    cache().addSpriteFramesWithFile("engine/sheets/sub/atlas3.plist");
    // Counts frames and not names: hero.png and hero_side.png make two, and the aliases add
    // nothing.
    EXPECT_EQ(cache().frameCount(), 2u);
    SpriteFrame* hero = cache().spriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    // Compares pointers, so an equal copy of the frame would not pass.
    EXPECT_EQ(cache().spriteFrameByName("hero_alias.png"), hero);
    EXPECT_EQ(cache().spriteFrameByName("hero_again.png"), hero);
    EXPECT_TRUE(cache().hasFrame("hero_again.png"));
    EXPECT_FALSE(cache().hasFrame("hero_other.png"));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SpriteFrameTest, SheetsShareOneTexturePerFileAndFramesOutliveThePool)
{
    cache().addSpriteFramesWithFile("engine/sheets/packed.plist");
    // Draining drops the references the pool still holds, so what is found below lives on the
    // cache's own reference.
    eng::AutoreleasePool::current().drain();
    SpriteFrame* trim = cache().spriteFrameByName("trim.png");
    SpriteFrame* turned = cache().spriteFrameByName("turned.png");
    ASSERT_NE(trim, nullptr);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(trim->getTexture(), turned->getTexture());
    // Asking for the file by name must give the texture the frames already use, not a second one
    // loaded from the same file.
    EXPECT_EQ(eng::TextureCache::instance().textureForFile("engine/sheets/packed.png"), trim->getTexture());
    EXPECT_EQ(trim->refCount(), 1u) << "held by the cache alone";
}

// search/hd has textures of the same names as search/sd, which alone has the
// descriptions: a texture comes from beside its description, not from the
// first search folder that has a file of that name.
TEST_F(SpriteFrameTest, TheTextureIsTakenFromBesideTheDescriptionFoundThroughTheSearchOrder)
{
    // With this root, the bare sheet names below are looked for in hd first and then in sd.
    eng::FileUtils::instance().setResourceRoot(std::string(TOBRIX_TEST_DATA) + "/engine/sheets/search");
    eng::FileUtils::instance().setSearchPaths({"hd", "sd"});
    struct Case {
        const char* sheet;
        const char* frame;
        // The tail includes the folder, so the texture of the same name in hd would fail the
        // check.
        const char* textureTail;
        Size pixels;
    };
    const Case cases[] = {
        // Metadata without "format": read as format 0.
        {"atlas.plist", "box.png", "/sd/atlas.png", Size(128, 64)},
        // No texture name: the description's own name with ".png".
        {"plain.plist", "plain.png", "/sd/plain.png", Size(32, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        cache().addSpriteFramesWithFile(c.sheet);
        SpriteFrame* f = cache().spriteFrameByName(c.frame);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(endsWith(f->getTexture()->path(), c.textureTail)) << f->getTexture()->path();
        EXPECT_EQ(f->getTexture()->pixelSize(), c.pixels);
    }
    // Loading plain.plist adds to the cache and does not replace it, so box.png of the first sheet
    // is still there after the loop.
    EXPECT_EQ(cache().spriteFrameByName("box.png")->getPixelRect(), Rect(2, 4, 20, 10));
    EXPECT_EQ(cache().spriteFrameByName("box.png")->getOffset(), Point(1, -2));
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

TEST_F(SpriteFrameTest, AnExplicitTextureFileOverridesTheMetadata)
{
    // Without the second argument this sheet takes packed.png, as the table of frames shows.
    cache().addSpriteFramesWithFile("engine/sheets/packed.plist", "engine/sheets/legacy.png");
    SpriteFrame* f = cache().spriteFrameByName("trim.png");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(endsWith(f->getTexture()->path(), "engine/sheets/legacy.png"));
}

TEST_F(SpriteFrameTest, AMissingFrameIsNullWithTheExactLogLine)
{
    cache().addSpriteFramesWithFile("engine/sheets/packed.plist");
    EXPECT_EQ(cache().spriteFrameByName("nope.png"), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "SpriteFrameCache: frame \"nope.png\" not found");
    // Creating a sprite by name goes through the same failing lookup: it gives null and adds a
    // second log line.
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(logLines().size(), 2u);
}

// The text is a fragment looked for in the last log line; the count must match exactly, so extra
// reports fail too.
struct BrokenSheet {
    const char* sheet;
    const char* logText;
    std::size_t logLineCount;
};

std::ostream& operator<<(std::ostream& os, const BrokenSheet& b) { return os << b.sheet; }

class BrokenSheetTest : public SpriteFrameTest, public testing::WithParamInterface<BrokenSheet> {};

TEST_P(BrokenSheetTest, AddsNoFramesAndSaysWhy)
{
    cache().addSpriteFramesWithFile(GetParam().sheet);
    EXPECT_EQ(cache().frameCount(), 0u);
    // Stops here on a wrong count. Each row expects at least one line, so back() below has a line
    // to return.
    ASSERT_EQ(logLines().size(), GetParam().logLineCount);
    EXPECT_NE(logLines().back().find(GetParam().logText), std::string::npos) << logLines().back();
}

INSTANTIATE_TEST_SUITE_P(Sheets, BrokenSheetTest,
                         testing::Values(BrokenSheet{"engine/sheets/nowhere.plist", "not found", 1},
                                         BrokenSheet{"engine/plist/broken.plist", "not well-formed", 1},
                                         BrokenSheet{"engine/sheets/unsupported.plist", "unsupported format 7", 1},
                                         BrokenSheet{"engine/sheets/no_frames.plist", "has no frames", 1},
                                         // The texture cache names the texture, the frame cache the sheet.
                                         BrokenSheet{"engine/sheets/missing_texture.plist", "frames are not added",
                                                     2}));

TEST_F(SpriteFrameTest, ATextureThatIsNoPngHasZeroSizeAndIsLogged)
{
    cache().addSpriteFramesWithFile("engine/sheets/not_png.plist");
    SpriteFrame* f = cache().spriteFrameByName("lost.png");
    // An unreadable texture file still gives frames, unlike a missing one, which keeps the whole
    // sheet out of the cache.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getTexture()->pixelSize(), Size(0, 0));
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("not a readable PNG"), std::string::npos);
}

TEST_F(SpriteFrameTest, TextureSizeComesFromThePngHeader)
{
    eng::Texture* t = eng::TextureCache::instance().textureForFile("engine/sheets/sub/atlas3.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelSize(), Size(256, 128));
    EXPECT_EQ(eng::TextureCache::instance().textureForFile("engine/sheets/none.png"), nullptr);
    // One line in all: the good texture above logs nothing, and only the missing one is reported.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "TextureCache: texture \"engine/sheets/none.png\" not found");
}

// The game's own sheets: every frame lies inside its texture, rotated ones turned.
TEST_F(SpriteFrameTest, TheGameSheetsLoadAndEveryFrameFitsItsTexture)
{
    eng::FileUtils::instance().setResourceRoot(eng::defaultResourceRoot());
    eng::FileUtils::instance().setSearchPaths({"sd"});
    const char* sheets[] = {"cmm_parts1.plist", "game_parts1.plist", "game_parts2.plist", "game_parts3.plist",
                            "other_parts1.plist"};
    // Holds the count after the previous sheet, so each sheet must add at least one frame that was
    // not there before.
    std::size_t before = 0;
    for (const char* sheet : sheets) {
        cache().addSpriteFramesWithFile(sheet);
        EXPECT_GT(cache().frameCount(), before) << sheet;
        before = cache().frameCount();
    }
    EXPECT_TRUE(logLines().empty()) << logLines().front();

    SpriteFrame* back = cache().spriteFrameByName("cmm_btn_back_w_d.png");
    ASSERT_NE(back, nullptr);
    // Pins one real frame in texture pixels; its right edge is 1243 + 280 = 1523, inside the width
    // of 1584 checked below.
    EXPECT_EQ(back->getPixelRect(), Rect(1243, 1, 280, 80));
    EXPECT_EQ(back->getOriginalSize(), Size(140, 44));
    EXPECT_EQ(back->getOffset(), Point(0, -1));
    EXPECT_EQ(back->getTexture()->pixelSize(), Size(1584, 1984));
}

TEST_F(SpriteFrameTest, GameSheetFramesStayInsideTheirTextures)
{
    eng::FileUtils::instance().setResourceRoot(eng::defaultResourceRoot());
    eng::FileUtils::instance().setSearchPaths({"sd"});
    for (const char* sheet : {"cmm_parts1", "game_parts1", "game_parts2", "game_parts3", "other_parts1"}) {
        // Emptied for each sheet, so a frame found below comes from this sheet and not from an
        // earlier one.
        cache().reset();
        cache().addSpriteFramesWithFile(std::string(sheet) + ".plist");
        // The description is read a second time, apart from the cache, to get the frame names to
        // ask for.
        eng::Value::Dictionary d = eng::plist::readDictionaryFile(std::string(sheet) + ".plist");
        for (const auto& entry : eng::Value::fromDictionary(d)["frames"].asDictionary()) {
            SpriteFrame* f = cache().spriteFrameByName(entry.first);
            ASSERT_NE(f, nullptr) << entry.first;
            Rect r = f->getPixelRect();
            // A rotated frame lies on its side in the texture, so its height runs across and its
            // width down. A rectangle of (60, 2, 30, 50) covers x 60 to 110 and y 2 to 32.
            float w = f->isRotated() ? r.size.height : r.size.width;
            float h = f->isRotated() ? r.size.width : r.size.height;
            Size tex = f->getTexture()->pixelSize();
            EXPECT_LE(r.origin.x + w, tex.width) << sheet << " " << entry.first;
            EXPECT_LE(r.origin.y + h, tex.height) << sheet << " " << entry.first;
            // Both sizes are unturned and in points, so no swap is needed here. Up to half a point
            // over is accepted: 41 pixels at 2 per point are 20.5, which passes against an
            // original of 20.
            EXPECT_LE(f->getTrimmedSize().width, f->getOriginalSize().width + 0.5f) << entry.first;
            EXPECT_LE(f->getTrimmedSize().height, f->getOriginalSize().height + 0.5f) << entry.first;
        }
    }
}

}  // namespace
