/*
 * Reports both networks as unavailable and ignores texts; a derived manager overrides this, and
 * its own sharedInstance() returns a different object.
 */
#include "Managers/ZVNSnsManager.h"

ZVNSnsManager* ZVNSnsManager::sharedInstance()
{
    static ZVNSnsManager* instance = new ZVNSnsManager();  // lives until the process ends
    return instance;
}

bool ZVNSnsManager::twitterEnabled() { return false; }
void ZVNSnsManager::showTwitterView(std::string /*text*/) {}
bool ZVNSnsManager::facebookEnabled() { return false; }
void ZVNSnsManager::showFacebookView(std::string /*text*/) {}
