// The desktop has no host activity. Each host request the game makes is
// logged; the ones the player asked for (share, ranking, review, more games)
// also show a short notice in the window, and with --notices all every one
// does (banners, icons, scores). Sharing, the review and more games open
// their page in the browser.
#pragma once

#include "PlayerOptions.h"

#include <functional>
#include <string>

namespace eng {
class DesktopPlatform;
}

namespace tobrix {

class UrlOpener;

// A request line as DesktopUtils records it ("submitRankData ID 12") in words
// for the player ("Leaderboard ID: score 12 sent").
std::string describeHostRequest(const std::string& request);

// The page a request opens in the browser, "" for none: the share page with
// the text for postMsg, the store page for a review, the more-games page.
std::string browserLinkFor(const std::string& request);

// `text` as a URL's query value: every byte but A-Z a-z 0-9 - _ . ! ~ * ' ( )
// as %XX, so UTF-8 text, spaces, '#', '&' and '+' arrive as written.
std::string percentEncoded(const std::string& text);

// What a player sees of the host requests.
class HostRequestsOnDesktop {
public:
    struct Outlets {
        std::function<void(const std::string& line)> log;
        std::function<void(const std::string& text)> notice;
        std::function<bool(const std::string& url)> open;  // false: nothing was opened
        std::string rankingPage;  // the leaderboard's page RANKING opens; "" for none (a notice only)
    };
    HostRequestsOnDesktop(Notices shown, Outlets outlets) : shown_(shown), outlets_(std::move(outlets)) {}

    // Logs "host: REQUEST", opens its page if it has one, and shows its notice
    // if it is the player's or every notice is shown.
    void handle(const std::string& request) const;

private:
    Notices shown_;
    Outlets outlets_;
};

// Hands every later host request of DesktopUtils to a HostRequestsOnDesktop
// that logs and shows notices on `platform` and opens pages with `opener`
// (RANKING the leaderboard's `rankingPage`, when there is one).
void showHostRequestsAsNotices(eng::DesktopPlatform& platform, Notices shown, UrlOpener& opener,
                               const std::string& rankingPage = "");
// Ends that before the platform goes (host requests made while the scenes
// are torn down are not shown).
void stopShowingHostRequests();

}  // namespace tobrix
