// Social sharing: which networks can be used, and handing a text to share.
// The base shares nowhere; builds use a derived manager.
#pragma once

#include <string>

class ZVNSnsManager {
public:
    static ZVNSnsManager* sharedInstance();

    virtual bool twitterEnabled();
    virtual void showTwitterView(std::string text);
    virtual bool facebookEnabled();
    virtual void showFacebookView(std::string text);

protected:
    ~ZVNSnsManager() = default;
};
