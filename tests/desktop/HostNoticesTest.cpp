// Host requests in words, as the desktop player shows them.
#include "HostNotices.h"

#include <gtest/gtest.h>

namespace {

// Covers the wording alone, without opening pages or filtering. With one argument submitRankData
// names no leaderboard, so the text turns general, and an unknown request comes back word for
// word.
TEST(HostNotices, EachKindOfRequestReadsAsWords)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"submitRankData org.tobrix.best 12", "Leaderboard org.tobrix.best: score 12 sent"},
        {"submitRankData 12", "Leaderboard score sent"},
        {"showRankView", "Leaderboards opened"},
        {"showReviewView", "Review prompt opened"},
        {"showAdGameFeatView", "More games opened"},
        {"showBanner", "Banner shown"},
        {"hideBanner", "Banner hidden"},
        {"showMyBanner", "House banner shown"},
        {"hideMyBanner", "House banner hidden"},
        {"showIcon", "Icons shown"},
        {"hideIcon", "Icons hidden"},
        {"postMsg I stole 3 treats", "Share: I stole 3 treats"},
        {"showAlert hello", "Alert: hello"},
        {"somethingNew 1 2", "somethingNew 1 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(tobrix::describeHostRequest(c.first), c.second) << c.first;
}

}  // namespace

namespace {

using tobrix::HostRequestsOnDesktop;
using tobrix::Notices;

// What one request did: its log lines, notices and opened pages.
struct Outcome {
    std::vector<std::string> log, notices, opened;
};

// Runs one request through a fresh handler whose callbacks record instead of acting, so no test
// starts a browser. The defaults stand for a browser that opens and no leaderboard page.
Outcome handled(const std::string& request, Notices shown, bool browserOpens = true,
                const std::string& rankingPage = "")
{
    Outcome outcome;
    // The braced values are matched by position: log, notice, page opener, ranking page. The
    // lambdas hold references to outcome, which is fine because the handler does not outlive this
    // function.
    const HostRequestsOnDesktop requests(shown,
                                         {
                                             [&outcome](const std::string& line) { outcome.log.push_back(line); },
                                             [&outcome](const std::string& text) { outcome.notices.push_back(text); },
                                             [&outcome, browserOpens](const std::string& url) {
                                                 // The URL is recorded before the result is given, so
                                                 // a page counts as asked for even when browserOpens
                                                 // is false.
                                                 outcome.opened.push_back(url);
                                                 return browserOpens;
                                             },
                                             rankingPage,
                                         });
    requests.handle(request);
    return outcome;
}

// With --board, RANKING opens the board's page; without, it stays a notice.
TEST(HostNotices, RankingOpensTheLeaderboardsPageWhenThereIsOne)
{
    // The page address must reach the opener unchanged, including its #ranking part.
    const Outcome withBoard = handled("showRankView", Notices::Player, true, "http://127.0.0.1:8080/#ranking");
    ASSERT_EQ(withBoard.opened.size(), 1u);
    EXPECT_EQ(withBoard.opened[0], "http://127.0.0.1:8080/#ranking");
    ASSERT_EQ(withBoard.notices.size(), 1u);
    EXPECT_EQ(withBoard.notices[0], "Ranking: the leaderboard opens in your browser");
    // With a page set but no browser, the notice reports the failure rather than the "Leaderboards
    // opened" text used when there is no page.
    EXPECT_EQ(handled("showRankView", Notices::Player, false, "http://b/#ranking").notices[0],
              "Ranking: no browser could be opened (see the log)");
    // An empty ranking page means that there is nothing to open.
    EXPECT_TRUE(handled("showRankView", Notices::Player).opened.empty());
}

// Requests the game makes by itself, such as banners, scores and alerts, stay silent for a player,
// while those that follow a player's choice give the same notice under both settings.
TEST(HostNotices, APlayerSeesNoticesOnlyForWhatThePlayerAskedFor)
{
    const struct {
        const char* request;
        const char* playerSees;  // "" for none
        const char* allShows;
    } cases[] = {
        {"showBanner", "", "Banner shown"},
        {"hideBanner", "", "Banner hidden"},
        {"showMyBanner", "", "House banner shown"},
        {"hideMyBanner", "", "House banner hidden"},
        {"showIcon", "", "Icons shown"},
        {"hideIcon", "", "Icons hidden"},
        {"startGame", "", "Game started"},
        {"endGame", "", "Game ended"},
        {"submitRankData org.tobrix.score 12", "", "Leaderboard org.tobrix.score: score 12 sent"},
        {"showAlert hello", "", "Alert: hello"},
        {"showRankView", "Leaderboards opened", "Leaderboards opened"},
        {"postMsg hi", "Share: the share page opens in your browser", "Share: the share page opens in your browser"},
        {"showReviewView", "Review: the store page opens in your browser",
         "Review: the store page opens in your browser"},
        {"showAdGameFeatView", "More games: the store opens in your browser",
         "More games: the store opens in your browser"},
    };
    for (const auto& c : cases) {
        // Both settings run on the same request, so 15 requests make 30 checks, and the log line
        // must be the same whatever is shown.
        for (Notices shown : {Notices::Player, Notices::All}) {
            const Outcome outcome = handled(c.request, shown);
            EXPECT_EQ(outcome.log, std::vector<std::string>{std::string("host: ") + c.request}) << "always logged";
            const std::string expected = shown == Notices::All ? c.allShows : c.playerSees;
            // No notice must mean an empty list; a list holding one empty string would be a blank
            // notice and has to fail.
            EXPECT_EQ(outcome.notices,
                      expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
                << c.request << (shown == Notices::All ? " with every notice" : " for a player");
        }
    }
}

// The share text goes into the link as UTF-8 bytes in percent form: 【 is three bytes and becomes
// %E3%80%90, and the trailing space is kept as %20. A null page marks requests that must open
// nothing, here showRankView because handled() gives it no ranking page.
TEST(HostNotices, SharingTheReviewAndMoreGamesOpenTheirPageInTheBrowser)
{
    const struct {
        const char* request;
        const char* page;
    } cases[] = {
        {"postMsg 【トブリクス】エンドレス：3匹 #Tobrix ",
         "https://twitter.example/intent/tweet?text=%E3%80%90%E3%83%88%E3%83%96%E3%83%AA%E3%82%AF%E3%82%B9%E3%80%91"
         "%E3%82%A8%E3%83%B3%E3%83%89%E3%83%AC%E3%82%B9%EF%BC%9A3%E5%8C%B9%20%23Tobrix%20"},
        {"showReviewView", "https://play.example/store/apps/details?id=org.tobrix.app"},
        {"showAdGameFeatView", "https://play.example/store/apps/developer?id=tobrix"},
        {"showRankView", nullptr},
        {"showBanner", nullptr},
    };
    for (const auto& c : cases) {
        const Outcome outcome = handled(c.request, Notices::Player);
        // Comparing the whole list also catches a page opened twice, not just a wrong address.
        EXPECT_EQ(outcome.opened, c.page ? std::vector<std::string>{c.page} : std::vector<std::string>{}) << c.request;
    }
}

// The notice depends on what the opener returns, so the success text must not appear when it
// returns false. The list comparison also rules out showing both.
TEST(HostNotices, WhenNoBrowserOpensTheNoticeSaysSo)
{
    const std::pair<const char*, const char*> cases[] = {
        {"postMsg hi", "Share: no browser could be opened (see the log)"},
        {"showReviewView", "Review: no browser could be opened (see the log)"},
        {"showAdGameFeatView", "More games: no browser could be opened (see the log)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handled(c.first, Notices::Player, false).notices, std::vector<std::string>{c.second}) << c.first;
}

// Letters, digits and -_.!~*'() stay as they are; other bytes become % and two capital hex digits.
TEST(HostNotices, TheShareTextArrivesAsWrittenInTheLink)
{
    // A space becomes %20 and a real plus %2B, since a plus in a query may be read as a space. The
    // percent sign itself becomes %25, or "%j" would look like an escape. Quotes, backquotes, the
    // dollar sign and the backslash are encoded, while parentheses remain. é is two bytes in UTF-8
    // and gives two escapes, and empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
        {"a b#c&d=e+f?g/h:i%j", "a%20b%23c%26d%3De%2Bf%3Fg%2Fh%3Ai%25j"},
        {"$(rm -rf ~);`x`\"\\", "%24(rm%20-rf%20~)%3B%60x%60%22%5C"},
        {"é", "%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tobrix::percentEncoded(c.first), c.second) << c.first;
}

}  // namespace
