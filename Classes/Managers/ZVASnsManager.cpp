/*
 * Passes a text to share to the platform host through OsUtils, reporting Twitter as usable and
 * Facebook as not; without a host the text is dropped.
 */
#include "Managers/ZVASnsManager.h"

#include "Platform/OsUtils.h"

ZVASnsManager* ZVASnsManager::sharedInstance()
{
    static ZVASnsManager* instance = new ZVASnsManager();  // lives until the process ends
    return instance;
}

bool ZVASnsManager::twitterEnabled() { return true; }

void ZVASnsManager::showTwitterView(std::string text)
{
    if (OsUtils* host = OsUtils::sharedUtils()) host->postMsg(text);
}

bool ZVASnsManager::facebookEnabled() { return false; }
void ZVASnsManager::showFacebookView(std::string /*text*/) {}
