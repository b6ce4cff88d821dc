// The headless platform's temporary folder: made fresh, removed with all it
// holds unless kept, and an honest answer when it cannot be made or written.
#include "platform/headless/TempFolder.h"
#include "Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(TempFolder, IsFreshAndGoesWithEverythingInIt)
{
    // Declared outside the inner block so the path can still be checked after the folder's
    // destructor has run.
    fs::path where;
    {
        const eng::TempFolder folder("tobrix-temp-test");
        // Same prefix while the first folder is still alive, so the paths differ only if each adds
        // something of its own.
        const eng::TempFolder other("tobrix-temp-test");
        ASSERT_TRUE(folder.made());
        where = folder.path();
        EXPECT_TRUE(fs::is_directory(where));
        EXPECT_NE(folder.path(), other.path());
        EXPECT_EQ(where.filename().string().rfind("tobrix-temp-test-", 0), 0u) << where;
        // The explicit length 7 carries the zero byte; from the literal alone the string would end
        // after "one", at 3 bytes.
        const fs::path file = folder.write("a.txt", std::string("one\0two", 7));
        EXPECT_EQ(file, folder / "a.txt");
        EXPECT_EQ(testsupport::readFile(file), std::string("one\0two", 7));
        // write() makes no parent folders, so they must exist first; two levels also need a
        // recursive removal.
        fs::create_directories(folder / "sub" / "deeper");
        EXPECT_FALSE(folder.write("sub/deeper/b.txt", "b").empty());
    }
    EXPECT_FALSE(fs::exists(where));
}

TEST(TempFolder, AKeptFolderStays)
{
    fs::path where;
    {
        eng::TempFolder folder("tobrix-temp-test");
        ASSERT_TRUE(folder.made());
        folder.write("kept.txt", "x");
        folder.keep();
        where = folder.path();
    }
    EXPECT_EQ(testsupport::readFile(where / "kept.txt"), "x");
    // After keep() the destructor leaves the folder, so the test must remove it.
    fs::remove_all(where);
}

TEST(TempFolder, FailuresAreToldNotHidden)
{
    const eng::TempFolder unmade("no-such-folder/inside");
    EXPECT_FALSE(unmade.made());
    EXPECT_EQ(unmade.path(), "");
    // Failure shows as an empty path, where success returns the file's path.
    EXPECT_TRUE(unmade.write("a.txt", "a").empty());

    const eng::TempFolder folder("tobrix-temp-test");
    ASSERT_TRUE(folder.made());
    EXPECT_TRUE(folder.write("missing/a.txt", "a").empty()) << "a file in a folder that is not there";
}
