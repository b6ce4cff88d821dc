// Scenes: window-sized roots, anchor ignored.
#include "engine/Scene.h"

#include "engine/Director.h"

namespace eng {

Scene* Scene::create() { return eng::create<Scene>(); }

bool Scene::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The window size is copied at init, so the director must know it before a scene is created.
    setContentSize(Director::instance().getWinSize());
    return true;
}

}  // namespace eng
