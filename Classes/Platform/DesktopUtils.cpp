/*
 * Answers the host service calls of the desktop build by writing each one down as a line of text.
 * The service methods build that line and pass it to record, which appends it to requests_ and
 * then tells onRequest; count searches the same list.
 */
#include "Platform/DesktopUtils.h"

#include <algorithm>

DesktopUtils* DesktopUtils::sharedDesktopUtils()
{
    static DesktopUtils* utils = new DesktopUtils();  // lives until the process ends
    return utils;
}

// The Android factory defines this same function, so a build may link only one of the two.
OsUtils* OsUtils::sharedUtils() { return DesktopUtils::sharedDesktopUtils(); }

// Compares whole lines: count("showAlert") does not find "showAlert hi".
std::size_t DesktopUtils::count(const std::string& request) const
{
    const std::vector<std::string>& requests = requests_.entries();
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), request));
}

// The entry is in the list before the callback runs, so a callback that calls count already sees
// it. An unset callback is skipped.
void DesktopUtils::record(const std::string& request)
{
    const std::string& recorded = requests_.append(request);
    if (onRequest) onRequest(recorded);
}

void DesktopUtils::postMsg(std::string text) { record("postMsg " + text); }
void DesktopUtils::startGame() { record("startGame"); }
void DesktopUtils::endGame() { record("endGame"); }
void DesktopUtils::showRankView() { record("showRankView"); }
void DesktopUtils::submitRankData(std::string leaderboardId, std::string score)
{
    // Joined by single spaces: id "a" and score "12" give "submitRankData a 12".
    record("submitRankData " + leaderboardId + " " + score);
}
void DesktopUtils::showReviewView() { record("showReviewView"); }
void DesktopUtils::showAdGameFeatView() { record("showAdGameFeatView"); }
void DesktopUtils::showBanner() { record("showBanner"); }
void DesktopUtils::hideBanner() { record("hideBanner"); }
void DesktopUtils::showMyBanner() { record("showMyBanner"); }
void DesktopUtils::hideMyBanner() { record("hideMyBanner"); }
void DesktopUtils::showIcon() { record("showIcon"); }
void DesktopUtils::hideIcon() { record("hideIcon"); }
void DesktopUtils::showAlert(std::string text) { record("showAlert " + text); }
