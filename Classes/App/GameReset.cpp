#include "App/GameReset.h"

#include "App/GameHooks.h"

#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNSoundManager.h"
#include "Scenes/ZVNGameScene.h"
#include "Utils/GB2ShapeCache.h"
#include "engine/Engine.h"

void resetGame()
{
    // Scenes go first: their exit handlers still reach the managers.
    ZVNGameScene::clearSharedInstance();
    eng::resetEngine();
    GB2ShapeCache::sharedGB2ShapeCache()->reset();
    ZVNSoundManager::resetSharedInstance();
    ZVNGameManager::resetSharedInstance();
    GameHooks::reset();
}
