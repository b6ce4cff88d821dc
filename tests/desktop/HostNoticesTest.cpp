// Host requests in words, as the desktop player shows them.
#include "HostNotices.h"

#include <gtest/gtest.h>

namespace {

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
