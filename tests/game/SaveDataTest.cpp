// The saved document: its exact text, the integrity entry, loading back, and
// what a damaged or foreign document does.
#include <gtest/gtest.h>

#include <string>

#include "Config/GameConfig.h"
#include "Entities/ZVNCommonInfoEntity.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "GameFixture.h"
#include "Managers/ZVNGameManager.h"
#include "Nested.h"

namespace {

// Checks the save document as text written and read back: fresh defaults, exact bytes saved, a
// full round trip, rejected documents, and documents loaded only in part. The fixture launches the
// game, and the launch makes the shared manager load whatever the settings hold, so a test that
// needs a stored document must place it before launch, through beforeLaunch(). Results are read
// from the manager's entities, from the two settings entries app_data and hash_app_data, and from
// the captured log. The text below is what a save of untouched defaults gives: members sorted by
// name at both levels, and numbers, even play counts, with six decimals.
const char kFreshDocument[] =
    R"({"":{"isExplain":false,"isReview":false,"isSnsPosted":false,"isSound":true,"isUpdate1_2_0":false},)"
    R"("1min_":{"highScore":0.000000,"playCount":0.000000,"submitedScore":0.000000,"totalScore":0.000000},)"
    R"("normal_":{"highScore":0.000000,"playCount":0.000000,"submitedScore":0.000000,"totalScore":0.000000}})";

// Says the data may be in its initial state. A load logs it when either the document or the
// integrity entry is empty, even if the other one is filled.
const char kInitialStateLine[] = "loadDataWithJsonString()：データが初期状態の可能性があります。";
// Says the data may have been tampered with. Expected when both entries are present but the
// integrity entry differs from the marker.
const char kTamperedLine[] = "loadDataWithJsonString()：データが改ざんされている可能性があります。";

// Every saved field of a manager, for comparing two of them.
void expectDefaults(ZVNGameManager& manager)
{
    ZVNCommonInfoEntity* common = manager.getCommonEt();
    // Sound is the one flag that defaults to true, so a document that clears it is easy to tell
    // from an ignored one.
    EXPECT_TRUE(common->getIsSound());
    EXPECT_FALSE(common->getIsExplain());
    EXPECT_FALSE(common->getIsSnsPosted());
    EXPECT_FALSE(common->getIsReview());
    EXPECT_FALSE(common->getIsUpdate1_2_0());
    // The mode is streamed into each failure, since the same checks run on both records.
    for (int mode : {kGameModeEndless, kGameModeShort}) {
        ZVNScoreInfoEntity* record = manager.getScoreEt(mode);
        EXPECT_EQ(record->getPlayCount(), 0) << mode;
        EXPECT_EQ(record->getHighScore(), 0) << mode;
        EXPECT_EQ(record->getTotalScore(), 0) << mode;
        EXPECT_EQ(record->getSubmittedScore(), 0) << mode;
    }
}

}  // namespace

class SaveDataTest : public GameFixture {
protected:
    ZVNGameManager* manager() { return ZVNGameManager::sharedInstance(); }

    // A manager made afresh that reads the stored settings from their file.
    std::unique_ptr<ZVNGameManager> loadInFreshManager()
    {
        // Drops the settings held in memory, so the load below has to go through the file. Call
        // saveData() first. The new manager is separate from the shared one, whose entities still
        // hold the values the test set.
        eng::UserDefault::instance().reset();
        auto fresh = std::make_unique<ZVNGameManager>();
        fresh->loadData();
        return fresh;
    }
};

TEST_F(SaveDataTest, FirstLaunchLogsInitialStateAndKeepsDefaults)
{
    // The test body does nothing beforehand: the fixture's launch has already run the load that
    // logs this.
    EXPECT_EQ(logCount(kInitialStateLine), 1u);
    EXPECT_FALSE(logContains(kTamperedLine));
    expectDefaults(*manager());
    EXPECT_EQ(manager()->getMode(), kGameModeEndless);
    EXPECT_EQ(stored("app_data"), "") << "loading writes nothing";
}

TEST_F(SaveDataTest, FreshInstallSavesExactlyTheDefaultDocument)
{
    // Removes the lines logged at launch, because the whole log is compared below, in order and
    // with nothing extra.
    platform().clearLog();
    manager()->saveData();
    EXPECT_EQ(stored("app_data"), kFreshDocument);
    EXPECT_EQ(stored("hash_app_data"), GameConfig::kIntegrityMarker);

    const std::vector<std::string> expectedLog = {
        "データが保存されました。",
        std::string("【KEY】 ") + kFreshDocument,
        std::string("【HASH】 ") + GameConfig::kIntegrityMarker,
    };
    EXPECT_EQ(logLines(), expectedLog);
}

TEST_F(SaveDataTest, SaveReachesStorageAndTheSaltNeverTheLog)
{
    // The mode is still endless, so the active record is the one saved under "normal_".
    manager()->getActiveScoreEt()->updateScore(12);
    manager()->saveData();
    eng::UserDefault::instance().reset();  // read back from the file, not from memory
    // Matches only the start of the record, and depends on highScore being written directly before
    // playCount.
    EXPECT_NE(stored("app_data").find(R"("normal_":{"highScore":12.000000,"playCount":1.000000,)"), std::string::npos)
        << stored("app_data");
    // The log is not cleared first, so the launch's lines are searched for the salt as well as
    // those of the save.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find(GameConfig::kIntegritySalt), std::string::npos) << line;
    }
}

TEST_F(SaveDataTest, SaveThenLoadRestoresEverySavedField)
{
    ZVNCommonInfoEntity* common = manager()->getCommonEt();
    // Each flag is set to the opposite of its default, so a flag the save dropped would show up
    // after loading.
    common->setIsSound(false);
    common->setIsExplain(true);
    common->setIsSnsPosted(true);
    common->setIsReview(true);
    common->setIsUpdate1_2_0(true);
    common->setIsExplainBeforeGame(true);
    ZVNScoreInfoEntity* endless = manager()->getScoreEt(kGameModeEndless);
    // Two rounds give play count 2, high score 30.25 and total 12 + 30.25 = 42.25. The quarter
    // also shows that fractions survive the text form.
    endless->updateScore(12);
    endless->updateScore(30.25);
    endless->setSubmittedScore(12);
    // Moved off the default so that finding endless mode after the load proves the mode was not
    // stored.
    manager()->setMode(kGameModeShort);
    ZVNScoreInfoEntity* shortRecord = manager()->getScoreEt(kGameModeShort);
    shortRecord->updateScore(7);
    manager()->saveData();

    std::unique_ptr<ZVNGameManager> fresh = loadInFreshManager();
    ZVNCommonInfoEntity* loaded = fresh->getCommonEt();
    EXPECT_FALSE(loaded->getIsSound());
    EXPECT_TRUE(loaded->getIsExplain());
    EXPECT_TRUE(loaded->getIsSnsPosted());
    EXPECT_TRUE(loaded->getIsReview());
    EXPECT_TRUE(loaded->getIsUpdate1_2_0());
    EXPECT_FALSE(loaded->getIsExplainBeforeGame()) << "not saved";
    EXPECT_EQ(fresh->getMode(), kGameModeEndless) << "the mode is not saved";

    ZVNScoreInfoEntity* e = fresh->getScoreEt(kGameModeEndless);
    EXPECT_EQ(e->getPlayCount(), 2);
    EXPECT_DOUBLE_EQ(e->getHighScore(), 30.25);
    EXPECT_DOUBLE_EQ(e->getTotalScore(), 42.25);
    EXPECT_DOUBLE_EQ(e->getSubmittedScore(), 12);
    EXPECT_EQ(e->getLastScore(), 0) << "not saved";
    ZVNScoreInfoEntity* s = fresh->getScoreEt(kGameModeShort);
    EXPECT_EQ(s->getPlayCount(), 1);
    EXPECT_DOUBLE_EQ(s->getHighScore(), 7);
    EXPECT_DOUBLE_EQ(s->getTotalScore(), 7);
    EXPECT_EQ(s->getSubmittedScore(), 0);
    EXPECT_EQ(s->getLastScore(), 0);
    // Sum over both records: 42.25 + 7.
    EXPECT_DOUBLE_EQ(fresh->getTotalScore(), 49.25);
}

// A document stored before launch, and what the launch's load makes of it.
struct StoredCase {
    // Becomes the last part of the test's name, so it must be unique and hold only characters
    // gtest accepts there.
    const char* name;
    std::string document;
    std::string hash;
    std::string expectedLine;  // "" : no line of the load's own
};

// gtest finds this by overload when it prints a parameter. Without it, a failure would show the
// raw bytes of the struct instead of the case's name.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredDocumentTest : public GameFixture, public ::testing::WithParamInterface<StoredCase> {
protected:
    void beforeLaunch() override
    {
        store("app_data", GetParam().document);
        store("hash_app_data", GetParam().hash);
    }
};

TEST_P(StoredDocumentTest, RejectedWholeWithItsLogLine)
{
    const StoredCase& c = GetParam();
    const char* const loadLines[] = {kInitialStateLine, kTamperedLine, "ZVNGameManager::loadData()："};
    for (const char* line : loadLines) {
        // rfind with position 0 is a "starts with" test. For BrokenJson only the loadData() prefix
        // is expected and the other two lines must be absent; with an empty expectedLine all three
        // must be absent.
        const bool expected = !c.expectedLine.empty() && c.expectedLine.rfind(line, 0) == 0;
        EXPECT_EQ(logContains(line), expected) << line;
    }
    if (!c.expectedLine.empty()) {
        EXPECT_EQ(logCount(c.expectedLine), 1u) << c.expectedLine;
    }
    // Rejection is all or nothing. BrokenJson has a readable playCount of 3 before the error, yet
    // the count must stay 0.
    expectDefaults(*ZVNGameManager::sharedInstance());
}

const std::string kMarker = GameConfig::kIntegrityMarker;
// Tens of thousands of levels, as a damaged or hostile file may hold.
using testsupport::nested;
// 50000 objects inside one another. The load must stop at its depth limit and report it, rather
// than recurse to the end.
const std::string kDeepObjects = nested("{\"a\":", "}", 50000);
// The same depth in arrays, placed inside a known member, so that array levels are shown to count
// towards the limit too.
const std::string kDeepArrays = R"({"normal_":)" + nested("[", "]", 50000) + "}";
const std::string kTooDeep = "nested deeper than 16 levels";
// Every value differs from its default, so if any part of it were loaded, expectDefaults() would
// fail.
const std::string kChangedDocument =
    R"({"":{"isSound":false,"isExplain":true},"normal_":{"highScore":40,"playCount":4}})";

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredDocumentTest,
    ::testing::Values(StoredCase{"TamperedIntegrity", kChangedDocument, "0123456789abcdef", kTamperedLine},
                      StoredCase{"IntegrityOfAnotherSalt", kChangedDocument, kMarker + "x", kTamperedLine},
                      StoredCase{"EmptyDocument", "", kMarker, kInitialStateLine},
                      StoredCase{"EmptyIntegrity", kChangedDocument, "", kInitialStateLine},
                      StoredCase{"BrokenJson", R"({"normal_":{"playCount":3.000000},oops})", kMarker,
                                 "ZVNGameManager::loadData()：syntax error at line 1 near: oops}"},
                      StoredCase{"BrokenOnSecondLine", "{\"\":\n{\"isSound\":tru}}", kMarker,
                                 "ZVNGameManager::loadData()：syntax error at line 2 near: }}"},
                      StoredCase{"TextAfterTheDocument", R"({"normal_":{"playCount":3}} and more)", kMarker,
                                 "ZVNGameManager::loadData()：text after the value at line 1 near: and more"},
                      StoredCase{"DeepObjects", kDeepObjects, kMarker, "ZVNGameManager::loadData()：" + kTooDeep},
                      StoredCase{"DeepArrays", kDeepArrays, kMarker, "ZVNGameManager::loadData()：" + kTooDeep},
                      StoredCase{"NotAnObject", R"([{"normal_":{"playCount":4}}])", kMarker, ""},
                      StoredCase{"JustAString", R"("normal_")", kMarker, ""}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// Documents that pass the integrity check and load member by member. Each
// test sets `document_` and launches.
class AcceptedDocumentTest : public GameFixture {
protected:
    // The test body runs after SetUp, so a launch there would store document_ while it is still
    // empty. Tests therefore assign it and then call launch() themselves.
    AcceptedDocumentTest() { launchInSetUp_ = false; }
    void beforeLaunch() override
    {
        store("app_data", document_);
        store("hash_app_data", GameConfig::kIntegrityMarker);
    }
    ZVNGameManager* manager() { return ZVNGameManager::sharedInstance(); }
    std::string document_;
};

TEST_F(AcceptedDocumentTest, EditedOutsideTheGameIsAcceptedWithTheMarker)
{
    // Integers, decimals and both exponent spellings are accepted: 1.5e1 reads as 15 and 2E1 as
    // 20. Member order does not matter.
    document_ = R"({"":{"isSound":false,"isExplain":true},"normal_":{"highScore":40,"playCount":4,"totalScore":90},)"
                R"("1min_":{"highScore":1.5e1,"playCount":2.6,"submitedScore":10,"totalScore":2E1}})";
    launch();
    EXPECT_FALSE(logContains("loadData"));
    ZVNCommonInfoEntity* common = manager()->getCommonEt();
    EXPECT_FALSE(common->getIsSound());
    EXPECT_TRUE(common->getIsExplain());
    EXPECT_FALSE(common->getIsReview()) << "missing member keeps its default";
    ZVNScoreInfoEntity* e = manager()->getScoreEt(kGameModeEndless);
    EXPECT_EQ(e->getPlayCount(), 4);
    EXPECT_EQ(e->getHighScore(), 40);
    EXPECT_EQ(e->getTotalScore(), 90);
    EXPECT_EQ(e->getSubmittedScore(), 0);
    ZVNScoreInfoEntity* s = manager()->getScoreEt(kGameModeShort);
    EXPECT_EQ(s->getPlayCount(), 3) << "2.6 rounds to 3";
    EXPECT_EQ(s->getHighScore(), 15);
    EXPECT_EQ(s->getTotalScore(), 20);
    EXPECT_EQ(s->getSubmittedScore(), 10);
    // The manager adds up both modes: 4 + 3 plays here, and 90 + 20 points below.
    EXPECT_EQ(manager()->getPlayCount(), 7);
    EXPECT_EQ(manager()->getTotalScore(), 110);
}

TEST_F(AcceptedDocumentTest, MissingShortMemberLeavesShortRecordAtDefaults)
{
    document_ = R"({"":{"isReview":true},"normal_":{"highScore":8,"playCount":1,"totalScore":8}})";
    launch();
    EXPECT_TRUE(manager()->getCommonEt()->getIsReview());
    EXPECT_EQ(manager()->getScoreEt(kGameModeEndless)->getHighScore(), 8);
    ZVNScoreInfoEntity* s = manager()->getScoreEt(kGameModeShort);
    EXPECT_EQ(s->getPlayCount(), 0);
    EXPECT_EQ(s->getHighScore(), 0);
}

TEST_F(AcceptedDocumentTest, MembersOfTheWrongTypeAreSkippedOneByOne)
{
    // Wrong types at both levels: single fields, and "1min_" as a number where a record belongs.
    // Each is skipped alone, so isExplain and highScore beside them still load.
    document_ = R"({"":{"isSound":"no","isExplain":true,"isReview":1},)"
                R"("normal_":{"playCount":"3","highScore":15,"totalScore":[15]},"1min_":7})";
    launch();
    ZVNCommonInfoEntity* common = manager()->getCommonEt();
    EXPECT_TRUE(common->getIsSound()) << "a string is not a bool";
    EXPECT_TRUE(common->getIsExplain());
    EXPECT_FALSE(common->getIsReview()) << "a number is not a bool";
    ZVNScoreInfoEntity* e = manager()->getScoreEt(kGameModeEndless);
    EXPECT_EQ(e->getPlayCount(), 0);
    EXPECT_EQ(e->getHighScore(), 15);
    EXPECT_EQ(e->getTotalScore(), 0);
    EXPECT_EQ(manager()->getScoreEt(kGameModeShort)->getPlayCount(), 0);
}

TEST_F(AcceptedDocumentTest, PlayCountBeyondTheIntRangeIsLoggedAndTheRestLoads)
{
    // 5e9 is above 2147483647, the largest 32-bit int. Only that field keeps its old value; the
    // totalScore after it and the whole "1min_" record must still load.
    document_ = R"({"":{"isSound":false},"normal_":{"highScore":8,"playCount":5e9,"totalScore":80},)"
                R"("1min_":{"playCount":4}})";
    launch();
    EXPECT_EQ(logCount("ZVNScoreInfoEntity::setJsonValue()：playCount 5000000000 is out of range; kept 0"), 1u);
    EXPECT_FALSE(manager()->getCommonEt()->getIsSound());
    ZVNScoreInfoEntity* e = manager()->getScoreEt(kGameModeEndless);
    EXPECT_EQ(e->getPlayCount(), 0);
    EXPECT_EQ(e->getHighScore(), 8);
    EXPECT_EQ(e->getTotalScore(), 80);
    EXPECT_EQ(manager()->getScoreEt(kGameModeShort)->getPlayCount(), 4);
}

TEST_F(AcceptedDocumentTest, SavingAgainWritesTheCanonicalForm)
{
    // Unsorted, spaced, with an exponent and an unknown member. The save is built from the
    // entities and not from this text, so "extra" disappears, the absent objects appear with
    // defaults, and 1e1 becomes 10.000000.
    document_ =
        R"({"normal_" : {"playCount" : 2, "highScore" : 1e1, "totalScore" : 12, "submitedScore" : 0}, "extra":1})";
    launch();
    manager()->saveData();
    EXPECT_EQ(
        stored("app_data"),
        R"({"":{"isExplain":false,"isReview":false,"isSnsPosted":false,"isSound":true,"isUpdate1_2_0":false},)"
        R"("1min_":{"highScore":0.000000,"playCount":0.000000,"submitedScore":0.000000,"totalScore":0.000000},)"
        R"("normal_":{"highScore":10.000000,"playCount":2.000000,"submitedScore":0.000000,"totalScore":12.000000}})");
}

class TamperedThenSavedTest : public GameFixture {
protected:
    void beforeLaunch() override
    {
        store("app_data", kChangedDocument);
        // Fails the integrity check, so the launch rejects the document and the manager starts
        // from defaults.
        store("hash_app_data", "not the marker");
    }
};

TEST_F(TamperedThenSavedTest, NextSaveOverwritesWithDefaultsPlusChanges)
{
    ZVNGameManager* manager = ZVNGameManager::sharedInstance();
    manager->getCommonEt()->setIsExplain(true);
    manager->saveData();
    std::string expected = kFreshDocument;
    // 17 is the length of the text "isExplain":false with its quotes. The rest stays as in a fresh
    // save, so isSound must be true although the rejected document had it false.
    expected.replace(expected.find(R"("isExplain":false)"), 17, R"("isExplain":true)");
    EXPECT_EQ(stored("app_data"), expected);
    // The save renews the integrity entry together with the document, so the pair matches again at
    // the next load.
    EXPECT_EQ(stored("hash_app_data"), GameConfig::kIntegrityMarker);
}
