// Play layer: the crow, chicken and fly visits and their scheduling.
#include "Scenes/ZVNGameMainLayer.h"

#include "Managers/ZVNSoundManager.h"
#include "Parts/ZVNCatSprite.h"
#include "Rules/Visitors.h"
#include "Utils/ZVNFrameAnimation.h"
#include "Utils/ZVNUtils.h"

#include "engine/ActionComposites.h"
#include "engine/Node.h"

#include <functional>

namespace {

using Steps = std::vector<eng::Action*>;
using Callback = void (ZVNGameMainLayer::*)(eng::Node*);

eng::Action* wait(float seconds) { return eng::DelayTime::create(seconds); }

// Points are offsets from where the node stands when the curve starts, so the bird scenes depend
// on the position set just before they run.
eng::Action* relativeCurve(float duration, eng::Point end, eng::Point control1, eng::Point control2)
{
    return eng::BezierBy::create(duration, eng::BezierConfig{end, control1, control2});
}

// Points are layer coordinates. Only the start is open: the curve sets out from wherever the node
// is.
eng::Action* absoluteCurve(float duration, eng::Point end, eng::Point control1, eng::Point control2)
{
    return eng::BezierTo::create(duration, eng::BezierConfig{end, control1, control2});
}

// Two frames of the chicken.
eng::Action* chickenFrames(const char* first, float delay)
{
    // The animation closes on frame 01, so the chicken is back in its plain pose for the next
    // step.
    return ZVNFrameAnimation::create("ps_game_chicken%s.png", {first, "01"}, delay);
}

}  // namespace

// Each variant's scene is built once and re-run at every visit.
void ZVNGameMainLayer::buildVisitorActions()
{
    // Emptied first, so a second call replaces the scenes instead of adding three more behind the
    // old ones.
    crowScenes_.clear();
    chickenScenes_.clear();
    flyScenes_.clear();
    // The index is the variant number: the appear methods draw 0 to 2 and use it directly in these
    // lists, and the fly also in flyStarts_. A change to the bound must be matched in those draws
    // and in their count checks.
    for (int v = 0; v < 3; ++v) {
        crowScenes_.push(buildCrowScene(v));
        chickenScenes_.push(buildChickenScene(v));
        flyScenes_.push(buildFlyScene(v));
    }
}

// Strings one crow visit together as a flat list of moves, waits and callbacks. Every variant has
// to end with leave(), because onAppearCrowAct5() frees the bird slot and books the next visit;
// without it no further bird could appear. The variants differ in when the caw wakes the cat:
// after 4.4 s in variant 0 (0.4 + 3 + 1), 3.9 s in variant 1 and 5.4 s in the last.
eng::Action* ZVNGameMainLayer::buildCrowScene(int variant)
{
    // Wraps a member function as an action. The inner lambda copies fn, since it runs long after
    // this function has returned.
    auto call = [this](Callback fn) {
        return eng::CallFuncN::create([this, fn](eng::Node* node) { (this->*fn)(node); });
    };
    // Each helper makes a new action at every call, because one action object cannot stand for two
    // steps of the same sequence. The hop rises 100 and the drop falls 100, so the crow ends where
    // it started.
    auto hop = [] { return relativeCurve(0.4f, {0.f, 100.f}, {0.f, 0.f}, {0.f, 120.f}); };
    auto look = [&] { return call(&ZVNGameMainLayer::onAppearCrowAct1); };
    auto caw = [&] { return call(&ZVNGameMainLayer::onAppearCrowAct2); };
    auto lookBack = [&] { return call(&ZVNGameMainLayer::onAppearCrowAct3); };
    auto rest = [&] { return call(&ZVNGameMainLayer::onAppearCrowAct4); };
    auto drop = [] { return eng::MoveBy::create(0.3f, eng::Point(0.f, -100.f)); };
    auto leave = [&] { return call(&ZVNGameMainLayer::onAppearCrowAct5); };

    Steps steps;
    switch (variant) {
        case 0:
            steps = {hop(),      wait(3),    look(), wait(1),    caw(),  wait(1),
                     lookBack(), wait(0.8f), rest(), wait(0.5f), drop(), leave()};
            break;
        case 1:
            steps = {hop(),      wait(3), look(),     wait(0.5f), caw(),  wait(1), lookBack(),
                     wait(0.8f), rest(),  wait(0.5f), wait(0.5f), drop(), leave()};
            break;
        default:
            steps = {hop(), wait(0.5f), look(),     wait(0.5f), rest(), wait(3),    look(), wait(1),
                     caw(), wait(1),    lookBack(), wait(0.5f), rest(), wait(0.5f), drop(), leave()};
            break;
    }
    return eng::Sequence::create(steps);
}

// Builds a chicken visit like the crow's: relative moves with callbacks between them, closed by
// leave(), which frees the bird slot. The hop in moves by (80, 100) from the start at (-80, -100)
// off the centre, so the chicken lands on the centre. In variant 0 three steps of 15 carry it to
// 45 right of the centre before it hops out.
eng::Action* ZVNGameMainLayer::buildChickenScene(int variant)
{
    auto call = [this](Callback fn) {
        return eng::CallFuncN::create([this, fn](eng::Node* node) { (this->*fn)(node); });
    };
    auto hopIn = [] { return relativeCurve(0.4f, {80.f, 100.f}, {0.f, 120.f}, {80.f, 100.f}); };
    auto peck = [] { return chickenFrames("02", 0.25f); };
    auto longPeck = [] { return chickenFrames("03", 1.0f); };
    // Pecks while moving; the spawn ends with the longer of the two parts, and only then does the
    // sequence go on.
    auto stepRight = [&] { return eng::Spawn::create({peck(), eng::MoveBy::create(0.4f, eng::Point(15.f, 0.f))}); };
    auto hopOut = [] { return relativeCurve(0.4f, {100.f, -100.f}, {0.f, 0.f}, {100.f, 20.f}); };
    auto leave = [&] { return call(&ZVNGameMainLayer::onAppearChickenAct3); };
    // The call: frame and cry, then back to the first frame half a second later.
    auto appendCall = [&](Steps& steps) {
        steps.push_back(call(&ZVNGameMainLayer::onAppearChickenAct1));
        steps.push_back(wait(0.5f));
        steps.push_back(call(&ZVNGameMainLayer::onAppearChickenAct2));
    };

    Steps steps;
    switch (variant) {
        case 0:
            steps = {hopIn(), wait(0.5f), wait(0.5f), longPeck(), peck(), wait(0.2f)};
            // appendCall() adds to the end of the list, so it has to run between the opening steps
            // and the insert of the closing ones.
            appendCall(steps);
            steps.insert(steps.end(), {wait(0.5f), stepRight(), wait(0.2f), stepRight(), wait(0.5f), stepRight(),
                                       hopOut(), leave()});
            break;
        case 1:
            steps = {hopIn(), wait(0.5f), peck(), wait(0.2f)};
            appendCall(steps);
            steps.insert(steps.end(), {wait(0.5f), wait(0.5f), hopOut(), leave()});
            break;
        default:
            steps = {hopIn(), wait(0.5f), wait(0.5f), peck(), wait(0.2f)};
            appendCall(steps);
            steps.insert(steps.end(), {wait(0.5f), wait(0.5f), longPeck(), wait(0.5f), hopOut(), leave()});
            break;
    }
    return eng::Sequence::create(steps);
}

// Builds a flight of two curves with a one-second stop between them: 2 s in, the stop with its
// buzz, 1.5 s out, 4.5 s in all. The points are absolute and computed from the screen size at
// build time, so a later change of size would need a rebuild.
eng::Action* ZVNGameMainLayer::buildFlyScene(int variant)
{
    const eng::Point c = ZVNUtils::getCenterPos();
    const float W = ZVNUtils::getScreenSize().width;
    // The first curve runs from start to end1, the second from end1 to end2; a and b are the first
    // and second control point of each.
    struct Path {
        eng::Point start, end1, control1a, control1b, end2, control2a, control2b;
    };
    Path p;
    switch (variant) {
        case 0:
            // Start and exit lie 20 beyond the screen's sides, so the fly comes into view and
            // leaves it in flight: with a width of 320 it enters at x = 340 and leaves at x = -20.
            p.start = {W + 20.f, c.y + 60.f};
            p.end1 = {c.x - 60.f, c.y + 20.f};
            p.control1a = p.start + eng::Point(-100.f, 0.f);
            p.control1b = p.end1 + eng::Point(0.f, 10.f);
            p.end2 = {-20.f, c.y + 60.f};
            // Equal to end1, as in the other variants, so the second curve gathers speed gently
            // from the resting point. If end1 moves, this has to move with it.
            p.control2a = {c.x - 60.f, c.y + 20.f};
            p.control2b = p.end2 + eng::Point(10.f, 0.f);
            break;
        case 1:
            p.start = {-20.f, c.y - 120.f};
            p.end1 = {c.x, c.y + 30.f};
            p.control1a = p.start + eng::Point(80.f, 0.f);
            p.control1b = p.end1 + eng::Point(-80.f, 0.f);
            p.end2 = {W + 20.f, c.y + 100.f};
            p.control2a = {c.x, c.y + 30.f};
            p.control2b = p.end2 + eng::Point(-80.f, 0.f);
            break;
        default:
            p.start = {W + 20.f, c.y - 60.f};
            p.end1 = {c.x + 100.f, c.y + 30.f};
            p.control1a = p.start + eng::Point(-50.f, 0.f);
            p.control1b = p.end1 + eng::Point(0.f, 10.f);
            p.end2 = {-20.f, c.y + 100.f};
            p.control2a = {c.x + 100.f, c.y + 30.f};
            p.control2b = p.end2 + eng::Point(0.f, 30.f);
            break;
    }
    // The sequence does not hold its own starting point, so it is kept here for appearFly() to
    // place the fly before the run.
    flyStarts_[variant] = p.start;
    auto call = [this](Callback fn) {
        return eng::CallFuncN::create([this, fn](eng::Node* node) { (this->*fn)(node); });
    };
    return eng::Sequence::create({
        absoluteCurve(2.0f, p.end1, p.control1a, p.control1b),
        call(&ZVNGameMainLayer::onAppearFlyAct1),
        wait(1.f),
        call(&ZVNGameMainLayer::onAppearFlyAct2),
        absoluteCurve(1.5f, p.end2, p.control2a, p.control2b),
        call(&ZVNGameMainLayer::onAppearFlyAct3),
    });
}

// --- scheduling ---------------------------------------------------------------------

void ZVNGameMainLayer::onAppearBird(float)
{
    // Steps to the next entry before choosing, so birdIndex_ names the bird of this visit. The
    // index moves on even if the appear method then declines.
    if (birdOrder_.empty()) return;
    birdIndex_ = rules::nextBirdIndex(birdIndex_, birdOrder_.size());
    // Any entry other than the crow's tag brings the chicken.
    if (birdOrder_[static_cast<std::size_t>(birdIndex_)] == kTagCrow)
        appearCrow();
    else
        appearChicken();
}

void ZVNGameMainLayer::onAppearFly(float) { appearFly(); }

// Called from the last act of either bird, so the interval counts from the end of a visit, not
// from its start. An interval the rule declines ends the chain of visits.
void ZVNGameMainLayer::scheduleNextBird()
{
    if (rules::booksVisit(birdInterval_))
        scheduleOnce(&ZVNGameMainLayer::onAppearBird, static_cast<float>(birdInterval_));
}

void ZVNGameMainLayer::scheduleNextFly()
{
    if (rules::booksVisit(flyInterval_)) scheduleOnce(&ZVNGameMainLayer::onAppearFly, static_cast<float>(flyInterval_));
}

// --- crow ---------------------------------------------------------------------------------

void ZVNGameMainLayer::appearCrow()
{
    // The flag is shared by crow and chicken, so two birds are never on stage together. A declined
    // visit books no successor here; the bird already on stage does that when it leaves.
    if (!isPlaying_ || isBirdAppearing_) return;
    eng::Node* crow = getChildByTag(kTagCrow);
    // Checked before the flag is set: returning after it would leave the slot taken with no scene
    // running to free it.
    if (!crow || crowScenes_.count() < 3) return;
    isBirdAppearing_ = true;
    const int v = ZVNUtils::getRandom(0, 2);
    // The scene moves by offsets, so the crow has to be put back at its start for each visit.
    crow->setPosition(ZVNUtils::getCenterPos() + eng::Point(0.f, -100.f));
    crow->setVisible(true);
    crow->runAction(crowScenes_.at(static_cast<std::size_t>(v)));
}

void ZVNGameMainLayer::onAppearCrowAct1(eng::Node*) { setNodeFrame(kTagCrow, "ps_game_crow02.png"); }

// The caw wakes the cat for one second whatever the drag is doing; from then on updateCatStatus()
// judges the drag against the cat's new state.
void ZVNGameMainLayer::onAppearCrowAct2(eng::Node*)
{
    setNodeFrame(kTagCrow, "ps_game_crow03.png");
    showNode(kTagCrowEffect, true);
    playEffect(kSoundEffCrow);
    if (ZVNCatSprite* cat = getCat()) cat->awakeAndSleep(1.0f, static_cast<float>(time_));
}

void ZVNGameMainLayer::onAppearCrowAct3(eng::Node*)
{
    setNodeFrame(kTagCrow, "ps_game_crow02.png");
    showNode(kTagCrowEffect, false);
}

// Runs before the drop in every variant, so the next visit opens with frame 01.
void ZVNGameMainLayer::onAppearCrowAct4(eng::Node*) { setNodeFrame(kTagCrow, "ps_game_crow01.png"); }

// Last step of each crow scene. It frees the slot so that the visit booked here can be accepted.
void ZVNGameMainLayer::onAppearCrowAct5(eng::Node*)
{
    showNode(kTagCrow, false);
    isBirdAppearing_ = false;
    scheduleNextBird();
}

// --- chicken --------------------------------------------------------------------------------

void ZVNGameMainLayer::appearChicken()
{
    if (!isPlaying_ || isBirdAppearing_) return;
    eng::Node* chicken = getChildByTag(kTagChicken);
    // As for the crow, declined before the slot is taken, so a missing node or scene cannot block
    // later birds.
    if (!chicken || chickenScenes_.count() < 3) return;
    isBirdAppearing_ = true;
    const int v = ZVNUtils::getRandom(0, 2);
    chicken->setPosition(ZVNUtils::getCenterPos() + eng::Point(-80.f, -100.f));
    chicken->setVisible(true);
    chicken->runAction(chickenScenes_.at(static_cast<std::size_t>(v)));
}

// The chicken's counterpart of the caw: frame, effect, cry, and the cat awake for one second.
void ZVNGameMainLayer::onAppearChickenAct1(eng::Node*)
{
    setNodeFrame(kTagChicken, "ps_game_chicken04.png");
    showNode(kTagChickenEffect, true);
    playEffect(kSoundEffChicken);
    if (ZVNCatSprite* cat = getCat()) cat->awakeAndSleep(1.0f, static_cast<float>(time_));
}

void ZVNGameMainLayer::onAppearChickenAct2(eng::Node*)
{
    setNodeFrame(kTagChicken, "ps_game_chicken01.png");
    showNode(kTagChickenEffect, false);
}

// Frees the slot it shares with the crow; the next visit may be either bird, as birdOrder_
// decides.
void ZVNGameMainLayer::onAppearChickenAct3(eng::Node*)
{
    showNode(kTagChicken, false);
    isBirdAppearing_ = false;
    scheduleNextBird();
}

// --- fly -------------------------------------------------------------------------------------

void ZVNGameMainLayer::appearFly()
{
    // The fly has a flag and a timer of its own, so it can visit while a bird is on stage.
    if (!isPlaying_ || isFlyAppearing_) return;
    auto* fly = dynamic_cast<eng::Sprite*>(getChildByTag(kTagFly));
    if (!fly || flyScenes_.count() < 3) return;
    isFlyAppearing_ = true;
    fly->setVisible(true);
    const int v = ZVNUtils::getRandom(0, 2);
    // Variant 1 is the one path that runs from left to right, so only there is the picture
    // mirrored.
    fly->setFlipX(v == 1);
    // Has to come before the run: the first curve is absolute and starts from the current
    // position, so a leftover position would bend the path.
    fly->setPosition(flyStarts_[v]);
    fly->runAction(flyScenes_.at(static_cast<std::size_t>(v)));
}

// Stops only flyAction_, so the path sequence that called this keeps running and its one-second
// wait goes on.
void ZVNGameMainLayer::onAppearFlyAct1(eng::Node*)
{
    eng::Node* fly = getChildByTag(kTagFly);
    if (fly && flyAction_) fly->stopAction(flyAction_.get());
    if (eng::Node* effect = getChildByTag(kTagFlyEffect)) {
        // The effect is a child of the layer, not of the fly, so it does not follow it and is
        // placed anew at each stop.
        if (fly) effect->setPosition(fly->getPosition() + eng::Point(5.f, -5.f));
        effect->setVisible(true);
    }
    playEffect(kSoundEffFly);
    if (ZVNCatSprite* cat = getCat()) cat->awakeAndSleep(1.0f, static_cast<float>(time_));
}

// Restarts the same action object that onAppearFlyAct1() stopped; flyAction_ holds a reference to
// it, so it outlives the stop. The effect is hidden before the fly moves off.
void ZVNGameMainLayer::onAppearFlyAct2(eng::Node*)
{
    if (eng::Node* fly = getChildByTag(kTagFly))
        if (flyAction_) fly->runAction(flyAction_.get());
    showNode(kTagFlyEffect, false);
}

// Ends the visit: with the flag cleared, the next fly is booked from this moment.
void ZVNGameMainLayer::onAppearFlyAct3(eng::Node*)
{
    showNode(kTagFly, false);
    isFlyAppearing_ = false;
    scheduleNextFly();
}
