// The cat's part animations: four loops started at once, three stored for the states.
#include "Parts/ZVNCatSprite.h"

#include "Utils/ZVNFrameAnimation.h"

#include "engine/ActionComposites.h"

namespace {

// Passed as the third argument to every animation here, so all parts step at ten frames a second.
constexpr float kFrameDelay = 0.1f;

using Numbers = std::vector<std::string>;

// 01..20, 20 eleven more times, 19..01, 01 twenty more times (70 frames, 7 s).
Numbers bodyNumbers()
{
    // The long holds are built by repeating a frame number, because every frame lasts equally
    // long: 11 extra copies of 20 add 1.1 s.
    Numbers n = ZVNFrameAnimation::range(1, 20);
    ZVNFrameAnimation::append(n, ZVNFrameAnimation::repeat(20, 11));
    ZVNFrameAnimation::append(n, ZVNFrameAnimation::range(19, 1));
    ZVNFrameAnimation::append(n, ZVNFrameAnimation::repeat(1, 20));
    return n;
}

// 01..20, 20 twenty more times, 19, 18, 17, 16 (44 frames, 4.4 s).
Numbers preAwakeNumbers()
{
    Numbers n = ZVNFrameAnimation::range(1, 20);
    ZVNFrameAnimation::append(n, ZVNFrameAnimation::repeat(20, 20));
    // The descent stops at 16, so each repeat jumps from 16 back to 01.
    ZVNFrameAnimation::append(n, ZVNFrameAnimation::range(19, 16));
    return n;
}

// A null part or action is skipped, so one missing child does not stop the other loops.
void runForever(eng::Node* part, eng::Action* action)
{
    if (part && action) part->runAction(eng::RepeatForever::create(action));
}

// The animation followed by a still pause, for the legs.
eng::Action* withPause(eng::Action* animation, float pause)
{
    // A move by (0, 0) changes no position and serves purely as a timed wait.
    return eng::Sequence::create({animation, eng::MoveBy::create(pause, eng::Point(0.f, 0.f))});
}

}  // namespace

// Looks parts up by tag, so the children must have been added before this runs.
void ZVNCatSprite::initAction()
{
    // Body and mouth share one number list, which keeps them in step frame for frame.
    const Numbers body = bodyNumbers();
    runForever(getChildByTag(kTagBody), ZVNFrameAnimation::create("ps_game_cat_body%s.png", body, kFrameDelay));
    runForever(getChildByTag(kTagMouth), ZVNFrameAnimation::create("ps_game_cat_mouth%s.png", body, kFrameDelay));

    // Stored, not started: ten passes of 4.4 s, 44 s in total.
    preAwakeAction_ = eng::Repeat::create(
        ZVNFrameAnimation::create("ps_game_cat_preawake%s.png", preAwakeNumbers(), kFrameDelay), 10);

    // One second of movement and 10 s of rest give an 11 s cycle; the hind leg's is 15 s, so the
    // two drift apart.
    runForever(
        getChildByTag(kTagForeleg),
        withPause(ZVNFrameAnimation::create("ps_game_cat_foreleg%s.png", ZVNFrameAnimation::range(1, 10), kFrameDelay),
                  10.f));
    const Numbers hindleg = {"01", "02", "02", "02", "01", "01", "01", "02", "02", "01"};
    runForever(getChildByTag(kTagHindleg),
               withPause(ZVNFrameAnimation::create("ps_game_cat_hindleg%s.png", hindleg, kFrameDelay), 14.f));

    earAction_ = ZVNFrameAnimation::create("ps_game_cat_ear%s.png", ZVNFrameAnimation::range(1, 5), kFrameDelay);

    // MoveTo targets are absolute, so the last step leaves the node at (0, 0) wherever it began.
    // The whole shake takes 0.2 s.
    awakeShakeAction_ = eng::Sequence::create({
        eng::MoveTo::create(0.08f, eng::Point(10.f, 10.f)),
        eng::MoveTo::create(0.08f, eng::Point(-10.f, -10.f)),
        eng::MoveTo::create(0.04f, eng::Point(0.f, 0.f)),
    });
}
