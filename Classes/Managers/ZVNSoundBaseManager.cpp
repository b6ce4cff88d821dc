/*
 * Keeps music and effects in two tables, filled by the derived class through addBgm() and
 * addEffect(), and turns a sound id into a file name for the engine's audio. The play methods ask
 * for the player's sound setting at each call, while stopping, pausing and resuming ignore it.
 * Each pause method sets its own mark only if music was playing, and the matching resume acts only
 * on that mark.
 */
#include "Managers/ZVNSoundBaseManager.h"

#include "Entities/ZVNCommonInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "engine/Audio.h"

namespace {
// Returns the first match, so a second entry with the same id in one table is never reached. The
// table keeps ownership of the result. Music and effects may share an id, since each has its own
// table.
ZVNSoundEntity* findById(const eng::RefVector<ZVNSoundEntity>& table, int soundId)
{
    for (const auto& entry : table) {
        if (entry->getSoundId() == soundId) return entry.get();
    }
    return nullptr;
}
}  // namespace

ZVNSoundBaseManager::ZVNSoundBaseManager() = default;
ZVNSoundBaseManager::~ZVNSoundBaseManager() = default;

bool ZVNSoundBaseManager::isSoundOn() const
{
    // Read afresh each time, so a changed setting counts from the next play call; music already
    // running is not stopped by it. A missing common record counts as sound off.
    ZVNCommonInfoEntity* common = ZVNGameManager::sharedInstance()->getCommonEt();
    return common && common->getIsSound();
}

void ZVNSoundBaseManager::addBgm(int soundId, const std::string& fileName)
{
    ZVNSoundEntity* entry = ZVNSoundEntity::createWithFileName(fileName);
    // A sound whose entry cannot be made is left out of the table, and playing its id later does
    // nothing.
    if (!entry) return;
    entry->setSoundId(soundId);
    bgmEntities_.push(entry);
}

void ZVNSoundBaseManager::addEffect(int soundId, const std::string& fileName)
{
    ZVNSoundEntity* entry = ZVNSoundEntity::createWithFileName(fileName);
    if (!entry) return;
    entry->setSoundId(soundId);
    effectEntities_.push(entry);
}

void ZVNSoundBaseManager::preloadSound()
{
    eng::Audio& audio = eng::Audio::instance();
    for (const auto& entry : effectEntities_) audio.preloadEffect(entry->getFileName());
    for (const auto& entry : bgmEntities_) audio.preloadBackgroundMusic(entry->getFileName());
}

void ZVNSoundBaseManager::unloadSounds()
{
    eng::Audio& audio = eng::Audio::instance();
    // Only effects are unloaded; the tables stay filled, so the ids still resolve afterwards.
    for (const auto& entry : effectEntities_) audio.unloadEffect(entry->getFileName());
}

void ZVNSoundBaseManager::playBgm(int soundId)
{
    if (!isSoundOn()) return;
    ZVNSoundEntity* entry = getSoundBgmEntity(soundId);
    if (!entry) return;
    eng::Audio::instance().playBackgroundMusic(entry->getFileName(), true);
}

void ZVNSoundBaseManager::stopBgm()
{
    eng::Audio& audio = eng::Audio::instance();
    if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic(false);
    // Both marks are cleared even if nothing was playing, so a later resume of either kind cannot
    // bring stopped music back.
    bgmPaused_ = false;
    bgmPausedForHome_ = false;
}

void ZVNSoundBaseManager::pauseBgm()
{
    eng::Audio& audio = eng::Audio::instance();
    if (!audio.isBackgroundMusicPlaying()) return;
    audio.pauseBackgroundMusic();
    bgmPaused_ = true;
}

void ZVNSoundBaseManager::resumeBgm()
{
    if (!bgmPaused_) return;
    eng::Audio::instance().resumeBackgroundMusic();
    bgmPaused_ = false;
}

void ZVNSoundBaseManager::pauseAudioForHome()
{
    eng::Audio& audio = eng::Audio::instance();
    // This test keeps the two pauses apart, relying on paused music not being reported as playing.
    // If the game paused first, the home mark stays false, resumeAudioForHome() does nothing and
    // the music waits for resumeBgm().
    if (!audio.isBackgroundMusicPlaying()) return;
    audio.pauseBackgroundMusic();
    bgmPausedForHome_ = true;
}

void ZVNSoundBaseManager::resumeAudioForHome()
{
    if (!bgmPausedForHome_) return;
    eng::Audio::instance().resumeBackgroundMusic();
    bgmPausedForHome_ = false;
}

void ZVNSoundBaseManager::playEff(int soundId)
{
    if (!isSoundOn()) return;
    ZVNSoundEntity* entry = getSoundEntity(soundId);
    if (!entry) return;
    eng::Audio::instance().playEffect(entry->getFileName(), false);
}

ZVNSoundEntity* ZVNSoundBaseManager::getSoundBgmEntity(int soundId) const { return findById(bgmEntities_, soundId); }

ZVNSoundEntity* ZVNSoundBaseManager::getSoundEntity(int soundId) const { return findById(effectEntities_, soundId); }

void ZVNSoundBaseManager::setBgmVolume(double /*volume*/) {}
