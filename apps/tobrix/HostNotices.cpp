/*
 * Turns the game's host-service requests, one text line each, into log lines, browser pages and
 * on-screen notices. showHostRequestsAsNotices() installs a handler on the shared DesktopUtils;
 * for each request it writes the log line, opens a page if the request has one, and then decides
 * whether to show a notice. The wording comes from the request itself, or from the result of
 * opening when a page was tried. The handler keeps references to the platform and the opener, so
 * stopShowingHostRequests() has to run before either is destroyed.
 */
#include "HostNotices.h"

#include "UrlOpener.h"
#include "platform/desktop/DesktopPlatform.h"

#include "Config/GameConfig.h"
#include "Platform/DesktopUtils.h"

#include <map>
#include <utility>

namespace tobrix {
namespace {

struct Split {
    std::string name, rest;
};

Split splitRequest(const std::string& request)
{
    std::size_t space = request.find(' ');
    if (space == std::string::npos) return {request, ""};
    return {request.substr(0, space), request.substr(space + 1)};
}

// What the player asked for by a tap: these are shown even without --notices all.
bool isPlayersRequest(const std::string& name)
{
    return name == "postMsg" || name == "showRankView" || name == "showReviewView" || name == "showAdGameFeatView";
}

// The notice of a request that opens a page.
std::string openingNotice(const std::string& name, bool opened)
{
    static const std::map<std::string, std::pair<std::string, std::string>> words = {
        {"postMsg", {"Share", "the share page"}},
        {"showReviewView", {"Review", "the store page"}},
        {"showAdGameFeatView", {"More games", "the store"}},
        {"showRankView", {"Ranking", "the leaderboard"}},
    };
    // at() throws for a name outside the table, so every request that can get a link in handle()
    // needs an entry here.
    const auto& found = words.at(name);
    if (!opened) return found.first + ": no browser could be opened (see the log)";
    return found.first + ": " + found.second + " opens in your browser";
}

}  // namespace

std::string describeHostRequest(const std::string& request)
{
    const Split split = splitRequest(request);
    const std::string& name = split.name;
    const std::string& rest = split.rest;
    if (name == "submitRankData") {
        // The score is what follows the last space, so a board name may itself contain spaces: "my
        // board 12" reads as board "my board", score 12.
        std::size_t space = rest.rfind(' ');
        if (space != std::string::npos)
            return "Leaderboard " + rest.substr(0, space) + ": score " + rest.substr(space + 1) + " sent";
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

// Works byte by byte, so a UTF-8 character becomes one escape per byte: "é" turns into %C3%A9 and
// a space into %20. The characters left alone are those JavaScript's encodeURIComponent keeps.
std::string percentEncoded(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    static const std::string kMarks = "-_.!~*'()";
    std::string encoded;
    // Unsigned, so that bytes from 128 up do not turn negative and index kHex out of range.
    for (unsigned char byte : text) {
        const bool letterOrDigit =
            (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
        const bool plain = letterOrDigit || kMarks.find(static_cast<char>(byte)) != std::string::npos;
        if (plain) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

// An empty result means there is no page to open. showRankView is among those, because its page
// depends on the board in use and is chosen in handle().
std::string browserLinkFor(const std::string& request)
{
    const Split split = splitRequest(request);
    if (split.name == "postMsg") return GameConfig::kShareUrlWeb + percentEncoded(split.rest);
    if (split.name == "showReviewView") return GameConfig::kStoreUrlAndroid;
    if (split.name == "showAdGameFeatView") return GameConfig::kMoreGamesUrlWeb;
    return "";
}

void HostRequestsOnDesktop::handle(const std::string& request) const
{
    outlets_.log("host: " + request);  // worded as tobrix-sim prints it
    const std::string name = splitRequest(request).name;
    std::string notice = describeHostRequest(request);
    const std::string link =
        name == "showRankView" && !outlets_.rankingPage.empty() ? outlets_.rankingPage : browserLinkFor(request);
    // Opening happens whatever the notice setting is; the setting decides only what is shown. The
    // outcome replaces the general wording, so a failed opening is not announced as a success.
    // showRankView without a ranking page opens nothing and keeps "Leaderboards opened".
    if (!link.empty()) notice = openingNotice(name, outlets_.open(link));
    if (shown_ == Notices::All || isPlayersRequest(name)) outlets_.notice(notice);
}

void showHostRequestsAsNotices(eng::DesktopPlatform& platform, Notices shown, UrlOpener& opener,
                               const std::string& rankingPage)
{
    HostRequestsOnDesktop::Outlets outlets;
    outlets.rankingPage = rankingPage;
    outlets.log = [&platform](const std::string& line) { platform.writeLog(line); };
    outlets.notice = [&platform](const std::string& text) { platform.showNotice(text); };
    outlets.open = [&opener](const std::string& url) { return opener.open(url); };
    const HostRequestsOnDesktop requests(shown, std::move(outlets));
    // The handler holds its own copy of requests, since the local one ends with this function.
    // Assigning replaces any handler set before.
    DesktopUtils::sharedDesktopUtils()->onRequest = [requests](const std::string& request) {
        requests.handle(request);
    };
}

void stopShowingHostRequests() { DesktopUtils::sharedDesktopUtils()->onRequest = nullptr; }

}  // namespace tobrix
