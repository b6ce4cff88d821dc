// Stored settings: strings by key in a JSON file, surviving a restart, written
// atomically, and starting empty when the file is damaged.
#include "DataTestEnv.h"
#include "Files.h"

#include "engine/UserDefault.h"

#include <picojson.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace {

using datatest::DataTest;
using eng::UserDefault;

class SettingsTest : public DataTest {
protected:
    std::string path() const { return platform_->settingsFilePath(); }
    void write(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::string read(const std::string& file) { return testsupport::readFile(file); }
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
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

// A crash during a flush happens before the rename: the new state sits in
// <path>.tmp, possibly cut short, and the old file is untouched.
TEST_F(SettingsTest, ACrashDuringAFlushLeavesThePreviousState)
{
    UserDefault& settings = UserDefault::instance();
    settings.setStringForKey("app_data", "old");
    settings.flush();
    write(path() + ".tmp", "{\"app_data\":\"new but cut sh");

    UserDefault& again = restart();
    EXPECT_EQ(again.getStringForKey("app_data"), "old");
    EXPECT_TRUE(logLines().empty()) << "the leftover is ignored, not reported as damage";

    again.setStringForKey("app_data", "newer");
    again.flush();
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp")) << "the next flush replaces the leftover";
    EXPECT_EQ(restart().getStringForKey("app_data"), "newer");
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

TEST_P(DamagedSettingsTest, IsLoggedAndTreatedAsEmptyThenRepairedByAFlush)
{
    write(path(), GetParam().bytes);
    UserDefault& settings = UserDefault::instance();
    EXPECT_EQ(settings.getStringForKey("app_data", "none"), "none");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "UserDefault: settings file " + path() + " is damaged; starting empty");

    settings.setStringForKey("app_data", "fresh");
    settings.flush();
    EXPECT_EQ(restart().getStringForKey("app_data"), "fresh");
    EXPECT_EQ(logLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsTest,
                         testing::Values(DamagedCase{"Torn", "{\"app_data\":\"abc"},
                                         DamagedCase{"Garbage", "\x01\x02 not json"},
                                         DamagedCase{"Array", "[\"app_data\",\"x\"]"}, DamagedCase{"Empty", ""}),
                         [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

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
