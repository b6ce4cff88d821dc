// Finding the screens' buttons and labels the way a player sees them.
//
// Buttons are found by the frame their normal image shows and tapped at their
// centre in world space, so a test taps where the layout really put them.
#pragma once

#include "engine/Engine.h"

#include <string>
#include <vector>

namespace screen_test {

// Every node under `root` (depth first, draw order), `root` included.
inline void collect(eng::Node* root, std::vector<eng::Node*>& out)
{
    if (!root) return;
    out.push_back(root);
    for (const auto& child : root->getChildren()) collect(child.get(), out);
}

// The image button under `root` whose normal image shows `normalFrame`; null when there is none.
inline eng::MenuItemSprite* findButton(eng::Node* root, const std::string& normalFrame)
{
    if (!eng::SpriteFrameCache::instance().hasFrame(normalFrame)) return nullptr;
    eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().spriteFrameByName(normalFrame);
    std::vector<eng::Node*> nodes;
    collect(root, nodes);
    for (eng::Node* node : nodes) {
        auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
        if (item && item->getNormalImage() && item->getNormalImage()->isFrameDisplayed(frame)) return item;
    }
    return nullptr;
}

// The sprites under `root` that show `frameName` (buttons' images excluded).
inline std::vector<eng::Sprite*> findSprites(eng::Node* root, const std::string& frameName)
{
    std::vector<eng::Sprite*> found;
    if (!eng::SpriteFrameCache::instance().hasFrame(frameName)) return found;
    eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().spriteFrameByName(frameName);
    std::vector<eng::Node*> nodes;
    collect(root, nodes);
    for (eng::Node* node : nodes) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (sprite && sprite->isFrameDisplayed(frame) && !dynamic_cast<eng::MenuItem*>(sprite->getParent()))
            found.push_back(sprite);
    }
    return found;
}

// The node's content rectangle in world space (no rotation assumed).
inline eng::Rect worldRect(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    const eng::Point a = node->convertToWorldSpace({0, 0});
    const eng::Point b = node->convertToWorldSpace({size.width, size.height});
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

inline eng::Point worldCentre(const eng::Node* node)
{
    const eng::Rect r = worldRect(node);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// The scene the player sees once any cross-fade has ended.
template <class SceneT>
SceneT* runningSceneAs()
{
    return dynamic_cast<SceneT*>(eng::Director::instance().getRunningScene());
}

// The first child of `scene` of the layer type, or null.
template <class LayerT>
LayerT* layerOf(eng::Node* scene)
{
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* layer = dynamic_cast<LayerT*>(child.get())) return layer;
    return nullptr;
}

// Recorded audio calls that play the named effect (any extension).
inline std::size_t effectCount(const std::vector<std::string>& calls, const std::string& stem)
{
    std::size_t n = 0;
    for (const std::string& call : calls)
        if (call.rfind("playEffect " + stem + ".", 0) == 0) ++n;
    return n;
}

}  // namespace screen_test
