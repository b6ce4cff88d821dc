// One place where screens reach the game, sound and sharing managers.
#pragma once

class ZVNGameManager;
class ZVNSoundManager;
class ZVNSnsManager;

class ZVNMainManager {
public:
    static ZVNGameManager* getGameManager();
    static ZVNSoundManager* getSoundManager();
    static ZVNSnsManager* getSnsManager();
};
