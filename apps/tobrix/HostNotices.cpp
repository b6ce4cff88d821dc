#include "HostNotices.h"

#include "platform/desktop/DesktopPlatform.h"

#include "Platform/DesktopUtils.h"

#include <map>

namespace tobrix {

std::string describeHostRequest(const std::string& request)
{
    std::size_t space = request.find(' ');
    std::string name = request.substr(0, space);
    std::string rest = space == std::string::npos ? "" : request.substr(space + 1);
    if (name == "submitRankData") {
        std::size_t split = rest.rfind(' ');
        if (split != std::string::npos)
            return "Leaderboard " + rest.substr(0, split) + ": score " + rest.substr(split + 1) + " sent";
        return "Leaderboard score sent";
    }
    static const std::map<std::string, std::string> words = {
        {"postMsg", "Share"},
        {"showAlert", "Alert"},
        {"showRankView", "Leaderboards opened"},
        {"showReviewView", "Review prompt opened"},
        {"showAdGameFeatView", "More games opened"},
        {"showBanner", "Banner shown"},
        {"hideBanner", "Banner hidden"},
        {"showMyBanner", "House banner shown"},
        {"hideMyBanner", "House banner hidden"},
        {"showIcon", "Icons shown"},
        {"hideIcon", "Icons hidden"},
        {"startGame", "Game started"},
        {"endGame", "Game ended"},
    };
    auto found = words.find(name);
    if (found == words.end()) return request;  // a request this table does not know yet
    return rest.empty() ? found->second : found->second + ": " + rest;
}

void showHostRequestsAsNotices(eng::DesktopPlatform& platform)
{
    DesktopUtils::sharedDesktopUtils()->onRequest = [&platform](const std::string& request) {
        platform.writeLog("host: " + request);  // worded as tobrix-sim prints it
        platform.showNotice(describeHostRequest(request));
    };
}

void stopShowingHostRequests() { DesktopUtils::sharedDesktopUtils()->onRequest = nullptr; }

}  // namespace tobrix
