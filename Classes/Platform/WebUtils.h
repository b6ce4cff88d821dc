// Host services in a browser: sharing goes to the Web Share API where the
// browser has one, else the share page opens in a new tab with the text; the
// review and more-games requests open the store in a new tab. Leaderboards,
// banners and icons have no browser counterpart: each request logs one line.
#pragma once

#include "Platform/OsUtils.h"

#include <string>

class WebUtils : public OsUtils {
public:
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
};
