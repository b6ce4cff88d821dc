/*
 * Plays the game through touch events, acting on delayed news of the cat, the captures and the
 * visitors. observe() compares the game with what it last showed and queues each change with a due
 * frame; act() first applies the news that is due, then does one step of a cycle of aiming,
 * dragging and waiting. A drag leads to a new aim once a capture is seen, or to waiting when the
 * cat wakes or a visitor is avoided. Frame numbers must not go backwards, as due frames are
 * compared with them.
 */
#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Parts/ZVNCatSprite.h"
#include "Rules/Levels.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Utils/ZVNUtils.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// How far below the capture line the bot aims its finger: it does not stop
// exactly on the line, it drags through it until it sees the treat taken.
constexpr float kOvershoot = 30.f;
// Treats closer than this to the capture line or the screen's sides are left alone.
constexpr float kMargin = 4.f;

}  // namespace

// strategy_ is kept as a reference, so the Strategy must outlive the bot.
Bot::Bot(const Strategy& strategy, std::uint32_t seed, float dt)
    : strategy_(strategy), hand_(seed, strategy.reactionMedian, strategy.speedJitter), dt_(dt)
{
    pauseBeforeAiming(0);
}

// Rounds up and gives at least one frame, so no delay ends in the frame it began: at 60 frames a
// second 0.11 s is 6.6 frames and becomes 7.
int Bot::framesFor(double seconds) const { return std::max(1, static_cast<int>(std::ceil(seconds / dt_))); }

void Bot::pauseBeforeAiming(int frame)
{
    phase_ = Phase::Aiming;
    readyFrame_ = frame + framesFor(hand_.aimPause());
}

void Bot::see(int frame, What what, int value)
{
    // Changes are seen in the order they happened, each after its own reaction time.
    int at = frame + framesFor(hand_.reaction());
    // catchUp() takes news from the front only, so due frames must not decrease: a change drawn
    // for frame 36 behind one due at 40 is moved to 40.
    if (!pending_.empty()) at = std::max(at, pending_.back().frame);
    pending_.push_back({at, what, value});
}

void Bot::observe(const ZVNGameMainLayer& play, int frame)
{
    ZVNCatSprite* cat = play.getCat();
    const int catState = cat ? static_cast<int>(cat->getState()) : kCatStateSleep;
    // shownCat_ is updated inside the call, so one change is queued once and not again on later
    // frames.
    if (catState != shownCat_) see(frame, What::Cat, shownCat_ = catState);
    if (play.getCapturedCount() != shownCaptures_) see(frame, What::Captures, shownCaptures_ = play.getCapturedCount());
    const bool visitor = play.getIsBirdAppearing() || play.getIsFlyAppearing();
    if (visitor != shownVisitor_) see(frame, What::Visitor, shownVisitor_ = visitor);
}

void Bot::catchUp(int frame)
{
    while (!pending_.empty() && pending_.front().frame <= frame) {
        const Sight& s = pending_.front();
        switch (s.what) {
            case What::Cat:
                seenCat_ = s.value;
                break;
            case What::Captures:
                seenCaptures_ = s.value;
                break;
            case What::Visitor:
                seenVisitor_ = s.value != 0;
                break;
        }
        pending_.pop_front();
    }
}

void Bot::act(ZVNGameMainLayer& play, eng::HeadlessPlatform& platform, int frame)
{
    catchUp(frame);
    switch (phase_) {
        case Phase::Aiming:
            if (frame >= readyFrame_) aim(play, platform, frame);
            break;
        case Phase::Dragging:
            drag(play, platform, frame);
            break;
        case Phase::Waiting:
            if (seenCat_ == kCatStateSleep && !visitorInTheWay()) pauseBeforeAiming(frame);
            break;
    }
}

void Bot::aim(ZVNGameMainLayer& play, eng::HeadlessPlatform& platform, int frame)
{
    // readyFrame_ stays in the past here, so the bot tries again on the next frame.
    if (!play.getIsPlaying() || seenCat_ != kCatStateSleep || visitorInTheWay()) return;
    const eng::Size screen = ZVNUtils::getScreenSize();
    const float lowest = static_cast<float>(play.getCaptureLineY()) + kMargin;
    const float highest = screen.height * 0.5f - 80.f;  // the game holds a dragged treat below this
    const ZVNB2Sprite* best = nullptr;
    for (const auto& item : play.getItems()) {
        const eng::Point p = item->getPosition();
        if (p.y <= lowest || p.y > highest || p.x < kMargin || p.x > screen.width - kMargin) continue;
        if (!best || p.y < best->getPositionY()) best = item.get();
    }
    if (!best) {
        readyFrame_ = frame + framesFor(0.1);  // look again shortly (the tail brings more)
        return;
    }
    finger_ =
        best->getPosition() + eng::Point(static_cast<float>(hand_.aimError()), static_cast<float>(hand_.aimError()));
    platform.touchDown(finger_);
    if (onTouch) {
        char line[64];
        std::snprintf(line, sizeof line, "bot: down %.1f %.1f", finger_.x, finger_.y);
        onTouch(line);
    }
    if (!play.getHoldItem()) {
        platform.touchUp(finger_);  // missed: nothing was claimed
        if (onTouch) onTouch("bot: missed");
        pauseBeforeAiming(frame);
        return;
    }
    phase_ = Phase::Dragging;
    downFrame_ = frame;
    // Taken from the game, not from seenCaptures_, so a capture the bot has yet to notice does not
    // end this stroke: with 5 captured and 4 seen, the lift waits until it sees 6.
    capturesAtGrab_ = play.getCapturedCount();
}

void Bot::drag(ZVNGameMainLayer& play, eng::HeadlessPlatform& platform, int frame)
{
    if (seenCat_ == kCatStateAwake || visitorInTheWay()) {
        lift(platform);
        phase_ = Phase::Waiting;
        return;
    }
    if (seenCaptures_ > capturesAtGrab_) {
        lift(platform);
        pauseBeforeAiming(frame);
        return;
    }
    // No touch event is sent, so the finger stays down where it is.
    if (strategy_.holdsStillWhileStirring && seenCat_ == kCatStatePreAwake) return;

    // The thresholds the bot goes by are those of the level it has seen.
    const ZVNLevelParams level = rules::levelTableRow(rules::levelForCaptures(seenCaptures_));
    const double speed = strategy_.speed.pixelsPerSecond(level) * hand_.speedFactor();
    const float target = static_cast<float>(play.getCaptureLineY()) - kOvershoot;
    // At 300 pixels a second and 60 frames a second a step is 5 pixels; max() cuts the last one
    // short at the target.
    const float y = std::max(target, finger_.y - static_cast<float>(speed * dt_));
    if (y == finger_.y) return;  // at the end of its stroke: the finger rests
    finger_ = eng::Point(finger_.x + static_cast<float>(hand_.wobble()), y);
    platform.touchMove(finger_);
    ++moves_;
}

void Bot::lift(eng::HeadlessPlatform& platform)
{
    platform.touchUp(finger_);
    if (onTouch) {
        char line[64];
        std::snprintf(line, sizeof line, "bot: up %.1f %.1f", finger_.x, finger_.y);
        onTouch(line);
    }
}

void Bot::letGo(eng::HeadlessPlatform& platform)
{
    // Only a drag leaves the finger down between calls, since aim() lifts a miss at once; without
    // this check a second touchUp would be sent.
    if (phase_ != Phase::Dragging) return;
    lift(platform);
    phase_ = Phase::Waiting;
}
