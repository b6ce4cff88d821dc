// Play layer: set-up, game control, the per-frame step and the touch handlers.
#include "Scenes/ZVNGameMainLayer.h"

#include "Entities/ZVNCommonInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNSoundManager.h"
#include "Parts/ZVNCatSprite.h"
#include "Rules/CatRules.h"
#include "Scenes/ZVNGameScene.h"
#include "Utils/GB2ShapeCache.h"
#include "Utils/ZVNB2dUtils.h"
#include "Utils/ZVNUtils.h"

#include "engine/Log.h"

#include <box2d/box2d.h>

namespace {
constexpr float kGrabRadius = 32.f;
constexpr double kShortModeSeconds = 60.0;
// Seconds of play time, counted from itemsAddedTime_, after which update() takes the tail pusher's
// body out of the world.
constexpr float kPusherLifetime = 0.8f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
}  // namespace

ZVNGameMainLayer* ZVNGameMainLayer::create() { return eng::create<ZVNGameMainLayer>(); }

ZVNGameMainLayer::ZVNGameMainLayer() = default;

ZVNGameMainLayer::~ZVNGameMainLayer()
{
    // Sprites only point at their bodies; forget them before the world deletes them.
    for (const auto& item : items_) item->setBody(nullptr);
    if (holdItem_) holdItem_->setBody(nullptr);
    if (auto* pusher = dynamic_cast<ZVNB2Sprite*>(getChildByTag(kTagTailPusher))) pusher->setBody(nullptr);
    // The world owns this body and deletes it in the reset below, so the pointer is dropped first.
    groundBody_ = nullptr;
    world_.reset();
}

bool ZVNGameMainLayer::init()
{
    if (!eng::Layer::init()) return false;
    const eng::Point center = ZVNUtils::getCenterPos();

    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("ps_ground.plist");

    score_ = 0;
    isPlaying_ = isCaught_ = isTouching_ = isBirdAppearing_ = isFlyAppearing_ = false;
    // Height at or below which a held treat counts as captured: a centre at y 480 puts the line at
    // 280.
    captureLineY_ = static_cast<double>(center.y - 200.f);
    time_ = 0;
    timeMax_ = timeNow_ = 60.f;
    items_.clear();
    speedEntities_.clear();
    isAddingItems_ = false;
    capturedCount_ = 0;
    itemsAddedTime_ = 0.f;
    itemNameIndex_ = -1;

    itemNames_.clear();
    // Gives "01" to "10", zero-padded to two digits, before the shuffle puts them in a random
    // order for this game.
    for (int i = 1; i <= 10; ++i) itemNames_.push_back((i < 10 ? "0" : "") + std::to_string(i));
    ZVNUtils::shuffleArr(itemNames_);
    // One before the first entry, so that rules::nextBirdIndex gives 0 for the first visit.
    birdIndex_ = -1;
    // Each value appears twice, so whatever the shuffle does, a round of four visits holds two of
    // each.
    birdOrder_ = {5, 5, 4, 4};
    ZVNUtils::shuffleArr(birdOrder_);

    holdItem_.reset();
    touchPoint_ = eng::Point();
    touchOffset_ = eng::Point();

    buildNodes();
    initAction();
    initPhysics();

    setTouchEnabled(true);
    setTouchMode(0, true);

    scheduleUpdate();
    schedule(&ZVNGameMainLayer::onUpdateSort, 0.5f);
    schedule(&ZVNGameMainLayer::onUpdateScale, 0.5f);
    // Nothing of the layer's own logic runs until startGame; the children animate.
    pauseSchedulerAndActions();
    return true;
}

// --- game control -------------------------------------------------------------

void ZVNGameMainLayer::startGame()
{
    // Resuming comes before the early return below because this method also ends a pause, when the
    // game is already playing and must keep its level and pile.
    resumeSelfAndChildren();
    if (ZVNCatSprite* cat = getCat()) cat->resume();
    eng::logLine("ZVNGameMainLayer::startGame()");
    // A running game, or one that has already ended, is only resumed: an ended
    // game must not start over while its game-over sequence is still under way.
    if (isPlaying_ || isGameoverRun_) return;
    updateLevel(kGameLevel1);
    // The pile is empty on a fresh start, so this also asks for the first treats.
    if (items_.count() <= 6) addItems();
    isPlaying_ = true;
}

void ZVNGameMainLayer::pauseGame()
{
    pauseSelfAndChildren();
    // The cat has its own pause() besides the walk over the children; startGame() undoes both, so
    // the two must stay paired.
    if (ZVNCatSprite* cat = getCat()) cat->pause();
    eng::logLine("ZVNGameMainLayer::pauseGame()");
}

void ZVNGameMainLayer::stopGame()
{
    eng::logLine("ZVNGameMainLayer::stopGame()");
    // Only the flag drops: update() still steps the world and moves the sprites, but the clock,
    // dragging and the catch test stop. Unless gameover() has run, a later startGame() goes
    // through the full start again, without resetting score or time.
    isPlaying_ = false;
}

void ZVNGameMainLayer::pauseSelfAndChildren()
{
    pauseSchedulerAndActions();
    // Reaches direct children only; a deeper node has to be paused by its own parent.
    for (const auto& child : getChildren()) child->pauseSchedulerAndActions();
}

void ZVNGameMainLayer::resumeSelfAndChildren()
{
    resumeSchedulerAndActions();
    for (const auto& child : getChildren()) child->resumeSchedulerAndActions();
}

// --- accessors ------------------------------------------------------------------

double ZVNGameMainLayer::getScore() { return score_; }
void ZVNGameMainLayer::setScore(double score) { score_ = score; }
double ZVNGameMainLayer::getTime() { return time_; }
void ZVNGameMainLayer::setTime(double time) { time_ = time; }
float ZVNGameMainLayer::getTimeMax() { return timeMax_; }
void ZVNGameMainLayer::setTimeMax(float t) { timeMax_ = t; }
float ZVNGameMainLayer::getTimeNow() { return timeNow_; }
void ZVNGameMainLayer::setTimeNow(float t) { timeNow_ = t; }

int ZVNGameMainLayer::getLevel() const { return level_; }
bool ZVNGameMainLayer::getIsPlaying() const { return isPlaying_; }
bool ZVNGameMainLayer::getIsCaught() const { return isCaught_; }
bool ZVNGameMainLayer::getIsTouching() const { return isTouching_; }
bool ZVNGameMainLayer::getIsAddingItems() const { return isAddingItems_; }
bool ZVNGameMainLayer::getIsBirdAppearing() const { return isBirdAppearing_; }
bool ZVNGameMainLayer::getIsFlyAppearing() const { return isFlyAppearing_; }
bool ZVNGameMainLayer::getIsGameoverRun() const { return isGameoverRun_; }
int ZVNGameMainLayer::getCapturedCount() const { return capturedCount_; }
double ZVNGameMainLayer::getCaptureLineY() const { return captureLineY_; }
const eng::RefVector<ZVNB2Sprite>& ZVNGameMainLayer::getItems() const { return items_; }
ZVNB2Sprite* ZVNGameMainLayer::getHoldItem() const { return holdItem_.get(); }
// Looked up by tag at each call, and null when no child has the tag or the child is of another
// type, which is why callers test it.
ZVNCatSprite* ZVNGameMainLayer::getCat() const { return dynamic_cast<ZVNCatSprite*>(getChildByTag(kTagCat)); }
b2World* ZVNGameMainLayer::getWorld() const { return world_.get(); }
const std::vector<std::string>& ZVNGameMainLayer::getItemNames() const { return itemNames_; }
const std::vector<int>& ZVNGameMainLayer::getBirdOrder() const { return birdOrder_; }
int ZVNGameMainLayer::getBirdIndex() const { return birdIndex_; }
const ZVNSpeedSamples& ZVNGameMainLayer::getSpeedEntities() const { return speedEntities_; }

bool ZVNGameMainLayer::isSoundOn() const
{
    ZVNCommonInfoEntity* common = ZVNGameManager::sharedInstance()->getCommonEt();
    // A missing common entity counts as sound off.
    return common && common->getIsSound();
}

void ZVNGameMainLayer::playEffect(int id) const
{
    if (isSoundOn()) ZVNSoundManager::sharedInstance()->playEff(id);
}

// The current game scene counts down before play: the world stands still meanwhile.
bool ZVNGameMainLayer::sceneIsReady() const
{
    ZVNGameScene* scene = ZVNGameScene::sharedInstance();
    return scene && scene->getState() == kGameStateReady;
}

// --- stage -----------------------------------------------------------------------

void ZVNGameMainLayer::onEnter()
{
    eng::Layer::onEnter();  // registers the single-touch handler (priority 0, swallowing)
}

void ZVNGameMainLayer::onExit()
{
    eng::Layer::onExit();  // unregisters it
}

// --- per-frame step ------------------------------------------------------------------

void ZVNGameMainLayer::update(float dt)
{
    if (sceneIsReady() || !world_) return;
    // Eight velocity iterations and one position iteration. The step is the frame's own dt, so the
    // motion of the pile varies with the frame rate.
    world_->Step(dt, 8, 1);
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        // The user data must hold the address of a ZVNB2Sprite, or 0 for a body without a sprite.
        // The cast checks nothing, so a sprite must not be freed while its body still points at
        // it.
        auto* sprite = reinterpret_cast<ZVNB2Sprite*>(body->GetUserData().pointer);
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(ZVNB2dUtils::toPixel(p.x), ZVNB2dUtils::toPixel(p.y));
        // The body's angle is in radians with the opposite sign to the sprite's rotation in
        // degrees: about 1.5708 becomes -90.
        sprite->setRotation(-(body->GetAngle() * kDegreesPerRadian));
    }
    // Everything above also runs when no game is on, so the pile can still settle after play ends.
    if (!isPlaying_) return;

    time_ += dt;
    // The limit is tested before the held treat is looked at, so a treat that crosses the line in
    // the frame reaching 60 seconds no longer scores.
    if (ZVNGameManager::sharedInstance()->getMode() == kGameModeShort && time_ >= kShortModeSeconds) {
        gameover();
        return;
    }

    if (auto* pusher = dynamic_cast<ZVNB2Sprite*>(getChildByTag(kTagTailPusher))) {
        if (b2Body* body = pusher->getBody()) {
            // Here the sprite leads and the body follows, the reverse of the loop above, so the
            // sign and unit of the rotation are converted back.
            body->SetTransform(ZVNB2dUtils::toMeters(pusher->getPosition()),
                               -(pusher->getRotation() * kRadiansPerDegree));
            // With treats added at 12.0 s, the body goes in the first frame at or after 12.8 s.
            // This runs after Step() because Box2D does not allow bodies to be destroyed during a
            // step. Clearing the sprite's pointer keeps later frames from using the deleted body.
            if (time_ - static_cast<double>(itemsAddedTime_) >= static_cast<double>(kPusherLifetime)) {
                world_->DestroyBody(body);
                pusher->setBody(nullptr);
            }
        }
    }

    if (holdItem_) {
        if (static_cast<double>(touchPoint_.y) <= captureLineY_)
            captureHeldItem();
        else
            dragHeldItem();
    }
    // Comes after the capture, which empties holdItem_: a treat brought over the line in this
    // frame is kept even if the cat's delay has just run out.
    checkCatch();
}

void ZVNGameMainLayer::captureHeldItem()
{
    showGetItem(touchPoint_);
    eng::RefPtr<ZVNB2Sprite> item = holdItem_;  // keeps it alive while it leaves
    if (b2Body* body = item->getBody()) {
        // The body goes before the sprite is released; otherwise the next update() would follow
        // the body's user data to a freed sprite.
        world_->DestroyBody(body);
        item->setBody(nullptr);
    }
    removeChild(item.get(), true);
    items_.remove(item.get());
    // The finger may still be down: isTouching_ stays true and further moves are still judged
    // against the cat, but nothing is dragged until a new touch.
    holdItem_.reset();
    touchPoint_ = eng::Point();

    capturedCount_ += 1;
    // The score is taken from the count, so a value given to setScore() lasts only until the next
    // capture.
    score_ = capturedCount_;
    playEffect(kSoundEffGet);
    levelForCaptures();
    if (items_.count() <= 6) addItems();
}

void ZVNGameMainLayer::levelForCaptures()
{
    // A result of 0 skips the change. From ten captures on, updateLevel() is called at every
    // capture, also when the level is the same: 10 and 11 both pass level 2.
    if (const int level = rules::levelForCaptures(capturedCount_)) updateLevel(static_cast<GameLevel>(level));
}

void ZVNGameMainLayer::dragHeldItem()
{
    b2Body* body = holdItem_->getBody();
    if (!body) return;
    const eng::Size screen = ZVNUtils::getScreenSize();
    // Taking off the grab offset keeps the treat at the same distance from the finger as when it
    // was picked up, so it does not jump.
    eng::Point target = touchPoint_ - touchOffset_;
    // The finger's position decides; the target is what gets pinned.
    const float top = screen.height * 0.5f - 80.f;
    if (touchPoint_.y > top) target.y = top;
    // On a screen 640 wide, a finger at x 635 pins the treat to 630, and one at 4 pins it to 10.
    if (touchPoint_.x < 10.f)
        target.x = 10.f;
    else if (touchPoint_.x > screen.width - 10.f)
        target.x = screen.width - 10.f;
    body->SetTransform(ZVNB2dUtils::toMeters(target), body->GetAngle());
}

void ZVNGameMainLayer::checkCatch()
{
    ZVNCatSprite* cat = getCat();
    if (!cat) return;
    // With a delay of 0.5 and a cat awake since 10.0 s, holding on is fatal from 10.5 s of play
    // time.
    if (rules::catchesThePlayer(cat->getState(), holdItem_ && isTouching_, time_, cat->getLastAwakeTime(),
                                catchDelay_)) {
        isCaught_ = true;
        gameover();
    }
}

// --- touches -----------------------------------------------------------------------

bool ZVNGameMainLayer::onTouchBegan(const eng::Touch& touch)
{
    const eng::Point location = touch.getLocation();
    // The nearest treat, distance 0 included; among equal distances the earlier one.
    ZVNB2Sprite* best = nullptr;
    float bestDistance = 0.f;
    for (const auto& item : items_) {
        b2Body* body = item->getBody();
        if (!body) continue;
        const float d = location.distance(ZVNB2dUtils::toPixels(body->GetPosition()));
        if (!best || d < bestDistance) {
            best = item.get();
            bestDistance = d;
        }
    }
    // A distance of exactly 32 px still grabs. With no treat that has a body, best is null and the
    // touch is refused.
    if (!best || bestDistance > kGrabRadius) return false;

    holdItem_ = best;
    touchPoint_ = location;
    // From the body to the finger: a touch at (110, 205) on a body at (100, 200) gives (10, 5),
    // which dragHeldItem() subtracts again.
    touchOffset_ = location - ZVNB2dUtils::toPixels(best->getBody()->GetPosition());
    // Samples of an earlier touch would otherwise be measured against this one and show a jump as
    // speed.
    speedEntities_.clear();
    speedEntities_.push(static_cast<float>(time_), location);
    isTouching_ = true;
    return true;
}

void ZVNGameMainLayer::onTouchMoved(const eng::Touch& touch)
{
    // While paused play time stands still: a move then would be measured over
    // no time at all. The next move after the resume is measured as usual.
    if (!isPlaying_ || isPaused()) return;
    const eng::Point location = touch.getLocation();
    // Stored before updateCatStatus() so that the newest move is among the samples when the cat is
    // judged.
    speedEntities_.push(static_cast<float>(time_), location);
    updateCatStatus();
    // Only the position is noted; the next update() moves the body or captures the treat.
    if (holdItem_) touchPoint_ = location;
}

void ZVNGameMainLayer::onTouchEnded(const eng::Touch&) { releaseHold(); }

void ZVNGameMainLayer::onTouchCancelled(const eng::Touch&) { releaseHold(); }

void ZVNGameMainLayer::releaseHold()
{
    // The treat keeps its body and its place in items_, so the physics takes it over again. The
    // reference goes together with touchPoint_, because update() would compare the reset point
    // with the capture line while a treat is held.
    holdItem_.reset();
    isTouching_ = false;
    touchPoint_ = eng::Point();
}
