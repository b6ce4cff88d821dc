// Play layer: treat supply, depth order and size of the treats.
#include "Scenes/ZVNGameMainLayer.h"

#include "Utils/GB2ShapeCache.h"
#include "Utils/ZVNB2dUtils.h"
#include "Utils/ZVNUtils.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {
// Supplies treats and keeps their drawing order and size in step with their height. addItems only
// starts the tail's out motion; when that ends, createItems makes the sprites and bodies and gives
// the pusher a body to sweep them in. The two timed methods then work through items_, which owns a
// reference to each treat, every half second while the layer runs.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kItemRadius = 0.6f;  // metres (19.2 px)
}  // namespace

void ZVNGameMainLayer::addItems()
{
    // One tail cycle at a time: the flag stays set until onCatTailInAct clears it, so requests
    // made by captures in between are dropped.
    if (isAddingItems_) return;
    isAddingItems_ = true;
    eng::Node* tail = getChildByTag(kTagTail);
    if (!tail) return;
    tail->stopAllActions();
    if (tailOutAction_) tail->runAction(tailOutAction_.get());
}

void ZVNGameMainLayer::createItems(int n)
{
    if (!world_) return;
    const eng::Point center = ZVNUtils::getCenterPos();

    if (auto* pusher = dynamic_cast<ZVNB2Sprite*>(getChildByTag(kTagTailPusher))) {
        // A body still left from an earlier sweep would stay behind in the world, unmoved.
        if (b2Body* old = pusher->getBody()) {
            world_->DestroyBody(old);
            pusher->setBody(nullptr);
        }
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = ZVNB2dUtils::toMeters(pusher->getPosition());
        def.angle = -(pusher->getRotation() * kRadiansPerDegree);
        b2Body* body = world_->CreateBody(&def);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, "tail_add");
        pusher->setBody(body);
    }

    for (int i = 0; i < n; ++i) {
        itemNameIndex_ += 1;
        // Wraps round the shuffled names: with ten of them, index 9 is followed by 0, so a picture
        // comes back only after the other nine.
        if (itemNameIndex_ > static_cast<int>(itemNames_.size()) - 1) itemNameIndex_ = 0;
        const std::string frame = "ps_game_item" + itemNames_[static_cast<std::size_t>(itemNameIndex_)] + ".png";
        ZVNB2Sprite* item = ZVNB2Sprite::createWithSpriteFrameName(frame.c_str());
        // A missing picture (reported by the factory) still gives a treat to play with.
        if (!item) item = ZVNB2Sprite::create();
        if (!item) continue;
        addChild(item, kZOrderItem);
        // Treats start 5 px apart on both axes, about 7 px in all, though each is 38.4 px wide.
        // They overlap at first, and the solver pushes them apart.
        const eng::Point position(298.f - 5.f * static_cast<float>(i), center.y - 138.f + 5.f * static_cast<float>(i));
        item->setPosition(position);

        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = ZVNB2dUtils::toMeters(position);
        def.userData.pointer = reinterpret_cast<uintptr_t>(item);
        b2Body* body = world_->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kItemRadius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.5f;
        fixture.friction = 9.0f;
        fixture.restitution = 0.f;
        body->CreateFixture(&fixture);
        item->setBody(body);
        items_.push(item);
    }
    // The pusher's lifetime in update is counted from this moment.
    itemsAddedTime_ = static_cast<float>(time_);
}

bool ZVNGameMainLayer::sortItemY(ZVNB2Sprite* a, ZVNB2Sprite* b) { return a->getPositionY() < b->getPositionY(); }

void ZVNGameMainLayer::onUpdateSort(float)
{
    std::sort(items_.begin(), items_.end(), [](const eng::RefPtr<ZVNB2Sprite>& a, const eng::RefPtr<ZVNB2Sprite>& b) {
        return sortItemY(a.get(), b.get());
    });
    const int count = static_cast<int>(items_.count());
    const float splitY = ZVNUtils::getCenterPos().y - 140.f;
    // With 7 treats z starts at 307, so low ones get 306, 305 and so on, in front of the tail at
    // 200. The first one at or above splitY restarts from 107 and gets 106, behind the tail but
    // above the cat at 10. Treats at the same whole-pixel height share a z.
    int z = count + 300;
    bool switched = false;
    float lastY = 0.f;
    for (const auto& item : items_) {
        const float y = std::floor(item->getPositionY());
        if (y != lastY) {
            // Low treats sit in front of the tail; the rest behind it, in front of the cat.
            if (!switched && y >= splitY) {
                z = count + 100;
                switched = true;
            }
            z -= 1;
            lastY = y;
        }
        reorderChild(item.get(), z);
    }
}

void ZVNGameMainLayer::onUpdateScale(float)
{
    const double base = static_cast<double>(ZVNUtils::getCenterPos().y) - captureLineY_;
    for (const auto& item : items_) {
        const double d = static_cast<double>(item->getPositionY()) - captureLineY_;
        // base is 200, as the line lies 200 px below the centre. On the line a treat is scaled
        // 1.5, 50 px above it 1.125, and from about 67 px up the floor of 1.0 applies.
        const double s = (base - d) / base * 1.5;
        item->setScale(static_cast<float>(s > 1.0 ? s : 1.0));
    }
}
