// The readers fuzzing drives: our own files load, hostile ones load nothing
// and harm nothing, and every input fuzzing found replays cleanly.
#include "Readers.h"
#include "Nested.h"

#include "Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Reader = std::size_t (*)(const std::string&);

const std::string kRoot = TOBRIX_SOURCE_ROOT;

struct ReaderCase {
    const char* name;  // also the folder under fuzz/regressions/
    Reader read;
};

const ReaderCase kReaders[] = {
    {"property-list", fuzz::readPropertyList},   {"sprite-sheet", fuzz::readSpriteSheet},
    {"bitmap-font", fuzz::readBitmapFont},       {"shape-file", fuzz::readShapeFile},
    {"saved-document", fuzz::readSavedDocument},
};

std::string nameOf(const testing::TestParamInfo<ReaderCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
}

class FoundInputs : public testing::TestWithParam<ReaderCase> {};

TEST_P(FoundInputs, ReplayWithoutFault)
{
    const std::filesystem::path folder = kRoot + "/fuzz/regressions/" + GetParam().name;
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no input found for this reader so far";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = testsupport::readFile(entry.path());
        EXPECT_EQ(GetParam().read(bytes), GetParam().read(bytes)) << "a second read loads the same";
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FoundInputs, testing::ValuesIn(kReaders), nameOf);

struct FileCase {
    const char* label;
    Reader read;
    const char* file;    // under the source tree
    std::size_t loaded;  // what the reader loads from it
};

// What our own files hold, counted by hand from the files.
const FileCase kOwnFiles[] = {
    {"shapes_of_the_tests", fuzz::readShapeFile, "tests/data/game/shapes_basic.plist", 2},
    {"one_short_game_saved", fuzz::readSavedDocument, "fuzz/seeds/saved-document/after_short_game.json", 1},
    // The label "-12.5 0.1": a glyph for each but the space; the test font has only "1".
    {"score_font", fuzz::readBitmapFont, "resources/sd/fnt_score.fnt", 8},
    {"font_of_the_tests", fuzz::readBitmapFont, "tests/data/engine/fonts/digits.fnt", 2},
    {"legacy_sheet", fuzz::readSpriteSheet, "tests/data/engine/sheets/legacy.plist", 1},
};

class OwnFiles : public testing::TestWithParam<FileCase> {};

TEST_P(OwnFiles, LoadWhatTheyHold)
{
    const std::string bytes = testsupport::readFile(kRoot + "/" + GetParam().file);
    ASSERT_FALSE(bytes.empty()) << GetParam().file;
    // The sheet reader takes its content scale from a first byte.
    const std::string input = GetParam().read == fuzz::readSpriteSheet ? "\x00" + bytes : bytes;
    EXPECT_EQ(GetParam().read(input), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Readers, OwnFiles, testing::ValuesIn(kOwnFiles),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.label); });

// `depth` arrays, one inside the other.
std::string nested(int depth) { return testsupport::nested("<array>", "</array>", depth, ""); }

struct HostileCase {
    const char* label;
    Reader read;
    std::string bytes;
};

const HostileCase kHostile[] = {
    {"plist_cut_short", fuzz::readPropertyList, "<plist><dict><key>a</key><array><integer>1"},
    {"plist_nested_past_any_use", fuzz::readPropertyList,
     "<plist><dict><key>a</key>" + nested(20000) + "</dict></plist>"},
    {"sheet_of_zero_bytes", fuzz::readSpriteSheet, std::string(64, '\0')},
    {"font_without_pages", fuzz::readBitmapFont, "info face=x\ncommon lineHeight=0 base=0 pages=0\nchar id=48 x=0\n"},
    {"shapes_of_no_bodies", fuzz::readShapeFile, "<plist><dict><key>bodies</key><dict/></dict></plist>"},
    {"settings_that_are_an_array", fuzz::readSavedDocument, "[1,2,3]"},
    {"settings_with_a_bad_document", fuzz::readSavedDocument,
     R"({"app_data":"{\"1min_\":{\"playCount\":","hash_app_data":"x"})"},
};

class HostileFiles : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, LoadNothing) { EXPECT_EQ(GetParam().read(GetParam().bytes), 0u); }

INSTANTIATE_TEST_SUITE_P(Readers, HostileFiles, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.label); });

}  // namespace
