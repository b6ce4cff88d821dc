// The desktop player's identity on a leaderboard, kept with the saves: the
// secret made once, the name made once or chosen with --name and kept.
#include "BoardClient.h"

#include "BoardName.h"
#include "TempFolder.h"
#include "platform/headless/HeadlessPlatform.h"

#include "engine/UserDefault.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class BoardIdentityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.made());
        eng::HeadlessOptions options;
        options.dataDir = folder_.path();
        platform_ = std::make_unique<eng::HeadlessPlatform>(options);
        eng::UserDefault::instance().reset();
    }
    void TearDown() override
    {
        platform_.reset();
        eng::UserDefault::instance().reset();
    }
    // What the next run of the player reads: the settings file, not memory.
    static std::string kept(const char* key)
    {
        eng::UserDefault::instance().reset();
        return eng::UserDefault::instance().getStringForKey(key);
    }

    testsupport::TempFolder folder_{"tobrix-board-identity"};
    std::unique_ptr<eng::HeadlessPlatform> platform_;
};

TEST_F(BoardIdentityTest, TheNameChosenIsKeptForTheNextRunsAndTheSecretStays)
{
    const tobrix::BoardIdentity first = tobrix::loadBoardIdentity();
    EXPECT_EQ(first.player.size(), 32u);
    EXPECT_EQ(first.name.rfind("Cat thief ", 0), 0u) << first.name;
    EXPECT_EQ(tobrix::boardNameProblem(first.name), "");
    EXPECT_EQ(first.player.find(first.name.substr(10)), std::string::npos) << "the name tells nothing of the secret";

    const tobrix::BoardIdentity chosen = tobrix::loadBoardIdentity("ねこ泥棒 Ann");
    EXPECT_EQ(chosen.name, "ねこ泥棒 Ann");
    EXPECT_EQ(chosen.player, first.player);
    EXPECT_EQ(kept("board_name"), "ねこ泥棒 Ann");
    EXPECT_EQ(kept("board_player"), first.player);

    const tobrix::BoardIdentity later = tobrix::loadBoardIdentity();  // a run without --name
    EXPECT_EQ(later.name, "ねこ泥棒 Ann");
    EXPECT_EQ(later.player, first.player);
}

// A name the board would refuse (the settings edited by hand) is never sent:
// a new one is made and kept in its place.
TEST_F(BoardIdentityTest, AKeptNameTheBoardWouldRefuseIsMadeAnew)
{
    for (const char* refused : {"a name far longer than sixteen", "tab\there", "\xc3("}) {
        eng::UserDefault::instance().setStringForKey("board_name", refused);
        eng::UserDefault::instance().flush();
        const tobrix::BoardIdentity identity = tobrix::loadBoardIdentity();
        EXPECT_EQ(identity.name.rfind("Cat thief ", 0), 0u) << refused;
        EXPECT_EQ(kept("board_name"), identity.name) << refused;
    }
}

}  // namespace
