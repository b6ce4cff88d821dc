// One entry of a sound table: an identifier and the file it plays.
#pragma once

#include <string>

#include "engine/Ref.h"

class ZVNSoundEntity : public eng::Ref {
public:
    static ZVNSoundEntity* create();
    static ZVNSoundEntity* createWithFileName(const std::string& fileName);

    virtual int getSoundId() const;
    virtual void setSoundId(int soundId);
    virtual const std::string& getFileName() const;
    virtual void setFileName(const std::string& fileName);

private:
    int soundId_ = 0;
    std::string fileName_;
};
