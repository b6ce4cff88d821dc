// The host application's services: leaderboards, review prompt, banners and
// icons, sharing. Everything is fire-and-forget.
#pragma once

#include <string>

class OsUtils {
public:
    // The one implementation object of this build; created on first use.
    static OsUtils* sharedUtils();

    virtual void postMsg(std::string text) = 0;
    virtual void startGame() = 0;
    virtual void endGame() = 0;
    virtual void showRankView() = 0;
    virtual void submitRankData(std::string leaderboardId, std::string score) = 0;
    virtual void showReviewView() = 0;
    virtual void showAdGameFeatView() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showMyBanner() = 0;
    virtual void hideMyBanner() = 0;
    virtual void showIcon() = 0;
    virtual void hideIcon() = 0;
    virtual void showAlert(std::string text) = 0;

protected:
    ~OsUtils() = default;
};
