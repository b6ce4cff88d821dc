// The names the game's code asks for, checked against the shipped data: every
// sprite frame it names (read from the sources under Classes/ when the test
// runs, numbered animation frames expanded) is in the loaded sheets, every
// font it names loads, every entry of the sound tables has its file, and the
// shape file has the bodies the play layer builds.
#include "Files.h"
#include "ShippedData.h"

#include "Managers/ZVNSoundManager.h"
#include "Utils/GB2ShapeCache.h"

#include <box2d/box2d.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// The game's sources (Classes/**/*.cpp, *.h), each file's text by its path under Classes/.
const std::map<std::string, std::string>& sources()
{
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> out;
        const fs::path classes = fs::path(shipped::sourceDir()) / "Classes";
        std::error_code error;
        for (fs::recursive_directory_iterator it(classes, error), end; !error && it != end; it.increment(error)) {
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            out[fs::relative(it->path(), classes).string()] = testsupport::readFile(it->path());
        }
        return out;
    }();
    return texts;
}

// Every capture of the regex's first group in the sources, with the file it is in.
std::map<std::string, std::string> capturesInSources(const std::regex& pattern)
{
    std::map<std::string, std::string> found;
    for (const auto& [file, text] : sources())
        for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
            found.emplace((*m)[1].str(), file);
    return found;
}

// Every string literal of file-name characters ending in `extension` (e.g. ".png").
std::map<std::string, std::string> literalsInSources(const std::string& extension)
{
    return capturesInSources(
        std::regex("\"([A-Za-z0-9_%.]*" + std::regex_replace(extension, std::regex("\\."), "\\.") + ")\""));
}

bool sourcesHaveLiteral(const std::string& text)
{
    const std::string quoted = "\"" + text + "\"";
    for (const auto& [file, source] : sources())
        if (source.find(quoted) != std::string::npos) return true;
    return false;
}

// The numbered frames the code builds from a pattern with one "%s" slot and two-digit numbers.
// A pattern the code uses must be here; an entry the code no longer uses is an error too.
struct FrameFamily {
    const char* pattern;
    int first, last;
};
const FrameFamily kFrameFamilies[] = {
    {"ps_game_cat_body%s.png", 1, 20},
    {"ps_game_cat_mouth%s.png", 1, 20},
    {"ps_game_cat_preawake%s.png", 1, 20},
    {"ps_game_cat_foreleg%s.png", 1, 10},
    {"ps_game_cat_hindleg%s.png", 1, 2},
    {"ps_game_cat_ear%s.png", 1, 5},
    {"ps_game_cat_tail%s.png", 1, 20},
    {"ps_game_cat_tail_in%s.png", 1, 15},
    {"ps_game_cat_tail_out%s.png", 1, 4},
    {"ps_game_curtain%s.png", 1, 30},
    {"ps_game_fly%s.png", 1, 2},
    {"ps_game_over%s.png", 1, 5},
    {"ps_game_chicken%s.png", 1, 4},
    // Built as "ps_game_item" + number + ".png".
    {"ps_game_item%s.png", 1, 10},
};

std::string numbered(const std::string& pattern, int n)
{
    std::string name = pattern;
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    return name.replace(name.find("%s"), 2, number);
}

bool isSheetTexture(const std::string& png, const std::map<std::string, std::string>& plists)
{
    return plists.count(png.substr(0, png.size() - 4) + ".plist") > 0;
}

class ShippedNamesTest : public ShippedFixture {};

}  // namespace

TEST_F(ShippedNamesTest, EveryFrameTheCodeNamesIsInTheSheets)
{
    const auto pngs = literalsInSources(".png");
    const auto plists = literalsInSources(".plist");
    ASSERT_GT(pngs.size(), 50u) << "the scan of " << shipped::sourceDir() << "/Classes found next to nothing";
    const eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    ASSERT_GT(frames.frameCount(), 0u) << "no sheet was loaded";

    std::set<std::string> families;
    for (const FrameFamily& f : kFrameFamilies) families.insert(f.pattern);

    std::size_t checked = 0;
    for (const auto& [name, file] : pngs) {
        if (name.front() == '.' || isSheetTexture(name, plists)) continue;  // a suffix, a sheet's texture
        if (name.find('%') != std::string::npos) {
            EXPECT_TRUE(families.count(name))
                << file << " builds frames from " << name << ", which kFrameFamilies does not number";
            continue;
        }
        EXPECT_TRUE(frames.hasFrame(name)) << name << " (named in " << file << ") is in no sheet";
        ++checked;
    }
    for (const FrameFamily& f : kFrameFamilies) {
        const std::string pattern = f.pattern;
        const std::string stem = pattern.substr(0, pattern.find("%s"));
        EXPECT_TRUE(pngs.count(pattern) || sourcesHaveLiteral(stem))
            << pattern << " is numbered here but the code never builds it";
        for (int n = f.first; n <= f.last; ++n) {
            EXPECT_TRUE(frames.hasFrame(numbered(pattern, n))) << numbered(pattern, n) << " is in no sheet";
            ++checked;
        }
    }
    EXPECT_GT(checked, 200u);
    expectNoMissingData("loading the sheets");
}

TEST_F(ShippedNamesTest, SheetsShapeFileAndFontsTheCodeNamesAreShipped)
{
    const auto plists = literalsInSources(".plist");
    const auto pngs = literalsInSources(".png");
    const auto fonts = literalsInSources(".fnt");
    ASSERT_FALSE(plists.empty());
    ASSERT_FALSE(fonts.empty());
    for (const auto& [name, file] : plists)
        EXPECT_TRUE(eng::FileUtils::instance().isFileExist(name)) << name << " (named in " << file << ") is missing";
    for (const auto& [name, file] : pngs) {
        if (!isSheetTexture(name, plists)) continue;
        EXPECT_TRUE(eng::FileUtils::instance().isFileExist(name)) << name << " (named in " << file << ") is missing";
    }

    for (const auto& [name, file] : fonts) {
        SCOPED_TRACE(name);
        eng::BMFont* font = eng::BMFont::fontForFile(name);
        ASSERT_TRUE(font) << name << " (named in " << file << ") does not load";
        EXPECT_GT(font->lineHeight(), 0.f);
        EXPECT_TRUE(font->page(0)) << "no page texture";
        for (char c : std::string("0123456789")) EXPECT_TRUE(font->glyph(static_cast<unsigned char>(c))) << c;
    }

    // Every body the code builds from the shape file is in it.
    const auto bodies = capturesInSources(std::regex("addFixturesToBody\\([^,()]*,\\s*\"([^\"]+)\"\\)"));
    ASSERT_FALSE(bodies.empty()) << "the scan found no body built from a shape";
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    const auto shapeFiles = capturesInSources(std::regex("addShapesWithFile\\(\"([^\"]+)\"\\)"));
    ASSERT_FALSE(shapeFiles.empty()) << "the scan found no shape file";
    for (const auto& [name, file] : shapeFiles) shapes->addShapesWithFile(name);
    EXPECT_FLOAT_EQ(shapes->getPtmRatio(), 32.f);
    b2World world(b2Vec2(0, 0));
    for (const auto& [shape, file] : bodies) {
        ASSERT_TRUE(shapes->bodyDefForShape(shape)) << shape << " (built in " << file << ") is in no shape file";
        b2BodyDef def;
        b2Body* body = world.CreateBody(&def);
        shapes->addFixturesToBody(body, shape);
        EXPECT_TRUE(body->GetFixtureList()) << "no fixtures in " << shape;
    }
    expectNoMissingData("the sheets, shape file and fonts");
}

TEST_F(ShippedNamesTest, EverySoundOfTheTablesIsShipped)
{
    ZVNSoundManager* sounds = ZVNSoundManager::sharedInstance();
    std::vector<std::pair<std::string, ZVNSoundEntity*>> entries = {
        {"music " + std::to_string(kSoundBgmGame), sounds->getSoundBgmEntity(kSoundBgmGame)}};
    for (int id = kSoundEffClick; id <= kSoundEffPunch; ++id)
        entries.emplace_back("effect " + std::to_string(id), sounds->getSoundEntity(id));
    std::set<std::string> files;
    for (const auto& [what, entry] : entries) {
        ASSERT_TRUE(entry) << "no " << what << " in the tables";
        const std::string path = eng::FileUtils::instance().fullPathForFilename(entry->getFileName());
        EXPECT_FALSE(path.empty()) << what << ": " << entry->getFileName() << " is not shipped";
        if (!path.empty()) {
            EXPECT_GT(fs::file_size(path), 512u) << entry->getFileName() << " is (nearly) empty";
        }
        files.insert(entry->getFileName());
    }
    EXPECT_EQ(files.size(), entries.size()) << "two table entries play the same file";
    expectNoMissingData("the sound tables");
}
