// Stored settings: strings by key in a JSON file, surviving a restart, written
// atomically, and starting empty when the file is damaged.
#include "DataTestEnv.h"
#include "Files.h"
#include "Nested.h"

#include "engine/UserDefault.h"

#include <picojson.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

// One rule for the names of copies aside, on every platform (the web
// platform restores its stored copies only under such names).
TEST(SettingsCopyNames, AreNumberedFromOneWithoutLeadingZeros)
{
    const std::vector<std::pair<std::string, long>> names = {
        {"settings.json.bad", 0},
        {"settings.json.bad-1", 1},
        {"settings.json.bad-42", 42},
        {"settings.json.bad-999999999", 999999999},
        {"settings.json.bad-1000000000", -1},
        {"settings.json.bad-01", -1},
        {"settings.json.bad-0", -1},
        {"settings.json.bad-", -1},
        {"settings.json.bad-1a", -1},
        {"settings.json.bad-+1", -1},
        {"settings.json.bad- 1", -1},
        {"settings.json.bad1", -1},
        {"settings.json.bad-1/x", -1},
        {"settings.json.tmp-12-1", -1},
        {"settings.json", -1},
        {"other.json.bad-1", -1},
        {"../settings.json.bad-1", -1},
    };
    for (const auto& [name, number] : names)
        EXPECT_EQ(UserDefault::copyAsideNumber(name, "settings.json"), number) << name;
}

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
    EXPECT_EQ(logLines()[1], "UserDefault: the settings file (damaged) is kept as " + path() + ".bad-1");
    EXPECT_EQ(read(path() + ".bad-1"), damaged);
    EXPECT_EQ(restart().getStringForKey("app_data"), "fresh");

    restart().flush();
    EXPECT_EQ(read(path() + ".bad-1"), damaged) << "a sound file is replaced without a copy";
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"settings.json", "settings.json.bad-1"}));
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
    EXPECT_EQ(logLines().back(),
              "UserDefault: the settings file (larger than the limit) is kept as " + path() + ".bad-1");
    EXPECT_EQ(read(path() + ".bad-1"), oversized);
    EXPECT_EQ(restart().getStringForKey("app_data"), "fresh");
}

// The limit holds both ways: a file of exactly 4 MiB is read, and a flush
// writes one, but not a byte more (the start after it would refuse the file).
TEST_F(SettingsTest, NoFlushWritesAFileThatAStartRefuses)
{
    const std::size_t limit = 4 * 1024 * 1024;
    const std::string framing = "{\"app_data\":\"\"}";
    const std::string atTheLimit(limit - framing.size(), 'x');
    write(path(), "{\"app_data\":\"" + atTheLimit + "\"}");
    ASSERT_EQ(std::filesystem::file_size(path()), limit);
    UserDefault& settings = UserDefault::instance();
    EXPECT_EQ(settings.getStringForKey("app_data").size(), atTheLimit.size()) << "read at the limit";
    EXPECT_TRUE(logLines().empty());

    settings.setStringForKey("app_data", atTheLimit.substr(1) + "y");
    EXPECT_TRUE(settings.flush()) << "written at the limit";
    EXPECT_EQ(std::filesystem::file_size(path()), limit);
    EXPECT_EQ(restart().getStringForKey("app_data").back(), 'y');

    UserDefault& again = restart();
    again.setStringForKey("app_data", atTheLimit + "z");
    EXPECT_FALSE(again.flush()) << "one byte over";
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "UserDefault: not saving: the settings would take 4194305 bytes, more than the 4194304 a "
                             "start reads; " +
                                 path() + " keeps its last save");
    EXPECT_EQ(std::filesystem::file_size(path()), limit) << "the last save stays";
    EXPECT_EQ(restart().getStringForKey("app_data").back(), 'y');
    EXPECT_EQ(folderNames(), std::vector<std::string>{"settings.json"});
}

// Copies aside are numbered and never overwritten; the newest three stay, and
// the oldest goes only once a newer one is made. Names taken by something
// else (a folder, an old copy from before numbering) stop nothing.
TEST_F(SettingsTest, KeepsTheNewestThreeCopiesAndNeverOverwritesOne)
{
    std::filesystem::create_directory(path() + ".bad-2");  // a stray folder in the numbering
    write(path() + ".bad", "old copy");                    // from before copies were numbered
    const std::vector<std::vector<std::string>> folderAfter = {
        {"settings.json", "settings.json.bad", "settings.json.bad-2", "settings.json.bad-3"},
        {"settings.json", "settings.json.bad", "settings.json.bad-2", "settings.json.bad-3", "settings.json.bad-4"},
        {"settings.json", "settings.json.bad-2", "settings.json.bad-3", "settings.json.bad-4", "settings.json.bad-5"},
        {"settings.json", "settings.json.bad-2", "settings.json.bad-4", "settings.json.bad-5", "settings.json.bad-6"},
    };
    for (std::size_t round = 0; round < folderAfter.size(); ++round) {
        SCOPED_TRACE(round);
        const std::string damaged = "{torn " + std::to_string(round);
        write(path(), damaged);
        UserDefault& settings = restart();
        settings.setStringForKey("app_data", "round " + std::to_string(round));
        ASSERT_TRUE(settings.flush());
        EXPECT_EQ(folderNames(), folderAfter[round]);
        EXPECT_EQ(read(path() + ".bad-" + std::to_string(round + 3)), damaged);
        EXPECT_EQ(restart().getStringForKey("app_data"), "round " + std::to_string(round));
    }
    EXPECT_TRUE(std::filesystem::is_directory(path() + ".bad-2")) << "not ours: never removed";
}

// The caller may refuse what it found in a sound file (a document inside):
// the file is kept aside before the first flush replaces it, once.
TEST_F(SettingsTest, AFileTheCallerCouldNotUseIsKeptAsideBeforeItIsReplaced)
{
    write(path(), "{\"app_data\":\"records the caller refused\"}");
    UserDefault& settings = UserDefault::instance();
    EXPECT_EQ(settings.getStringForKey("app_data"), "records the caller refused");
    settings.keepFileAside("its document could not be used");
    settings.setStringForKey("app_data", "fresh");
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(logLines(), std::vector<std::string>{"UserDefault: the settings file (its document could not be used) is "
                                                   "kept as " +
                                                   path() + ".bad-1"});
    EXPECT_EQ(read(path() + ".bad-1"), "{\"app_data\":\"records the caller refused\"}");
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"settings.json", "settings.json.bad-1"})) << "kept once";

    UserDefault& fresh = restart();
    fresh.keepFileAside("no file read yet");  // the first access reads it first
    EXPECT_EQ(fresh.getStringForKey("app_data"), "fresh");
}

// The file keeps what it is: its permission bits (a new one gets what the
// umask gives), and a symbolic link stays a link, its target replaced
// atomically in the target's own folder.
TEST_F(SettingsTest, AFlushKeepsTheFilesModeAndWritesThroughALink)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "first");
    const mode_t umaskBefore = ::umask(077);
    ASSERT_TRUE(settings.flush());
    ::umask(umaskBefore);
    struct stat created {};
    ASSERT_EQ(::stat(path().c_str(), &created), 0);
    EXPECT_EQ(created.st_mode & 07777, 0600u) << "a new file as the umask has it";
    for (const mode_t mode : {0600, 0640, 0604}) {
        ASSERT_EQ(::chmod(path().c_str(), mode), 0);
        settings.setStringForKey("app_data", "mode " + std::to_string(mode));
        ASSERT_TRUE(settings.flush());
        struct stat info {};
        ASSERT_EQ(::stat(path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }

    const std::string elsewhere = folder_.path() + "/elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::rename(path(), elsewhere + "/real.json");
    std::filesystem::create_symlink("elsewhere/real.json", path());
    UserDefault& linked = restart();
    EXPECT_EQ(linked.getStringForKey("app_data"), "mode 388");
    linked.setStringForKey("app_data", "through the link");
    ASSERT_TRUE(linked.flush());
    EXPECT_TRUE(std::filesystem::is_symlink(path())) << "still a link";
    EXPECT_EQ(std::filesystem::read_symlink(path()), "elsewhere/real.json");
    EXPECT_EQ(restart().getStringForKey("app_data"), "through the link");
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"elsewhere", "settings.json"}));
    std::vector<std::string> there;
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere))
        there.push_back(entry.path().filename().string());
    EXPECT_EQ(there, std::vector<std::string>{"real.json"}) << "no temporary left beside the target";
    EXPECT_TRUE(logLines().empty());
}

// Temporaries of flushes that were killed are removed at the first access; a
// temporary whose flush is still going on (its lock held) is left alone.
TEST_F(SettingsTest, TheFirstAccessRemovesTemporariesOfKilledFlushesOnly)
{
    write(path(), "{\"app_data\":\"kept\"}");
    for (const char* name : {".tmp-4242-0", ".tmp-4242-1", ".tmp-77-3"}) write(path() + name, "{\"app_data\":\"cut");
    write(path() + ".tmp-live-0", "being written");
    const int live = ::open((path() + ".tmp-live-0").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    std::filesystem::create_directory(path() + ".tmp-folder");
    write(folder_.path() + "/other.json.tmp-1-1", "not ours");

    EXPECT_EQ(UserDefault::instance().getStringForKey("app_data"), "kept");
    EXPECT_EQ(logLines(), std::vector<std::string>{"UserDefault: removed 3 temporary files of flushes that did not "
                                                   "finish"});
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"other.json.tmp-1-1", "settings.json",
                                                       "settings.json.tmp-folder", "settings.json.tmp-live-0"}));
    ::close(live);
    restart().getStringForKey("app_data");
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"other.json.tmp-1-1", "settings.json", "settings.json.tmp-folder"}))
        << "its flush is over now";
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
