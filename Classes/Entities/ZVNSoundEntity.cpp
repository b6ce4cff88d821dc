/*
 * Pairs a sound identifier with a file name, as plain data behind accessors.
 */
#include "Entities/ZVNSoundEntity.h"

ZVNSoundEntity* ZVNSoundEntity::create() { return eng::create<ZVNSoundEntity>(); }

ZVNSoundEntity* ZVNSoundEntity::createWithFileName(const std::string& fileName)
{
    // The identifier stays 0 here, so a caller that needs one sets it afterwards; a failed
    // creation returns null.
    ZVNSoundEntity* entity = create();
    if (entity) entity->setFileName(fileName);
    return entity;
}

int ZVNSoundEntity::getSoundId() const { return soundId_; }
void ZVNSoundEntity::setSoundId(int soundId) { soundId_ = soundId; }
const std::string& ZVNSoundEntity::getFileName() const { return fileName_; }
void ZVNSoundEntity::setFileName(const std::string& fileName) { fileName_ = fileName; }
