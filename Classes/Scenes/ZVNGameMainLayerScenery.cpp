// Play layer: child nodes, scenery animations, the tail cycle and the world.
#include "Scenes/ZVNGameMainLayer.h"

#include "Managers/ZVNSoundManager.h"
#include "Parts/ZVNCatSprite.h"
#include "Utils/GB2ShapeCache.h"
#include "Utils/ZVNB2dUtils.h"
#include "Utils/ZVNFrameAnimation.h"
#include "Utils/ZVNUtils.h"

#include "engine/ActionComposites.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

#include <box2d/box2d.h>

namespace {

// Builds the child nodes, their looping animations and the physics world, and drives the tail
// cycle that refills the pile. init calls buildNodes, initAction and initPhysics once, in that
// order. After that the tail works through callbacks: addItems plays the out action, its end
// creates three treats and starts the in action and the pusher's sweep, and the end of the in
// action either begins another round or returns to waiting. isAddingItems_ stays set for the whole
// cycle.
constexpr float kFrameDelay = 0.1f;
const eng::Point kPusherHome(328.f, 0.f);  // y is relative to the centre - 138
constexpr float kPusherHomeRotation = -80.f;

// A scenery sprite; an empty one when its frame is missing, so the node still exists.
eng::Sprite* sceneSprite(const char* frameName)
{
    if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    return eng::Sprite::create();
}

// Worked out at each call because the height depends on the screen's centre; only the x comes from
// kPusherHome.
eng::Point pusherHome() { return eng::Point(kPusherHome.x, ZVNUtils::getCenterPos().y - 138.f); }

}  // namespace

// The tag doubles as the z-order, so the order of the calls in buildNodes does not decide what is
// drawn in front.
void ZVNGameMainLayer::addNode(eng::Node* node, int tag, const eng::Point& position)
{
    if (!node) return;
    node->setPosition(position);
    addChild(node, tag, tag);
}

void ZVNGameMainLayer::showNode(int tag, bool shown)
{
    if (eng::Node* node = getChildByTag(tag)) node->setVisible(shown);
}

// If the child is not a sprite or the frame is not in the cache, the old picture stays.
void ZVNGameMainLayer::setNodeFrame(int tag, const char* frameName)
{
    auto* sprite = dynamic_cast<eng::Sprite*>(getChildByTag(tag));
    if (!sprite) return;
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().spriteFrameByName(frameName))
        sprite->setDisplayFrame(frame);
}

void ZVNGameMainLayer::buildNodes()
{
    const eng::Point c = ZVNUtils::getCenterPos();
    const eng::Size screen = ZVNUtils::getScreenSize();

    addNode(sceneSprite("ps_game_bg_sky.png"), kTagSky, c);
    addNode(sceneSprite("ps_game_bg_cloud01.png"), kTagCloud1, c);
    // Starts one screen width to the right of the first cloud, the spacing that the loops in
    // initAction keep up.
    addNode(sceneSprite("ps_game_bg_cloud02.png"), kTagCloud2, eng::Point(1.5f * screen.width, c.y));
    addNode(sceneSprite("ps_game_bg_room.png"), kTagRoom, c);
    addNode(sceneSprite("ps_game_curtain01.png"), kTagCurtain, c);
    addNode(ZVNCatSprite::create(), kTagCat, c);
    addNode(eng::Sprite::create(), kTagTail, c);

    // Invisible: it only carries the short-lived body that sweeps new treats in.
    if (ZVNB2Sprite* pusher = ZVNB2Sprite::create()) {
        addNode(pusher, kTagTailPusher, pusherHome());
        pusher->setRotation(kPusherHomeRotation);
    }

    addNode(sceneSprite("ps_game_chicken01.png"), kTagChicken, c);
    addNode(sceneSprite("ps_game_eff_chicken.png"), kTagChickenEffect, c);
    addNode(sceneSprite("ps_game_crow01.png"), kTagCrow, c);
    addNode(sceneSprite("ps_game_eff_crow.png"), kTagCrowEffect, c);
    addNode(sceneSprite("ps_game_fly01.png"), kTagFly, c);
    eng::Sprite* flyEffect = sceneSprite("ps_game_eff_fly.png");
    // Anchored at its lower right corner, so the effect's position marks that corner rather than
    // its middle.
    if (flyEffect) flyEffect->setAnchorPoint(eng::Point(1.f, 0.f));
    addNode(flyEffect, kTagFlyEffect, c);
    // An empty sprite shows nothing until onGameoverAct runs frames on it, so it is not in the
    // list of nodes hidden below.
    addNode(eng::Sprite::create(), kTagGameoverPicture, c);
    addNode(eng::Sprite::create(), kTagGameoverOverlay, c);

    for (int tag :
         {kTagChicken, kTagChickenEffect, kTagCrow, kTagCrowEffect, kTagFly, kTagFlyEffect, kTagGameoverOverlay})
        showNode(tag, false);
}

void ZVNGameMainLayer::initAction()
{
    using A = ZVNFrameAnimation;
    const eng::Size screen = ZVNUtils::getScreenSize();
    const eng::Point c = ZVNUtils::getCenterPos();
    const float w = screen.width;

    // Clouds drift left at w/60 px/s and re-enter from 1.5w, w apart.
    auto cloudLoop = [this, w]() {
        return eng::RepeatForever::create(eng::Sequence::create({
            eng::CallFuncN::create([this](eng::Node* node) { onCloudAct(node); }),
            eng::MoveBy::create(120.f, eng::Point(-2.f * w, 0.f)),
        }));
    };
    // The first cloud starts in the centre, so it needs a half trip before it can join the loop.
    // On a screen 320 px wide it goes from 160 to -160 in 60 s, then jumps to 480; by then the
    // second cloud has drifted from 480 to 160, still one width away.
    if (eng::Node* cloud1 = getChildByTag(kTagCloud1))
        cloud1->runAction(eng::Sequence::create({eng::MoveBy::create(60.f, eng::Point(-w, 0.f)), cloudLoop()}));
    if (eng::Node* cloud2 = getChildByTag(kTagCloud2)) cloud2->runAction(cloudLoop());

    // Curtain swings at 5, 13 and 16 s of every 24 s pass.
    if (eng::Node* curtain = getChildByTag(kTagCurtain)) {
        // One swing is 30 frames of 0.1 s, or 3 s. Three swings and three waits of 5 s make up the
        // 24 s pass.
        auto swing = [] { return A::create("ps_game_curtain%s.png", A::range(1, 30), kFrameDelay); };
        curtain->runAction(eng::RepeatForever::create(eng::Sequence::create({
            eng::DelayTime::create(5.f),
            swing(),
            eng::DelayTime::create(5.f),
            swing(),
            swing(),
            eng::DelayTime::create(5.f),
        })));
    }

    std::vector<std::string> waitNumbers = A::range(1, 20);
    A::append(waitNumbers, A::repeat(1, 40));
    // The tail's actions are kept in members because stopAllActions takes them off the node, and
    // the layer runs the same objects again in later cycles.
    tailWaitAction_ = eng::RepeatForever::create(A::create("ps_game_cat_tail%s.png", waitNumbers, kFrameDelay));
    if (eng::Node* tail = getChildByTag(kTagTail)) tail->runAction(tailWaitAction_.get());

    // The 15 frames take 1.5 s, longer than both the pusher's 0.6 s sweep and its body's 0.8 s
    // lifetime, so a sweep is over before the next cycle can start.
    tailInAction_ = eng::Sequence::create({
        A::create("ps_game_cat_tail_in%s.png", A::range(1, 15), kFrameDelay),
        eng::CallFunc::create([this] { onCatTailInAct(); }),
    });
    tailOutAction_ = eng::Sequence::create({
        A::create("ps_game_cat_tail_out%s.png", A::range(1, 4), kFrameDelay),
        eng::CallFunc::create([this] { onCatTailOutAct(); }),
    });

    flyAction_ = eng::RepeatForever::create(A::create("ps_game_fly%s.png", A::range(1, 2), kFrameDelay));
    if (eng::Node* fly = getChildByTag(kTagFly)) fly->runAction(flyAction_.get());

    // The pusher is left where its last sweep ended, so the sequence first puts it back home at
    // -80 degrees. It then moves and turns to -3 degrees together, and update makes the body
    // follow.
    tailAddAction_ = eng::Sequence::create({
        eng::CallFunc::create([this] { onCatTailAddAct(); }),
        eng::Spawn::create({
            eng::MoveTo::create(0.6f, eng::Point(246.f, c.y - 126.f)),
            eng::RotateTo::create(0.6f, -3.f),
        }),
    });

    buildVisitorActions();
}

void ZVNGameMainLayer::initPhysics()
{
    const eng::Size screen = ZVNUtils::getScreenSize();
    const eng::Point c = ZVNUtils::getCenterPos();

    // There is no gravity, so treats do not fall; they move through contacts, the pusher and the
    // player's drag.
    world_ = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
    // Dragged treats and the pusher are placed by SetTransform rather than by forces. Keeping all
    // bodies awake lets the treats they run into react in the next step.
    world_->SetAllowSleeping(false);
    // Continuous collision keeps fast treats from passing through the thin static edges within one
    // step.
    world_->SetContinuousPhysics(true);

    b2BodyDef groundDef;
    groundDef.position.Set(0.f, 0.f);
    groundBody_ = world_->CreateBody(&groundDef);
    b2EdgeShape edge;
    // An edge along the bottom of the screen, in metres: at 32 px to the metre a width of 320 px
    // gives 10 m.
    edge.SetTwoSided(b2Vec2(0.f, 0.f), b2Vec2(ZVNB2dUtils::toMeter(screen.width), 0.f));
    b2FixtureDef edgeFixture;
    edgeFixture.shape = &edge;
    edgeFixture.density = 0.f;
    groundBody_->CreateFixture(&edgeFixture);

    b2BodyDef shapesDef;
    shapesDef.position = ZVNB2dUtils::toMeters(eng::Point(0.f, c.y - 284.f));
    // No pointer is kept, as the world owns the body and frees it when it is deleted. The default
    // body type is static, so it stays in place.
    b2Body* shapes = world_->CreateBody(&shapesDef);
    GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(shapes, "ground");
}

void ZVNGameMainLayer::onCloudAct(eng::Node* node)
{
    // Only x jumps back to the right; the cloud keeps its height.
    if (node) node->setPosition(1.5f * ZVNUtils::getScreenSize().width, node->getPositionY());
}

void ZVNGameMainLayer::onCatTailOutAct()
{
    eng::Node* tail = getChildByTag(kTagTail);
    if (tail) tail->stopAllActions();
    // After a game over the tail stays on its last frame and nothing is added.
    if (!isPlaying_) return;
    playEffect(kSoundEffTail);
    createItems(3);
    if (tail && tailInAction_) tail->runAction(tailInAction_.get());
    if (eng::Node* pusher = getChildByTag(kTagTailPusher))
        if (tailAddAction_) pusher->runAction(tailAddAction_.get());
}

void ZVNGameMainLayer::onCatTailInAct()
{
    eng::Node* tail = getChildByTag(kTagTail);
    if (tail) tail->stopAllActions();
    // Must be cleared before addItems below, which returns at once while the flag is set.
    isAddingItems_ = false;
    // From an empty pile with no captures the count goes 3, 6, 9: the first two rounds lead
    // straight into another, and after the third the tail goes back to waiting.
    if (items_.count() <= 6) {
        addItems();
    } else if (tail && tailWaitAction_) {
        tail->runAction(tailWaitAction_.get());
    }
}

void ZVNGameMainLayer::onCatTailAddAct()
{
    if (eng::Node* pusher = getChildByTag(kTagTailPusher)) {
        pusher->setPosition(pusherHome());
        pusher->setRotation(kPusherHomeRotation);
    }
}
