// No player's records are lost, whatever is on disk: a table of hostile
// settings files and folders, each launched and saved once. A row says what
// is on disk before, what the player has after the launch, and what is on
// disk after the save: whatever the launch could not use is kept aside, byte
// for byte, and no copy aside is ever overwritten.
#include <gtest/gtest.h>

#include <picojson.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Config/GameConfig.h"
#include "Entities/ZVNCommonInfoEntity.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "Files.h"
#include "GameFixture.h"
#include "Managers/ZVNGameManager.h"

namespace {

namespace fs = std::filesystem;

// Rows that give another value, or none, under `hash_app_data` expect the document to go unused
// and the file to be kept aside.
const std::string kMarker = GameConfig::kIntegrityMarker;
// Plays and the how-to flag of a player who has played.
const std::string kPlayed = R"({"":{"isExplain":true},"1min_":{"playCount":3},"normal_":{"playCount":5}})";
// 4,194,304 bytes, inclusive: a file of exactly this size still loads, and one byte more sends it
// aside.
const std::size_t kLimit = 4 * 1024 * 1024;

// The bytes of a settings file holding `document` and `hash` (either left out when "-"), and `padding`.
std::string settingsFile(const std::string& document, const std::string& hash, const std::string& padding = "")
{
    // The document goes in as a JSON string, not as nested JSON, so serialising escapes its
    // quotes. A damaged document can therefore sit inside a sound file.
    picojson::object file;
    if (document != "-") file["app_data"] = picojson::value(document);
    if (hash != "-") file["hash_app_data"] = picojson::value(hash);
    if (!padding.empty()) file["padding"] = picojson::value(padding);
    return picojson::value(file).serialize();
}

// A settings file of exactly `size` bytes holding kPlayed.
std::string settingsFileOfSize(std::size_t size)
{
    // Measures everything but the padding by building a file with one padding byte and taking that
    // byte off. The padding can't be empty here, because settingsFile would then leave out the
    // whole key. Each 'x' serialises to one byte, so with a framing of 200 a size of 1000 needs
    // 800 of them. `size` must be larger than the framing, or the unsigned subtraction wraps.
    const std::size_t framing = settingsFile(kPlayed, kMarker, "x").size() - 1;
    return settingsFile(kPlayed, kMarker, std::string(size - framing, 'x'));
}

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// bytes can be read back at once.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// What the player has: the endless and short plays and the how-to flag.
struct Records {
    // Stored as `playCount` under "normal_"; the short mode's count is under "1min_" and the
    // how-to flag under the empty key.
    int endlessPlays;
    int shortPlays;
    bool howToShown;
    bool operator==(const Records& o) const
    {
        return endlessPlays == o.endlessPlays && shortPlays == o.shortPlays && howToShown == o.howToShown;
    }
};
void PrintTo(const Records& r, std::ostream* out)
{
    *out << "{" << r.endlessPlays << ", " << r.shortPlays << ", " << r.howToShown << "}";
}
const Records kFresh{0, 0, false};
// Must agree with the numbers in kPlayed.
const Records kAllPlayed{5, 3, true};

// Takes the manager as an argument so that the shared one and the test's second one are read the
// same way.
Records recordsOf(const ZVNGameManager& manager)
{
    return {manager.getScoreEt(kGameModeEndless)->getPlayCount(), manager.getScoreEt(kGameModeShort)->getPlayCount(),
            manager.getCommonEt()->getIsExplain()};
}

// Rows fill this by position, so a new or moved field means changing each row.
struct HostileCase {
    const char* name;
    std::string settings;                            // settings.json before ("" : none written)
    // Runs after settings.json is written, so it may change that file too. It is called without a
    // check, so a row with nothing to add passes nothingBeside; an empty function would throw.
    std::function<void(const std::string&)> beside;  // what else is in the folder before
    Records has;                                     // after the launch
    bool saves;                                      // whether the save replaces settings.json
    // The folder after the save, sorted; a folder ends in '/'. "settings.json.bad-N" names
    // listed in `copies` hold the settings bytes from before.
    std::vector<std::string> after;
    std::vector<std::string> copies;
    // May be left empty, unlike `beside`.
    std::function<void(const std::string&)> check;  // anything more to see on disk after
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

void nothingBeside(const std::string&) {}

class HostileSavesTest : public GameFixture, public testing::WithParamInterface<HostileCase> {
protected:
    // The test body calls launch() itself.
    HostileSavesTest() { launchInSetUp_ = false; }
    std::string path(const std::string& name = "settings.json") const { return dataDir() + "/" + name; }
    void beforeLaunch() override
    {
        if (!GetParam().settings.empty()) writeFile(path(), GetParam().settings);
        GetParam().beside(dataDir());
    }
    // Directory iteration has no fixed order, hence the sort. It runs after the slash is added,
    // and '-' sorts before '/', so "settings.json.bad-1" comes ahead of "settings.json.bad/" in a
    // row's list. A link to a file gets no slash.
    std::vector<std::string> folder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dataDir()))
            names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(HostileSavesTest, KeepsWhatItCannotUseAndNeverOverwritesACopy)
{
    const HostileCase& c = GetParam();
    launch();
    ZVNGameManager* manager = ZVNGameManager::sharedInstance();
    EXPECT_EQ(recordsOf(*manager), c.has) << "what the player has after the launch";

    // Read after the launch, so the comparison below covers the save alone.
    const std::string before = testsupport::readFile(path());
    // Leaves only the save's own messages to count: one of the two below, exactly once.
    platform().clearLog();
    manager->saveData();
    EXPECT_EQ(logCount("データが保存されました。"), c.saves ? 1u : 0u);
    EXPECT_EQ(logCount("ZVNGameManager::saveData()：データを保存できませんでした。"), c.saves ? 0u : 1u);
    if (!c.saves) {
        EXPECT_TRUE(testsupport::readFile(path()) == before) << "nothing replaced";
    }

    EXPECT_EQ(folder(), c.after) << "on disk after the save";
    for (const std::string& copy : c.copies)  // compared whole, without printing megabytes
        EXPECT_TRUE(testsupport::readFile(path(copy)) == c.settings) << copy << " holds what was there before";
    if (c.check) c.check(dataDir());

    // Plays the next launch with a second manager loading from a reset UserDefault. The same
    // records are expected even after a refused save, since the old file is still there.
    eng::UserDefault::instance().reset();
    ZVNGameManager next;
    next.loadData();
    EXPECT_EQ(recordsOf(next), c.has) << "the next launch has what this one had";
}

// Stops inside the `app_data` string, so the file itself is broken JSON, whereas "ACutString" has
// a sound file around a cut document.
const std::string kTorn = R"({"app_data":"{\"normal_\":{\"playCount\":5)";
// For example, nested(2) gives "[[]]". The row using 20 puts them inside two objects, 22 levels in
// all.
std::string nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i) text += "[";
    for (int i = 0; i < levels; ++i) text += "]";
    return text;
}

// Built from the constants above during static initialisation, so those must stay defined earlier
// in this file. In "OneNumberOutOfRange" 1e999 overflows a double: the other values still load,
// yet the original bytes are kept aside as well. The rows with a damaged document expect nothing
// from it, even where a play count stands intact before the damage.
const HostileCase kCases[] = {
    {"SoundDocument", settingsFile(kPlayed, kMarker), nothingBeside, kAllPlayed, true, {"settings.json"}, {}, {}},
    {"NothingYet", "", nothingBeside, kFresh, true, {"settings.json"}, {}, {}},
    {"OneNumberOutOfRange",
     settingsFile(R"({"":{"isExplain":true},"1min_":{"playCount":3},"normal_":{"highScore":1e999,"playCount":5}})",
                  kMarker),
     nothingBeside,
     kAllPlayed,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
    {"ACutString",
     settingsFile(R"({"":{"isExplain":true},"normal_":{"playCount":5,"highSc)", kMarker),
     nothingBeside,
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
    {"AByteOrderMarkBefore",
     settingsFile("\xEF\xBB\xBF" + kPlayed, kMarker),
     nothingBeside,
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
    {"NestedPastTheLimit",
     settingsFile(R"({"normal_":{"playCount":5,"x":)" + nested(20) + "}}", kMarker),
     nothingBeside,
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
    {"TextAfterTheDocument",
     settingsFile(kPlayed + " and more", kMarker),
     nothingBeside,
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
    {"AnotherMarker",
     settingsFile(kPlayed, "0123456789abcdef"),
     nothingBeside,
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
    {"TheDocumentWithoutItsMarker",
     settingsFile(kPlayed, "-"),
     nothingBeside,
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
    {"ADamagedFile",
     kTorn,
     nothingBeside,
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
    {"ASecondDamagedFile",
     kTorn,
     [](const std::string& dir) { writeFile(dir + "/settings.json.bad-1", "first"); },
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1", "settings.json.bad-2"},
     {"settings.json.bad-2"},
     [](const std::string& dir) { EXPECT_EQ(testsupport::readFile(dir + "/settings.json.bad-1"), "first"); }},
    {"AFourthDamagedFile",
     kTorn,
     [](const std::string& dir) {
         // Numbering goes on from the highest copy, and the lowest makes room: 1, 2, 3 become 2,
         // 3, 4.
         for (const char* n : {"1", "2", "3"}) writeFile(dir + "/settings.json.bad-" + n, n);
     },
     kFresh,
     true,
     {"settings.json", "settings.json.bad-2", "settings.json.bad-3", "settings.json.bad-4"},
     {"settings.json.bad-4"},
     {}},
    {"AnOldCopyThatIsAFolder",
     kTorn,
     [](const std::string& dir) { fs::create_directory(dir + "/settings.json.bad"); },
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1", "settings.json.bad/"},
     {"settings.json.bad-1"},
     {}},
    {"AReadOnlyOldCopy",
     kTorn,
     [](const std::string& dir) {
         // Written before the mode is changed, as a read-only file could refuse the write. A copy
         // without a number does not count, so the new one is bad-1.
         writeFile(dir + "/settings.json.bad", "older records");
         ::chmod((dir + "/settings.json.bad").c_str(), 0444);
     },
     kFresh,
     true,
     {"settings.json", "settings.json.bad", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     [](const std::string& dir) { EXPECT_EQ(testsupport::readFile(dir + "/settings.json.bad"), "older records"); }},
    {"TemporariesOfKilledFlushes",
     settingsFile(kPlayed, kMarker),
     [](const std::string& dir) {
         // Half-written leftovers with differing number pairs; all three must be gone after the
         // save.
         for (const char* n : {"101-0", "101-1", "2002-7"}) writeFile(dir + "/settings.json.tmp-" + n, "{\"app_");
     },
     kAllPlayed,
     true,
     {"settings.json"},
     {},
     {}},
    {"AFileOfOwnerOnlyMode",
     settingsFile(kPlayed, kMarker),
     [](const std::string& dir) { ::chmod((dir + "/settings.json").c_str(), 0600); },
     kAllPlayed,
     true,
     {"settings.json"},
     {},
     [](const std::string& dir) {
         struct stat info {};
         // A fatal check, so the mode isn't read from an unfilled struct.
         ASSERT_EQ(::stat((dir + "/settings.json").c_str(), &info), 0);
         // The mask drops the file-type bits: 0100600 becomes 0600. The save has to carry the old
         // mode over.
         EXPECT_EQ(info.st_mode & 07777, 0600u);
     }},
    {"ALinkToTheFile",
     "",
     [](const std::string& dir) {
         fs::create_directory(dir + "/kept");
         writeFile(dir + "/kept/settings.json", settingsFile(kPlayed, kMarker));
         // The target is relative to the link's own folder. The row's empty `settings` matters,
         // since creating the link fails if settings.json already exists.
         fs::create_symlink("kept/settings.json", dir + "/settings.json");
     },
     kAllPlayed,
     true,
     {"kept/", "settings.json"},
     {},
     [](const std::string& dir) {
         // A save that renamed a new file over the link would leave a plain file here.
         EXPECT_TRUE(fs::is_symlink(dir + "/settings.json"));
         // kPlayed has the count as 5, so the six decimals show that the save rewrote the target.
         EXPECT_NE(testsupport::readFile(dir + "/kept/settings.json").find("5.000000"), std::string::npos)
             << "the target holds the save";
     }},
    // At the limit the file is read, but the save would be larger: refused, the file stays.
    {"AFileAtTheSizeLimit", settingsFileOfSize(kLimit), nothingBeside, kAllPlayed, false, {"settings.json"}, {}, {}},
    {"AFileOneByteOverTheSizeLimit",
     settingsFileOfSize(kLimit + 1),
     nothingBeside,
     kFresh,
     true,
     {"settings.json", "settings.json.bad-1"},
     {"settings.json.bad-1"},
     {}},
};

// The row names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(OnDisk, HostileSavesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
