// Where the desktop player looks for its settings and its resources.
#include "ResourceFolder.h"
#include "TempFolder.h"
#include "platform/desktop/SettingsLocation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Checks where the desktop player keeps its settings and where it finds its resources. The choice
// of data folder is tried as a plain function of two values, with a table of cases, and then once
// more through the real environment. The tests on disk build small trees below a temporary root,
// new for each test, to check the making of nested folders and the search for a folder that
// contains sd.
struct FolderCase {
    const char* xdgDataHome;  // null: unset
    const char* home;
    const char* expected;
};

// Keeps the test list readable: the two values, not the case's bytes.
void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)")
         << " HOME=" << (c.home ? c.home : "(unset)");
}

// Needs no state of its own: both values are passed as arguments, so these cases leave the
// process's environment alone.
class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, FollowsXdgDataHomeThenTheHomeFolder)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(eng::desktopDataFolder(c.xdgDataHome, c.home), c.expected)
        << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

// A closing slash must not be doubled, so /data/ and /data give the same folder. Without an
// absolute XDG_DATA_HOME the home folder decides, provided that it is absolute itself. The tests
// are named by index because googletest allows no slashes or other punctuation in a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    ::testing::Values(FolderCase{"/data", "/home/p", "/data/tobrix"}, FolderCase{"/data/", "/home/p", "/data/tobrix"},
                      FolderCase{nullptr, "/home/p", "/home/p/.local/share/tobrix"},
                      FolderCase{"", "/home/p", "/home/p/.local/share/tobrix"},
                      // Relative values of XDG_DATA_HOME are to be ignored.
                      FolderCase{"rel/data", "/home/p/", "/home/p/.local/share/tobrix"},
                      FolderCase{nullptr, nullptr, ""}, FolderCase{"relative", "also-relative", ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return "case" + std::to_string(info.index); });

class FolderOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.made());
        root_ = folder_.path();
    }
    testsupport::TempFolder folder_{"tobrix-desktop"};
    std::string root_;
};

TEST_F(FolderOnDiskTest, SettingsFileFollowsTheEnvironment)
{
    // Copied at once, as the pointer from getenv may no longer be valid after HOME is set below.
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", (root_ + "/xdg").c_str(), 1);
    EXPECT_EQ(eng::desktopSettingsFile(), root_ + "/xdg/tobrix/settings.json");
    // While this variable holds a usable value HOME is not considered, so it has to go before the
    // second half.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", root_.c_str(), 1);
    EXPECT_EQ(eng::desktopSettingsFile(), root_ + "/.local/share/tobrix/settings.json");
    // The environment belongs to the whole process, and later tests would otherwise see the
    // temporary root as HOME.
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(FolderOnDiskTest, MakeFoldersCreatesEveryMissingLevel)
{
    std::string deep = root_ + "/a/b/c";
    ASSERT_TRUE(eng::makeFolders(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(eng::makeFolders(deep)) << "an existing folder is fine";
    // An ordinary file cannot contain a folder, so a path that leads through it must be reported
    // as a failure.
    std::string file = root_ + "/file";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_FALSE(eng::makeFolders(file + "/below")) << "a file in the way";
}

TEST_F(FolderOnDiskTest, ResourcesAreTheFirstFolderThatHoldsSd)
{
    // This folder exists but has no sd inside, while the "missing" one below is never created, so
    // both grounds for passing a candidate over are tried.
    std::string empty = root_ + "/empty";
    std::string good = root_ + "/good";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(good + "/sd");
    std::string error;
    EXPECT_EQ(tobrix::findResourceFolder("", {empty, good}, error), good);
    EXPECT_EQ(tobrix::findResourceFolder("", {"", root_ + "/missing", good}, error), good);

    EXPECT_EQ(tobrix::findResourceFolder("", {empty, root_ + "/missing"}, error), "");
    // The message has to name each folder that was tried and the option that sets one, so that a
    // player can see what to change.
    EXPECT_NE(error.find(empty), std::string::npos) << error;
    EXPECT_NE(error.find(root_ + "/missing"), std::string::npos) << error;
    EXPECT_NE(error.find("--resources"), std::string::npos) << error;
}

TEST_F(FolderOnDiskTest, AGivenResourceFolderIsTheOnlyOneTried)
{
    std::string good = root_ + "/good";
    std::filesystem::create_directories(good + "/sd");
    std::string error;
    // The other candidate does not exist, so only the given folder can be the answer.
    EXPECT_EQ(tobrix::findResourceFolder(good, {root_ + "/other"}, error), good);
    // Here a usable candidate is on offer and must still be left alone.
    EXPECT_EQ(tobrix::findResourceFolder(root_ + "/typo", {good}, error), "")
        << "a wrong --resources must not fall back silently";
    EXPECT_NE(error.find(root_ + "/typo"), std::string::npos) << error;
}

TEST(ResourceFolder, TheSourceTreesResourcesAreFound)
{
    // Runs against the real resources of the source tree, so it also notices when their layout no
    // longer fits what the search looks for.
    EXPECT_TRUE(tobrix::isResourceFolder(TOBRIX_SOURCE_RESOURCES));
    // Where the test program lies differs from build to build, so only the fact that a folder was
    // found is checked.
    EXPECT_FALSE(tobrix::executableFolder().empty());
}

}  // namespace
