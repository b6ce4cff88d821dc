/*
 * Forwards each request to the shared manager concerned and holds no state; sharing goes to
 * ZVASnsManager, the one that reaches the host.
 */
#include "Managers/ZVNMainManager.h"

#include "Managers/ZVASnsManager.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNSoundManager.h"

ZVNGameManager* ZVNMainManager::getGameManager() { return ZVNGameManager::sharedInstance(); }
ZVNSoundManager* ZVNMainManager::getSoundManager() { return ZVNSoundManager::sharedInstance(); }
ZVNSnsManager* ZVNMainManager::getSnsManager() { return ZVASnsManager::sharedInstance(); }
