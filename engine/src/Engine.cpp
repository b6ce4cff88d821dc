// Returns every engine singleton to its start-up state.
#include "engine/Engine.h"

namespace eng {

void resetEngine()
{
    // Scenes first: their exit handlers still see the caches and settings.
    Director::instance().reset();
    AutoreleasePool::current().drain();
    SpriteFrameCache::instance().reset();
    BMFont::resetCache();
    TextureCache::instance().reset();
    FileUtils::instance().reset();
    Audio::instance().reset();
    UserDefault::instance().reset();
    AutoreleasePool::current().drain();
    setLogObserver(nullptr);
}

}  // namespace eng
