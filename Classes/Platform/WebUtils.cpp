/*
 * Answers each host request with at most one call into the page and one log line. Sharing and
 * store requests word the page's result code through openedHow; the two ranking requests ask the
 * page first and fall back to noCounterpart when it declines, and the rest go straight there. No
 * result reaches the caller, so a blocked tab shows only in the log.
 */
#include "Platform/WebUtils.h"

#include "Config/GameConfig.h"

#include "engine/Log.h"

#include "platform/web/WebPage.h"

namespace {

const char* openedHow(int how)
{
    // Every code other than 1 and 2, 0 included, reads as a blocked tab, so a further result code
    // needs its own case.
    switch (how) {
        case 1:
            return "shared with the browser's share sheet";
        case 2:
            return "opened in a new tab";
        default:
            return "not opened (the browser blocked the new tab)";
    }
}

void noCounterpart(const std::string& request)
{
    eng::log("WebUtils: %s: nothing to do in a browser", request.c_str());
}

}  // namespace

OsUtils* OsUtils::sharedUtils()
{
    // Callers hold it as an OsUtils pointer, whose protected destructor stops them from deleting
    // it.
    static WebUtils* utils = new WebUtils();  // lives until the page closes
    return utils;
}

void WebUtils::postMsg(std::string text)
{
    eng::log("WebUtils: postMsg: %s", openedHow(tobrix_page_share(text.c_str(), GameConfig::kShareUrlWeb)));
}

void WebUtils::showReviewView()
{
    eng::log("WebUtils: showReviewView: %s", openedHow(tobrix_page_open(GameConfig::kStoreUrlAndroid)));
}

void WebUtils::showAdGameFeatView()
{
    eng::log("WebUtils: showAdGameFeatView: %s", openedHow(tobrix_page_open(GameConfig::kMoreGamesUrlWeb)));
}

void WebUtils::startGame() { noCounterpart("startGame"); }
void WebUtils::endGame() { noCounterpart("endGame"); }
void WebUtils::showRankView()
{
    if (tobrix_page_board_show())
        eng::log("WebUtils: showRankView: the ranking view opened");
    else
        noCounterpart("showRankView");
}
void WebUtils::submitRankData(std::string leaderboardId, std::string score)
{
    if (tobrix_page_board_rank_data(leaderboardId.c_str(), score.c_str()))
        eng::log("WebUtils: submitRankData %s %s: handed to the leaderboard", leaderboardId.c_str(), score.c_str());
    else
        noCounterpart("submitRankData " + leaderboardId + " " + score);
}
void WebUtils::showBanner() { noCounterpart("showBanner"); }
void WebUtils::hideBanner() { noCounterpart("hideBanner"); }
void WebUtils::showMyBanner() { noCounterpart("showMyBanner"); }
void WebUtils::hideMyBanner() { noCounterpart("hideMyBanner"); }
void WebUtils::showIcon() { noCounterpart("showIcon"); }
void WebUtils::hideIcon() { noCounterpart("hideIcon"); }
void WebUtils::showAlert(std::string text) { noCounterpart("showAlert " + text); }
