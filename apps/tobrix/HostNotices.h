// The desktop has no host activity: each host request the game makes
// (leaderboards, review, more games, banners, icons, sharing) is shown as a
// short notice in the window.
#pragma once

#include <string>

namespace eng {
class DesktopPlatform;
}

namespace tobrix {

// A request line as DesktopUtils records it ("submitRankData ID 12") in words
// for the player ("Leaderboard ID: score 12 sent").
std::string describeHostRequest(const std::string& request);

// Shows every later host request of DesktopUtils as a notice on `platform`,
// and logs it as "host: REQUEST".
void showHostRequestsAsNotices(eng::DesktopPlatform& platform);
// Ends that before the platform goes (host requests made while the scenes
// are torn down are not shown).
void stopShowingHostRequests();

}  // namespace tobrix
