/*
 * Turns each service request into a line of text and keeps it for later inspection. Every override
 * builds its line and passes it to record(), which stores it and then notifies the observer, if
 * one is set.
 */
#include "Platform/DesktopUtils.h"

#include <algorithm>

#include "engine/BoundedRecord.h"

DesktopUtils* DesktopUtils::sharedDesktopUtils()
{
    static DesktopUtils* utils = new DesktopUtils();  // lives until the process ends
    return utils;
}

// The base-class accessor hands out the same object, so requests made through it appear in this
// record.
OsUtils* OsUtils::sharedUtils() { return DesktopUtils::sharedDesktopUtils(); }

// Matches whole lines, arguments included, among the requests still kept; dropped or cleared ones
// do not count.
std::size_t DesktopUtils::count(const std::string& request) const
{
    return static_cast<std::size_t>(std::count(requests_.begin(), requests_.end(), request));
}

void DesktopUtils::record(std::string request)
{
    eng::appendBounded(requests_, request, droppedRequests_);
    // The observer gets a reference into the list, so it must not use it after clearing the list
    // or making another request.
    if (onRequest) onRequest(requests_.back());
}

void DesktopUtils::postMsg(std::string text) { record("postMsg " + text); }
void DesktopUtils::startGame() { record("startGame"); }
void DesktopUtils::endGame() { record("endGame"); }
void DesktopUtils::showRankView() { record("showRankView"); }
void DesktopUtils::submitRankData(std::string leaderboardId, std::string score)
{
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
