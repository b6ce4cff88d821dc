// Share texts and leaderboard submissions, character for character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config/GameConfig.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "GameFixture.h"
#include "Managers/ZVASnsManager.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"

namespace {
// Each store link carries its own leading space, so links can be appended to any text without a
// separator. The constant covers cases with both stores on; cases with a single store build their
// half by hand.
const std::string kLinks =
    std::string(" [iOS]") + GameConfig::kStoreUrlIos + " [Android]" + GameConfig::kStoreUrlAndroid;
}  // namespace

// Tests set up a score history with play() and then read back either the share text or the
// requests the host received. Both come from the same score records, so the order of the play()
// calls decides which score is the latest and which is the best.
class ShareTextTest : public GameFixture {
protected:
    void SetUp() override
    {
        // Has to run before the clearing below, or the start-up requests would remain and break
        // the tests that compare the whole request list.
        GameFixture::SetUp();
        clearHostRequests();  // the title's own banner requests
    }
    ZVNGameManager* manager() { return ZVNMainManager::getGameManager(); }
    // Records a finished score without running a game. The mode is set first because the active
    // record follows the mode; the other way round the score would land in the previous mode's
    // record. The mode must be one that has a record. Repeated calls build a history: 20 and then
    // 4 leave a best of 20 and a total of 24.
    void play(GameMode mode, double score)
    {
        manager()->setMode(mode);
        manager()->getActiveScoreEt()->updateScore(score);
    }
};

TEST_F(ShareTextTest, TitleTextsCarryNoScore)
{
    // A score is on record here, so its absence from the texts below is due to the first flag and
    // not to missing data.
    play(kGameModeEndless, 12);
    // After the score flag come the iOS link, the Android link and the hash tag, each switched on
    // its own. The text ends in one space whichever parts are present.
    EXPECT_EQ(manager()->getScoreComment(false, true, true, true), "【トブリクス】" + kLinks + " #Tobrix ");
    EXPECT_EQ(manager()->getScoreComment(false, true, true, false), "【トブリクス】" + kLinks + " ");
    EXPECT_EQ(manager()->getScoreComment(false, false, false, false), "【トブリクス】 ");
    EXPECT_EQ(manager()->getScoreComment(false, true, false, false),
              std::string("【トブリクス】 [iOS]") + GameConfig::kStoreUrlIos + " ");
    EXPECT_EQ(manager()->getScoreComment(false, false, true, false),
              std::string("【トブリクス】 [Android]") + GameConfig::kStoreUrlAndroid + " ");
}

TEST_F(ShareTextTest, EndlessGameBelowTheBest)
{
    play(kGameModeEndless, 20);
    // The fraction is cut, not rounded: 12.9 is shared as 12. Being lower than 20 it leaves the
    // best alone, which is why the brackets appear.
    play(kGameModeEndless, 12.9);
    EXPECT_EQ(manager()->getScoreComment(true, true, true, true),
              "【トブリクス】エンドレス：12item (ベスト：20item)獲得しました！" + kLinks + " #Tobrix ");
    EXPECT_EQ(manager()->getScoreComment(true, true, true, false),
              "【トブリクス】エンドレス：12item (ベスト：20item)獲得しました！" + kLinks + " ");
}

TEST_F(ShareTextTest, NewBestLeavesOutTheBrackets)
{
    play(kGameModeEndless, 5);
    // 31 replaces 5 as the best, so latest and best are equal and the bracketed part would only
    // repeat the number.
    play(kGameModeEndless, 31);
    EXPECT_EQ(manager()->getScoreComment(true, false, false, true),
              "【トブリクス】エンドレス：31item獲得しました！ #Tobrix ");
}

TEST_F(ShareTextTest, ShortGameOfZeroOnAFreshInstall)
{
    // A zero score is written as "---", and with no earlier best there is nothing to put in
    // brackets.
    play(kGameModeShort, 0);
    EXPECT_EQ(manager()->getScoreComment(true, true, true, true),
              "【トブリクス】ショート：---item獲得しました！" + kLinks + " #Tobrix ");
}

TEST_F(ShareTextTest, ShortGameOfZeroAfterABest)
{
    play(kGameModeShort, 9);
    // Zero does not displace the best of 9, so the dashes and the bracketed best appear together.
    play(kGameModeShort, 0);
    EXPECT_EQ(manager()->getScoreComment(true, false, false, false),
              "【トブリクス】ショート：---item (ベスト：9item)獲得しました！ ");
}

TEST_F(ShareTextTest, ModeWithoutARecordSharesNoScore)
{
    play(kGameModeEndless, 12);
    manager()->setMode(static_cast<GameMode>(3));
    // Empties the log after the mode change, so the message found below must come from building
    // the text.
    platform().clearLog();
    // The score is asked for but has no record to come from; the text falls back to the scoreless
    // form instead of failing.
    EXPECT_EQ(manager()->getScoreComment(true, true, true, true), "【トブリクス】" + kLinks + " #Tobrix ");
    EXPECT_TRUE(logContains("no score record for mode 3"));
}

TEST_F(ShareTextTest, TwitterPostsTheTextAsUtf8AndFacebookIsOff)
{
    ZVNSnsManager* sns = ZVNMainManager::getSnsManager();
    EXPECT_TRUE(sns->twitterEnabled());
    EXPECT_FALSE(sns->facebookEnabled());
    play(kGameModeEndless, 3);
    const std::string text = manager()->getScoreComment(true, true, true, true);
    // Facebook goes first, while the request list is still empty: an empty list afterwards shows
    // that the call posted nothing, and the single entry later must be Twitter's.
    sns->showFacebookView(text);
    EXPECT_TRUE(hostRequests().empty());
    sns->showTwitterView(text);
    ASSERT_EQ(hostRequests().size(), 1u);
    EXPECT_EQ(hostRequests()[0], "postMsg " + text);
    // "ト" as UTF-8 bytes.
    EXPECT_NE(hostRequests()[0].find("\xE3\x83\x88"), std::string::npos);
}

TEST_F(ShareTextTest, NeutralSnsManagerSharesNowhere)
{
    // This shared instance is not the manager the game uses: that one reports Twitter as enabled,
    // this one reports both services off. Its show calls may still be made and simply reach no
    // host.
    ZVNSnsManager* neutral = ZVNSnsManager::sharedInstance();
    EXPECT_FALSE(neutral->twitterEnabled());
    EXPECT_FALSE(neutral->facebookEnabled());
    neutral->showTwitterView("x");
    neutral->showFacebookView("x");
    EXPECT_TRUE(hostRequests().empty());
}

// Adds nothing to the fixture; it only gives the leaderboard tests a suite name of their own.
class RankSubmissionTest : public ShareTextTest {};

TEST_F(RankSubmissionTest, FreshInstallSubmitsNothing)
{
    // Submitted once in the launch mode and once in short mode: with neither a best nor a total,
    // no zero is sent.
    manager()->submitRankData();
    manager()->setMode(kGameModeShort);
    manager()->submitRankData();
    EXPECT_TRUE(hostRequests().empty());
}

TEST_F(RankSubmissionTest, BestOfTheModeThenTheTotal)
{
    play(kGameModeEndless, 12);
    manager()->submitRankData();
    std::vector<std::string> expected = {
        std::string("submitRankData ") + GameConfig::kLeaderboardScore + " 12",
        std::string("submitRankData ") + GameConfig::kLeaderboardTotalScore + " 12",
    };
    // Comparing whole lists also fixes the order, the mode's best before the total, and rules out
    // extra requests.
    EXPECT_EQ(hostRequests(), expected);

    // The request list keeps growing, so it is emptied to compare the second submission alone.
    clearHostRequests();
    // 7.8 is submitted as 7. The total of 19 spans both modes; it fits 12 + 7 as well as 19.8 with
    // its fraction cut, so this case does not tell the two apart.
    play(kGameModeShort, 7.8);
    manager()->submitRankData();
    expected = {
        std::string("submitRankData ") + GameConfig::kLeaderboardScore1min + " 7",
        std::string("submitRankData ") + GameConfig::kLeaderboardTotalScore + " 19",
    };
    EXPECT_EQ(hostRequests(), expected);
}

TEST_F(RankSubmissionTest, UnchangedBestIsSentAgain)
{
    play(kGameModeEndless, 20);
    // The last game missed the best, yet 20 is sent again: submitting does not depend on a new
    // record. The total has moved on to 20 + 4 = 24.
    play(kGameModeEndless, 4);
    manager()->submitRankData();
    const std::vector<std::string> expected = {
        std::string("submitRankData ") + GameConfig::kLeaderboardScore + " 20",
        std::string("submitRankData ") + GameConfig::kLeaderboardTotalScore + " 24",
    };
    EXPECT_EQ(hostRequests(), expected);
}

TEST_F(RankSubmissionTest, ModeWithoutBestSendsOnlyTheTotal)
{
    play(kGameModeEndless, 12);
    manager()->setMode(kGameModeShort);  // no short game yet
    manager()->submitRankData();
    EXPECT_EQ(hostRequests(),
              std::vector<std::string>{std::string("submitRankData ") + GameConfig::kLeaderboardTotalScore + " 12"});

    clearHostRequests();
    // Mode 0 gives the same result as a mode not yet played: no best to send, but the total does
    // not depend on the current mode.
    manager()->setMode(static_cast<GameMode>(0));
    manager()->submitRankData();
    EXPECT_EQ(hostRequests(),
              std::vector<std::string>{std::string("submitRankData ") + GameConfig::kLeaderboardTotalScore + " 12"});
}

TEST(GameConfigValues, LeaderboardsShareOneIdentifier)
{
    const std::string endless = GameConfig::kLeaderboardScore;
    // Cuts six characters off the end without looking at them; the next check proves they were
    // ".score". With an identifier shorter than that the unsigned length wraps, substr returns the
    // whole string and that check fails.
    const std::string base = endless.substr(0, endless.size() - std::string(".score").size());
    EXPECT_EQ(endless, base + ".score");
    EXPECT_EQ(std::string(GameConfig::kLeaderboardScore1min), base + ".score1min");
    EXPECT_EQ(std::string(GameConfig::kLeaderboardTotalScore), base + ".totalScore");
    EXPECT_EQ(std::string(GameConfig::kVersionText), "1.2.0");
}
