// The sharing manager of the shipped builds: Twitter through the host, no Facebook.
#pragma once

#include "Managers/ZVNSnsManager.h"

class ZVASnsManager : public ZVNSnsManager {
public:
    static ZVASnsManager* sharedInstance();

    bool twitterEnabled() override;
    void showTwitterView(std::string text) override;
    bool facebookEnabled() override;
    void showFacebookView(std::string text) override;
};
