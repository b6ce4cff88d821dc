// Resource lookup through the search order, and reading through a file source.
#include "DataTestEnv.h"

#include "engine/FileUtils.h"
#include "platform/headless/TempFolder.h"

#include <map>

namespace {

using datatest::DataTest;
using eng::FileUtils;

// Exercises how FileUtils resolves a file name and reads the bytes behind it, against a small
// folder tree on disk, temporary folders and a source held in memory. SetUp points the shared
// FileUtils instance at the test tree, then each test sets its own search order before looking
// anything up. Since that instance is one object for the whole process, a test that swaps the file
// source has to put the local files back before it ends.
class FileUtilsTest : public DataTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it leaves the resource root at TOBRIX_TEST_DATA
        // itself; run afterwards, it would undo the deeper root set here.
        DataTest::SetUp();
        root_ = std::string(TOBRIX_TEST_DATA) + "/engine/files/root";
        FileUtils::instance().setResourceRoot(root_);
    }
    std::string root_;
};

TEST_F(FileUtilsTest, SearchFoldersInOrderThenTheRoot)
{
    FileUtils& files = FileUtils::instance();
    // c.txt lies in both folders, so the answer from hd proves the order. a.txt is missing from hd
    // and is found in sd, ahead of the copy in the root.
    files.setSearchPaths({"hd", "sd"});
    EXPECT_EQ(files.fullPathForFilename("c.txt"), root_ + "/hd/c.txt");
    EXPECT_EQ(files.fullPathForFilename("a.txt"), root_ + "/sd/a.txt");
    EXPECT_EQ(files.fullPathForFilename("b.txt"), root_ + "/b.txt");
    // An empty string is the answer for "not found", and an empty name gets it too instead of the
    // path of the root folder.
    EXPECT_EQ(files.fullPathForFilename("z.txt"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");

    files.setSearchPaths({"sd"});
    EXPECT_EQ(files.fullPathForFilename("c.txt"), root_ + "/sd/c.txt");
    // With no search folders only the root is tried, so c.txt, which exists in hd and sd, is no
    // longer found.
    files.setSearchPaths({});
    EXPECT_EQ(files.fullPathForFilename("a.txt"), root_ + "/a.txt");
    EXPECT_FALSE(files.isFileExist("c.txt"));
    EXPECT_TRUE(logLines().empty()) << "looking up does not log";
}

TEST_F(FileUtilsTest, AbsoluteAndFoundPathsAreUsedAsTheyAre)
{
    FileUtils& files = FileUtils::instance();
    files.setSearchPaths({"sd"});
    // hd is left out of the search order on purpose: the file can only be found by taking the path
    // as given.
    const std::string absolute = root_ + "/hd/c.txt";
    EXPECT_EQ(files.fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files.fullPathForFilename(root_ + "/hd/none.txt"), "");
    // Looking up a path that was already looked up returns it unchanged, so callers may resolve
    // twice without harm.
    EXPECT_EQ(files.fullPathForFilename(files.fullPathForFilename("a.txt")), root_ + "/sd/a.txt");
}

TEST_F(FileUtilsTest, ReadFileGivesBytesOrFalseWithOneLogLine)
{
    FileUtils& files = FileUtils::instance();
    files.setSearchPaths({"sd"});
    // The old content shows whether a read replaces the string or appends to it; a failed read has
    // to empty it as well.
    std::string bytes = "stale";
    ASSERT_TRUE(files.readFile("a.txt", bytes));
    EXPECT_EQ(bytes, "sd a\n");
    EXPECT_TRUE(logLines().empty());

    bytes = "stale";
    EXPECT_FALSE(files.readFile("missing.txt", bytes));
    EXPECT_EQ(bytes, "");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "FileUtils: file \"missing.txt\" not found");
}

TEST_F(FileUtilsTest, LocalFilesAreReadWholeByteForByte)
{
    const eng::TempFolder folder("tobrix-files-test");
    ASSERT_TRUE(folder.made());
    std::string large(3 * 65536 + 7, '\0');  // past any stream buffer, with NULs in it
    // The pattern repeats every 251 bytes, which does not divide 65536, so a block read twice or
    // skipped shows up. Byte 0 is 0 while byte 65536 is 12.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 251);
    ASSERT_FALSE(folder.write("large.bin", large).empty());
    ASSERT_FALSE(folder.write("empty.bin", "").empty());
    FileUtils& files = FileUtils::instance();
    std::string bytes = "stale";
    ASSERT_TRUE(files.readFile((folder / "large.bin").string(), bytes));
    // Compared inside EXPECT_TRUE so that a failure prints two sizes and not 196615 bytes of
    // content.
    EXPECT_TRUE(bytes == large) << bytes.size() << " bytes read of " << large.size();
    bytes = "stale";
    // An empty file is a successful read of nothing, unlike a missing one, which returns false.
    ASSERT_TRUE(files.readFile((folder / "empty.bin").string(), bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(logLines().empty());
}

// Parts of a local file: what a range asks for, cut at the file's end.
TEST_F(FileUtilsTest, LocalFilesAreReadInRanges)
{
    const eng::TempFolder folder("tobrix-files-test");
    ASSERT_TRUE(folder.made());
    std::string large(3 * 65536 + 7, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 251);
    const std::string path = folder.write("large.bin", large).string();
    ASSERT_FALSE(path.empty());
    struct Range {
        std::size_t offset, count, got;
    };
    // In turn: the start, a range across the 65536 mark (65530 to 131066), 100 bytes asked for
    // with 5 left, and a start exactly at the end, which succeeds with 0 bytes.
    const Range ranges[] = {{0, 20, 20}, {65530, 65536, 65536}, {large.size() - 5, 100, 5}, {large.size(), 10, 0}};
    const FileUtils& files = FileUtils::instance();
    for (const Range& range : ranges) {
        std::string into(range.count, '\0');
        // 99 matches none of the expected counts, so a call that left it unset would fail.
        std::size_t got = 99, fileBytes = 0;
        ASSERT_TRUE(files.readRange(path, range.offset, range.count, &into[0], got, fileBytes)) << range.offset;
        EXPECT_EQ(fileBytes, large.size());
        ASSERT_EQ(got, range.got) << "from " << range.offset;
        EXPECT_TRUE(into.compare(0, got, large, range.offset, got) == 0) << "from " << range.offset;
    }
    std::size_t got = 0, fileBytes = 0;
    char byte = 0;
    EXPECT_FALSE(files.readRange((folder / "missing.bin").string(), 0, 1, &byte, got, fileBytes));
    EXPECT_TRUE(logLines().empty()) << "the caller reports what it cannot read";
}

// Paths are matched whole against the map's keys, so a key has to carry the root and folder, as in
// "apk/sd/x.plist". Only whole reads are overridden; a range read through this source returns
// false.
class MemoryFiles : public eng::FileSource {
public:
    explicit MemoryFiles(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    bool exists(const std::string& path) const override { return files_.count(path) != 0; }
    bool read(const std::string& path, std::string& bytes) const override
    {
        auto it = files_.find(path);
        if (it == files_.end()) return false;
        bytes = it->second;
        return true;
    }

private:
    std::map<std::string, std::string> files_;
};

TEST_F(FileUtilsTest, AFileSourceReplacesTheLocalFiles)
{
    FileUtils& files = FileUtils::instance();
    files.setResourceRoot("apk");
    files.setSearchPaths({"sd"});
    files.setFileSource(std::make_unique<MemoryFiles>(
        std::map<std::string, std::string>{{"apk/sd/x.plist", "packed"}, {"apk/y.fnt", "font"}}));
    std::string bytes;
    ASSERT_TRUE(files.readFile("x.plist", bytes));
    EXPECT_EQ(bytes, "packed");
    ASSERT_TRUE(files.readFile("y.fnt", bytes));
    EXPECT_EQ(bytes, "font");
    // The path has to be tried as it stands: put behind the root or sd it would match no key.
    EXPECT_EQ(files.fullPathForFilename("apk/sd/x.plist"), "apk/sd/x.plist") << "a found path stays found";
    EXPECT_EQ(files.fullPathForFilename("sd/x.plist"), "apk/sd/x.plist");
    std::size_t got = 0, fileBytes = 0;
    char part[4] = {};
    EXPECT_FALSE(files.readRange("apk/y.fnt", 0, 4, part, got, fileBytes)) << "a source of whole files only";

    files.setFileSource(nullptr);
    EXPECT_FALSE(files.isFileExist("x.plist"));

    files.setFileSource(std::make_unique<MemoryFiles>(std::map<std::string, std::string>{{"apk/sd/x.plist", "p"}}));
    // After the reset x.plist needs the lost sd folder and is not found, while sd/x.plist still
    // resolves as root plus name.
    files.reset();
    EXPECT_TRUE(files.searchPaths().empty()) << "the game sets the search order again at launch";
    EXPECT_FALSE(files.isFileExist("x.plist"));
    EXPECT_EQ(files.resourceRoot(), "apk") << "the host's root outlives an engine reset";
    EXPECT_TRUE(files.isFileExist("sd/x.plist")) << "and so does its file source";
    files.setFileSource(nullptr);  // the local files again for the tests that follow in this process
}

// The slash is kept so that a sibling's name can be appended directly; a bare name gives an empty
// prefix, which works the same way.
TEST(DirectoryOf, KeepsTheFolderWithItsSlash)
{
    EXPECT_EQ(eng::directoryOf("a/b/c.plist"), "a/b/");
    EXPECT_EQ(eng::directoryOf("/abs/c.png"), "/abs/");
    EXPECT_EQ(eng::directoryOf("c.plist"), "");
    EXPECT_EQ(eng::directoryOf(""), "");
}

}  // namespace
