// Sound tables and playback. Two paused marks keep a pause by the game and a
// pause for the background from undoing each other.
#pragma once

#include <string>

#include "Entities/ZVNSoundEntity.h"
#include "engine/Containers.h"

class ZVNSoundBaseManager {
public:
    ZVNSoundBaseManager();
    ~ZVNSoundBaseManager();

    void preloadSound();
    void unloadSounds();
    void playBgm(int soundId);
    void stopBgm();
    void pauseBgm();
    void resumeBgm();
    void pauseAudioForHome();
    void resumeAudioForHome();
    void playEff(int soundId);
    ZVNSoundEntity* getSoundBgmEntity(int soundId) const;
    ZVNSoundEntity* getSoundEntity(int soundId) const;
    // Kept for the interface; music volume is left as the platform sets it.
    void setBgmVolume(double volume);

    bool getBgmPaused() const { return bgmPaused_; }
    bool getBgmPausedForHome() const { return bgmPausedForHome_; }

protected:
    void addBgm(int soundId, const std::string& fileName);
    void addEffect(int soundId, const std::string& fileName);

private:
    bool isSoundOn() const;

    bool bgmPaused_ = false;
    bool bgmPausedForHome_ = false;
    eng::RefVector<ZVNSoundEntity> effectEntities_;
    eng::RefVector<ZVNSoundEntity> bgmEntities_;
};
