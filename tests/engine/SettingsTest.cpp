// Stored settings: strings by key in a JSON file, surviving a restart, written
// atomically, and starting empty when the file is damaged.
#include "DataTestEnv.h"
#include "Files.h"
#include "Nested.h"

#include "engine/UserDefault.h"

#include <picojson.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using datatest::DataTest;
using eng::UserDefault;

class SettingsTest : public DataTest {
protected:
    std::string path() const { return platform_->settingsFilePath(); }
    void write(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::string read(const std::string& file) { return testsupport::readFile(file); }
    // The names in the settings folder, sorted.
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // What a fresh start of the program sees.
    UserDefault& restart()
    {
        UserDefault::instance().reset();
        return UserDefault::instance();
    }
};

TEST_F(SettingsTest, LivesInTheDataFolderAndStartsEmpty)
{
    UserDefault& settings = UserDefault::instance();
    EXPECT_EQ(settings.getStringForKey("app_data"), "");
    EXPECT_EQ(settings.getStringForKey("app_data", "none"), "none");
    EXPECT_EQ(settings.filePath(), platform().options().dataDir + "/settings.json");
    EXPECT_TRUE(logLines().empty()) << "a first start is not damage";
}

TEST_F(SettingsTest, FlushedValuesSurviveARestartAndUnflushedOnesDoNot)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "{\"mode\":1,\"text\":\"ねこ\\n\"}");
    settings.setStringForKey("hash_app_data", "9f86d081");
    EXPECT_EQ(settings.getStringForKey("hash_app_data"), "9f86d081") << "readable before a flush";
    settings.flush();
    settings.setStringForKey("hash_app_data", "not flushed");

    UserDefault& again = restart();
    EXPECT_EQ(again.getStringForKey("app_data"), "{\"mode\":1,\"text\":\"ねこ\\n\"}");
    EXPECT_EQ(again.getStringForKey("hash_app_data"), "9f86d081");

    again.setStringForKey("app_data", "");
    again.flush();
    EXPECT_EQ(restart().getStringForKey("app_data", "fallback"), "") << "an empty value is still stored";
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SettingsTest, TheFileIsOneJsonObjectOfStringsAndNoTemporaryIsLeft)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("b", "2");
    settings.setStringForKey("a", "quote \" and \\ and\ttab");
    settings.flush();
    picojson::value doc;
    ASSERT_EQ(picojson::parse(doc, read(path())), "");
    ASSERT_TRUE(doc.is<picojson::object>());
    const picojson::object& object = doc.get<picojson::object>();
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object.at("a").get<std::string>(), "quote \" and \\ and\ttab");
    EXPECT_EQ(object.at("b").get<std::string>(), "2");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"settings.json"}) << "no temporary is left";
}

// A crash during a flush happens before the rename: the new state sits in a
// temporary beside the settings, possibly cut short, and the old file is
// untouched. Another process may be writing its own temporary right now: a
// flush neither reads nor touches any temporary but its own.
TEST_F(SettingsTest, ACrashDuringAFlushLeavesThePreviousState)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "old");
    settings.flush();
    const std::string leftover = path() + ".tmp";
    write(leftover, "{\"app_data\":\"new but cut sh");

    UserDefault& again = restart();
    EXPECT_EQ(again.getStringForKey("app_data"), "old");
    EXPECT_TRUE(logLines().empty()) << "the leftover is ignored, not reported as damage";

    again.setStringForKey("app_data", "newer");
    EXPECT_TRUE(again.flush());
    EXPECT_EQ(read(leftover), "{\"app_data\":\"new but cut sh") << "not this flush's temporary";
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"settings.json", "settings.json.tmp"}));
    EXPECT_EQ(restart().getStringForKey("app_data"), "newer");
}

// Every flush writes a temporary of its own, never the one a flush before it
// (here, or in another process) used.
TEST_F(SettingsTest, EachFlushWritesATemporaryOfItsOwn)
{
    UserDefault& settings = UserDefault::instance();
    for (int i = 0; i < 3; ++i) {
        settings.setStringForKey("app_data", "round " + std::to_string(i));
        ASSERT_TRUE(settings.flush());
        EXPECT_EQ(folderNames(), std::vector<std::string>{"settings.json"});
    }
    EXPECT_EQ(restart().getStringForKey("app_data"), "round 2");
}

// A real crash in the middle of a flush: the child process may write only a
// few bytes more to any file, so the kernel kills it (SIGXFSZ) inside the
// write of the new settings. Whatever the flush had written by then, a restart
// must find the old settings whole.
TEST_F(SettingsTest, AProcessKilledInTheMiddleOfAFlushLeavesThePreviousState)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "old");
    settings.setStringForKey("hash_app_data", "0123");
    settings.flush();
    const std::string before = read(path());
    ASSERT_LT(before.size(), 200u);

    // Forked at this point ("fast" death tests), so the child has these settings in memory.
    auto flushUnderAFileSizeLimit = [] {
        UserDefault::instance().setStringForKey("app_data", std::string(64 * 1024, 'n'));
        const rlimit limit{256, 256};  // bytes per file: less than the new file, more than the old one
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        UserDefault::instance().flush();
        std::_Exit(0);  // not reached when the write is cut short
    };
    EXPECT_EXIT(flushUnderAFileSizeLimit(), testing::KilledBySignal(SIGXFSZ), "");

    EXPECT_EQ(read(path()), before) << "the old file is not touched";
    UserDefault& again = restart();
    EXPECT_EQ(again.getStringForKey("app_data"), "old");
    EXPECT_EQ(again.getStringForKey("hash_app_data"), "0123");
}

struct DamagedCase {
    const char* name;
    const char* bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedSettingsTest : public SettingsTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingsTest, IsLoggedTreatedAsEmptyAndKeptAsideWhenReplaced)
{
    const std::string damaged = GetParam().bytes;
    write(path(), damaged);
    UserDefault& settings = UserDefault::instance();
    EXPECT_EQ(settings.getStringForKey("app_data", "none"), "none");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "UserDefault: settings file " + path() + " is damaged; starting empty");

    settings.setStringForKey("app_data", "fresh");
    EXPECT_TRUE(settings.flush());
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_EQ(logLines()[1], "UserDefault: the damaged settings file is kept as " + path() + ".bad");
    EXPECT_EQ(read(path() + ".bad"), damaged);
    EXPECT_EQ(restart().getStringForKey("app_data"), "fresh");

    restart().flush();
    EXPECT_EQ(read(path() + ".bad"), damaged) << "a sound file is replaced without a copy";
    EXPECT_EQ(logLines().size(), 2u);
}

using testsupport::nested;
const std::string kDeepObjects = nested("{\"a\":", "}", 50000);
const std::string kDeepArrays = "{\"a\":" + nested("[", "]", 50000) + "}";

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsTest,
                         testing::Values(DamagedCase{"Torn", "{\"app_data\":\"abc"},
                                         DamagedCase{"Garbage", "\x01\x02 not json"},
                                         DamagedCase{"Array", "[\"app_data\",\"x\"]"}, DamagedCase{"Empty", ""},
                                         DamagedCase{"DeepObjects", kDeepObjects.c_str()},
                                         DamagedCase{"DeepArrays", kDeepArrays.c_str()}),
                         [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Gone by the time of the flush (the player cleared it): nothing to keep aside.
TEST_F(SettingsTest, ADamagedFileRemovedBeforeTheFlushIsNotReportedAsKept)
{
    write(path(), "{torn");
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "fresh");
    std::filesystem::remove(path());
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(logLines().size(), 1u) << "only the damage at load";
    EXPECT_EQ(folderNames(), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(restart().getStringForKey("app_data"), "fresh");
}

// A file far larger than any settings is not read at all; it is damage.
TEST_F(SettingsTest, AnOversizedFileIsNotReadAndIsKeptAside)
{
    const std::string oversized = "{\"app_data\":\"" + std::string(5 * 1024 * 1024, 'x') + "\"}";
    write(path(), oversized);
    UserDefault& settings = UserDefault::instance();
    EXPECT_EQ(settings.getStringForKey("app_data", "none"), "none");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "UserDefault: settings file " + path() + " is larger than 4194304 bytes; starting empty");
    settings.setStringForKey("app_data", "fresh");
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(read(path() + ".bad"), oversized);
    EXPECT_EQ(restart().getStringForKey("app_data"), "fresh");
}

struct OddPathCase {
    const char* name;
    std::function<void(const std::string& path, const std::string& folder)> make;
    const char* line;  // what the launch logs, after "UserDefault: "
};
void PrintTo(const OddPathCase& c, std::ostream* out) { *out << c.name; }

class OddSettingsPathTest : public SettingsTest, public testing::WithParamInterface<OddPathCase> {};

// Whatever sits at the settings path, the launch neither blocks nor aborts: it
// logs, starts empty, and leaves the thing alone; saving fails with a line.
TEST_P(OddSettingsPathTest, IsLoggedStartsEmptyAndIsNeverReplaced)
{
    GetParam().make(path(), folder_.path());
    struct stat before {};
    ASSERT_EQ(::lstat(path().c_str(), &before), 0);

    UserDefault& settings = UserDefault::instance();
    EXPECT_EQ(settings.getStringForKey("app_data", "none"), "none");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "UserDefault: settings file " + path() + GetParam().line);

    settings.setStringForKey("app_data", "in memory");
    EXPECT_FALSE(settings.flush());
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_EQ(logLines()[1],
              "UserDefault: not saving: settings file " + path() + " could not be read and is kept as it is");
    EXPECT_EQ(settings.getStringForKey("app_data"), "in memory") << "the game plays on";
    struct stat after {};
    ASSERT_EQ(::lstat(path().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same thing is still there";
    for (const std::string& name : folderNames()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

const char* const kNotRegular = " is not a regular file; starting empty and keeping it";
INSTANTIATE_TEST_SUITE_P(
    Paths, OddSettingsPathTest,
    testing::Values(
        OddPathCase{"Folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); },
                    kNotRegular},
        OddPathCase{"Pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                    kNotRegular},
        OddPathCase{"LinkToADevice",
                    [](const std::string& p, const std::string&) { std::filesystem::create_symlink("/dev/zero", p); },
                    kNotRegular},
        OddPathCase{"LinkToAFolder",
                    [](const std::string& p, const std::string& folder) {
                        std::filesystem::create_directory(folder + "/elsewhere");
                        std::filesystem::create_symlink(folder + "/elsewhere", p);
                    },
                    kNotRegular},
        OddPathCase{"LinkLoop", [](const std::string& p, const std::string&) { std::filesystem::create_symlink(p, p); },
                    " cannot be read (Too many levels of symbolic links); starting empty and keeping it"}),
    [](const testing::TestParamInfo<OddPathCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, MembersThatAreNotStringsAreSkipped)
{
    write(path(), "{\"app_data\":\"kept\",\"n\":3,\"o\":{}}");
    UserDefault& settings = UserDefault::instance();
    EXPECT_EQ(settings.getStringForKey("app_data"), "kept");
    EXPECT_EQ(settings.getStringForKey("n", "absent"), "absent");
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SettingsTest, AFlushThatCannotWriteIsLoggedAndKeepsTheValues)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "in memory");
    std::filesystem::remove_all(platform().options().dataDir);  // the folder is gone
    settings.flush();
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("UserDefault: cannot write"), std::string::npos) << logLines()[0];
    EXPECT_EQ(settings.getStringForKey("app_data"), "in memory");
}

}  // namespace
