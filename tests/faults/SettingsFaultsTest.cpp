// Stored settings when the system fails a call: a close() that reports a
// late write error, a file or folder that cannot be synced, a file that
// cannot be read, no room for a copy aside, and a process killed at any call
// of a flush. Each is logged with its own error and loses no stored record.
#include "DataTestEnv.h"
#include "FailingCalls.h"
#include "Files.h"

#include "engine/UserDefault.h"

#include "engine/Json.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    // The stored value a start would read, read without a start's cleaning of
    // temporaries (so they pile up as they would with no start in between).
    std::string restartWithoutCleaning() const
    {
        picojson::value document;
        if (!eng::json::parse(testsupport::readFile(path()), document).empty()) return "<damaged>";
        const picojson::value& value = document.get("app_data");
        return value.is<std::string>() ? value.get<std::string>() : "<missing>";
    }
    std::size_t temporariesInFolder() const
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            count += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
        return count;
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

// The new file is in place; only its durability is in doubt: the flush says
// so and reports failure, so no caller logs the save as done.
TEST_F(SettingsFaultsTest, AFailedSyncOfTheFolderIsLoggedAndNotASuccess)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "newer");
    faults::failures().syncOfFolder = EIO;
    EXPECT_FALSE(settings.flush());
    faults::failures() = {};

    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "UserDefault: the new settings are in place but may not survive a power loss: cannot "
                             "sync folder \"" +
                                 folder_.path() + "\": Input/output error");
    EXPECT_EQ(restart().getStringForKey("app_data"), "newer");
}

// A temporary that cannot be synced may not be on the disk: it never replaces
// the settings, the failure is said, and the temporary is removed.
TEST_F(SettingsFaultsTest, AFailedSyncOfTheTemporaryReplacesNothing)
{
    const std::string before = testsupport::readFile(path());
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "newer");
    faults::failures().syncOfTemporary = EIO;
    EXPECT_FALSE(settings.flush());
    faults::failures() = {};

    ASSERT_EQ(logLines().size(), 1u);
    const std::string& line = logLines()[0];
    EXPECT_EQ(line.rfind("UserDefault: cannot write \"" + path() + ".tmp-", 0), 0u) << line;
    EXPECT_NE(line.find("\": Input/output error"), std::string::npos) << line;
    EXPECT_EQ(testsupport::readFile(path()), before) << "not replaced";
    EXPECT_TRUE(onlyTheSettingsFile()) << "the temporary is removed";
    EXPECT_EQ(restart().getStringForKey("app_data"), "good records");
}

// No room for the copy aside of a damaged file (a full disk, a read-only
// folder): the damaged file is not replaced, the flush says why, and the next
// flush that can make the copy makes it and saves.
TEST_F(SettingsFaultsTest, WithoutRoomForACopyTheDamagedFileIsNotReplaced)
{
    for (const int error : {ENOSPC, EROFS}) {
        SCOPED_TRACE(std::strerror(error));
        std::ofstream(path(), std::ios::trunc) << "{\"app_data\":\"torn";
        UserDefault& settings = restart();
        settings.setStringForKey("app_data", "fresh");
        platform().clearLog();
        faults::failures().linkOfSettings = error;
        EXPECT_FALSE(settings.flush());
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_EQ(logLines()[0], "UserDefault: not saving: cannot keep the settings file (damaged) aside as " + path() +
                                     ".bad-1: " + std::strerror(error) + "; it stays as it is");
        EXPECT_EQ(testsupport::readFile(path()), "{\"app_data\":\"torn");
        EXPECT_TRUE(onlyTheSettingsFile());

        faults::failures() = {};
        EXPECT_TRUE(settings.flush()) << "saving resumes once the copy can be made";
        EXPECT_EQ(testsupport::readFile(path() + ".bad-1"), "{\"app_data\":\"torn");
        EXPECT_EQ(restart().getStringForKey("app_data"), "fresh");
        std::filesystem::remove(path() + ".bad-1");
    }
}

// Real processes killed (SIGKILL) at seeded points of their flushes: at any
// call of a flush (each write, sync, close, link and rename), a start after it
// finds whole settings, the last ones saved or the ones before, and the
// temporaries the killed flushes left are removed by the next start.
TEST_F(SettingsFaultsTest, FlushesKilledAtAnyPointLoseNothingAndLeaveNoTemporaries)
{
    std::mt19937 random(21);
    std::uniform_int_distribution<long> callOfTheKill(1, 30);  // a flush here makes about 8 calls
    int kills = 0;
    std::string lastSaved = "good records";
    for (int child = 0; kills < 200 && child < 400; ++child) {
        const long at = callOfTheKill(random);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            faults::failures().killAtCall = at;
            // The settings as loaded before the fork: no start, so nothing cleans up in between.
            UserDefault& settings = UserDefault::instance();
            for (int round = 0; round < 3; ++round) {
                settings.setStringForKey("app_data",
                                         "child " + std::to_string(child) + " round " + std::to_string(round));
                if (!settings.flush()) std::_Exit(3);
            }
            std::_Exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "child " << child << ": " << status;
        kills += killed ? 1 : 0;

        // What a start finds now: whole settings, from this child or from before it.
        const std::string found = restartWithoutCleaning();
        const std::string mine = "child " + std::to_string(child) + " round ";
        ASSERT_TRUE(found == lastSaved || found.rfind(mine, 0) == 0)
            << "child " << child << " found \"" << found << "\"";
        lastSaved = found;
    }
    ASSERT_EQ(kills, 200);
    const std::size_t left = temporariesInFolder();
    EXPECT_GT(left, 50u) << "the kills landed inside flushes";

    platform().clearLog();
    EXPECT_EQ(restart().getStringForKey("app_data"), lastSaved);
    EXPECT_EQ(temporariesInFolder(), 0u) << "a clean start removes every one";
    EXPECT_EQ(logLines(), std::vector<std::string>{"UserDefault: removed " + std::to_string(left) +
                                                   " temporary files of flushes that did not finish"});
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
