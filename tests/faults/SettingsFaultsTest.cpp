// Stored settings when the system fails a call: a close() that reports a
// late write error, a folder that cannot be synced, a file that cannot be
// read. Each is logged with its own error and loses no stored record.
#include "DataTestEnv.h"
#include "FailingCalls.h"
#include "Files.h"

#include "engine/UserDefault.h"

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

using eng::UserDefault;

class SettingsFaultsTest : public datatest::DataTest {
protected:
    void SetUp() override
    {
        faults::failures() = {};
        DataTest::SetUp();
        UserDefault::instance().setStringForKey("app_data", "good records");
        ASSERT_TRUE(UserDefault::instance().flush());
        platform().clearLog();
    }
    void TearDown() override
    {
        faults::failures() = {};
        DataTest::TearDown();
    }
    std::string path() const { return platform_->settingsFilePath(); }
    UserDefault& restart()
    {
        UserDefault::instance().reset();
        return UserDefault::instance();
    }
    bool onlyTheSettingsFile() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            if (entry.path().filename() != "settings.json") return false;
        return true;
    }
};

// A late write error (a full quota on a network folder) shows at close().
TEST_F(SettingsFaultsTest, AFailedCloseIsLoggedWithItsOwnError)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "newer");
    faults::failures().closeOfTemporary = EDQUOT;
    EXPECT_FALSE(settings.flush());
    faults::failures() = {};

    ASSERT_EQ(logLines().size(), 1u);
    const std::string& line = logLines()[0];
    EXPECT_EQ(line.rfind("UserDefault: cannot write \"" + path() + ".tmp", 0), 0u) << line;
    EXPECT_NE(line.find("\": Disk quota exceeded"), std::string::npos) << line;
    EXPECT_TRUE(onlyTheSettingsFile()) << "the temporary is removed";
    EXPECT_EQ(restart().getStringForKey("app_data"), "good records");
}

// The new file is in place; only its durability is in doubt, and that is said.
TEST_F(SettingsFaultsTest, AFailedSyncOfTheFolderIsLogged)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "newer");
    faults::failures().syncOfFolder = EIO;
    EXPECT_TRUE(settings.flush());
    faults::failures() = {};

    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "UserDefault: cannot sync folder \"" + folder_.path() + "\": Input/output error");
    EXPECT_EQ(restart().getStringForKey("app_data"), "newer");
}

// A file that exists but cannot be read: the game starts empty and plays on,
// and no save replaces the records it may still hold.
TEST_F(SettingsFaultsTest, AFileThatCannotBeReadIsNeverReplaced)
{
    const std::string before = testsupport::readFile(path());
    faults::failures().readOfSettings = EIO;
    UserDefault& settings = restart();
    EXPECT_EQ(settings.getStringForKey("app_data", "none"), "none");
    faults::failures() = {};
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "UserDefault: settings file " + path() +
                                 " cannot be read (Input/output error); starting empty and keeping it");

    settings.setStringForKey("app_data", "zeros");
    EXPECT_FALSE(settings.flush());
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_EQ(logLines()[1],
              "UserDefault: not saving: settings file " + path() + " could not be read and is kept as it is");
    EXPECT_EQ(testsupport::readFile(path()), before);
    EXPECT_EQ(restart().getStringForKey("app_data"), "good records") << "readable again later, nothing lost";
}

}  // namespace
