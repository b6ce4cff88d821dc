// Finding the screens' buttons and labels the way a player sees them.
//
// Buttons are found by the frame their normal image shows and tapped at their
// centre in world space, so a test taps where the layout really put them.
#pragma once

#include "GameFixture.h"

#include "Entities/ZVNCommonInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Scenes/ZVNGameScene.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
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

// The point of the node at `anchor` (fractions of its size), in world space.
inline eng::Point worldPointAt(const eng::Node* node, eng::Point anchor)
{
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace({anchor.x * size.width, anchor.y * size.height});
}

// Points equal to within a thousandth of a pixel.
inline ::testing::AssertionResult near(eng::Point actual, eng::Point expected)
{
    if (std::abs(actual.x - expected.x) < 1e-3f && std::abs(actual.y - expected.y) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// The first node of the type under `root`, or null.
template <class NodeT>
NodeT* findFirst(eng::Node* root)
{
    std::vector<eng::Node*> nodes;
    collect(root, nodes);
    for (eng::Node* node : nodes)
        if (auto* found = dynamic_cast<NodeT*>(node)) return found;
    return nullptr;
}

// The nodes of the type among the direct children of `parent`, in draw order.
template <class NodeT>
std::vector<NodeT*> childrenOfType(eng::Node* parent)
{
    std::vector<NodeT*> found;
    for (const auto& child : parent->getChildren())
        if (auto* node = dynamic_cast<NodeT*>(child.get())) found.push_back(node);
    return found;
}

}  // namespace screen_test

// The launched game with the screens' buttons at hand.
class ScreenFixture : public GameFixture {
protected:
    ZVNGameManager* manager() const { return ZVNMainManager::getGameManager(); }
    ZVNCommonInfoEntity* common() const { return manager()->getCommonEt(); }

    // Where the player sees the button showing `frame` under `root` (the running scene by default).
    eng::Point buttonCentre(const std::string& frame, eng::Node* root = nullptr)
    {
        eng::MenuItemSprite* button = screen_test::findButton(root ? root : runningScene(), frame);
        EXPECT_TRUE(button) << "no button shows " << frame;
        return button ? screen_test::worldCentre(button) : eng::Point(-1000, -1000);
    }
    // Taps the button showing `frame` at its centre.
    void tapButton(const std::string& frame, eng::Node* root = nullptr) { platform().tap(buttonCentre(frame, root)); }
    // Taps the button and waits for the cross-fade it starts.
    void tapAndWait(const std::string& frame, eng::Node* root = nullptr)
    {
        tapButton(frame, root);
        finishTransitions();
    }

    // A new shared game scene in `mode`, on screen at once (no cross-fade).
    ZVNGameScene* showNewGame(GameMode mode)
    {
        manager()->setMode(mode);
        ZVNGameScene* scene = ZVNGameScene::createSharedInstance();
        eng::Director::instance().replaceScene(scene);
        step();
        return scene;
    }
    // Lead-in: 0.2 s to the ready label, 1.3 s of ready label, then play.
    static constexpr double kLeadInSeconds = 1.5;

    // Saves of the game manager's document so far (each logs this line once).
    std::size_t saves() const { return logCount("データが保存されました。"); }

    std::size_t clicks() { return effects("cmm_click"); }

    // The requests made to the host, in order, without their arguments.
    std::vector<std::string> hostRequestNames() const
    {
        std::vector<std::string> names;
        for (const std::string& request : hostRequests()) names.push_back(request.substr(0, request.find(' ')));
        return names;
    }
};
