// The game's sound manager: the music and effect tables.
#pragma once

#include "Managers/ZVNSoundBaseManager.h"

enum {
    kSoundBgmGame = 0,
};

enum {
    kSoundEffClick = 0,
    kSoundEffGameStart = 1,
    kSoundEffGameStop = 2,
    kSoundEffHandclap = 3,
    kSoundEffResultScore = 4,
    kSoundEffGet = 5,
    kSoundEffCat = 6,
    kSoundEffCrow = 7,
    kSoundEffChicken = 8,
    kSoundEffFly = 9,
    kSoundEffTail = 10,
    kSoundEffPunch = 11,
};

class ZVNSoundManager : public ZVNSoundBaseManager {
public:
    static ZVNSoundManager* sharedInstance();
    // Drops the shared manager; the next sharedInstance() makes a fresh one.
    static void resetSharedInstance();

    ZVNSoundManager();
};
