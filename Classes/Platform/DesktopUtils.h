// Host services of the desktop and headless builds: there is no host
// activity, so each request is recorded as one line of text (for example
// "submitRankData org.tobrix.score 12") and handed to an observer.
#pragma once

#include "engine/BoundedRecord.h"

#include <functional>
#include <string>
#include <vector>

#include "Platform/OsUtils.h"

class DesktopUtils : public OsUtils {
public:
    // The object OsUtils::sharedUtils() returns in these builds.
    static DesktopUtils* sharedDesktopUtils();

    void postMsg(std::string text) override;
    void startGame() override;
    void endGame() override;
    void showRankView() override;
    void submitRankData(std::string leaderboardId, std::string score) override;
    void showReviewView() override;
    void showAdGameFeatView() override;
    void showBanner() override;
    void hideBanner() override;
    void showMyBanner() override;
    void hideMyBanner() override;
    void showIcon() override;
    void hideIcon() override;
    void showAlert(std::string text) override;

    // The requests so far, oldest first: the newest eng::kRecordLimit of them.
    const std::vector<std::string>& requests() const { return requests_.entries(); }
    void clearRequests() { requests_.clear(); }
    std::size_t count(const std::string& request) const;
    // Called with each request as it is made (the runner prints them).
    std::function<void(const std::string&)> onRequest;

private:
    void record(const std::string& request);
    eng::BoundedRecord<std::string> requests_;
};
