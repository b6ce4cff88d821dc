#include "GamePlayer.h"

#include "Parts/ZVNCatSprite.h"
#include "Scenes/ZVNGameMainLayer.h"

#include <algorithm>

namespace bench {
namespace {

constexpr int kPauseFrames = 12;
constexpr int kFlickFrames = 8;  // shorter than any level's delay before the cat wakes
constexpr int kFlickEvery = 4;   // grabs
constexpr float kTopReach = 150.f;

}  // namespace

void GamePlayer::beforeFrame(ZVNGameMainLayer& layer)
{
    moved_ = false;
    ZVNCatSprite* cat = layer.getCat();
    const bool awake = cat && cat->getState() == kCatStateAwake;
    if (holding_) {
        // Captured (the layer let go of the treat), woken, or the flick is over.
        if (!layer.getHoldItem() || awake || (flicking_ && frames_ >= kFlickFrames)) {
            letGo();
            return;
        }
        finger_.y += speed_ * platform_.dt();
        platform_.touchMove(finger_);
        moved_ = true;
        ++frames_;
        return;
    }
    if (pause_ > 0) {
        --pause_;
        return;
    }
    if (cat && cat->getState() == kCatStateSleep) grab(layer);
}

void GamePlayer::grab(ZVNGameMainLayer& layer)
{
    // The lowest treat above the capture line, within reach.
    const float line = static_cast<float>(layer.getCaptureLineY());
    const ZVNB2Sprite* best = nullptr;
    for (const auto& item : layer.getItems()) {
        const float y = item->getPositionY();
        if (!item->getBody() || y < line + 12.f || y > kTopReach) continue;
        if (!best || y < best->getPositionY()) best = item.get();
    }
    pause_ = kPauseFrames;
    if (!best) return;
    finger_ = best->getPosition();
    platform_.touchDown(finger_);
    if (!layer.getHoldItem()) return;
    holding_ = true;
    frames_ = 0;
    ++grabs_;
    const ZVNLevelParams level = layer.getLevelParams();
    flicking_ = flicks_ && grabs_ % kFlickEvery == 0;
    if (flicking_)  // fast enough to make the cat stir, far below the limit that ends the game
        speed_ = static_cast<float>(std::min(level.preAwakeSpeed * 1.5, level.speedLimit * 0.6));
    else  // down, well below the speed that wakes the cat
        speed_ = -static_cast<float>(std::min(0.6 * level.awakeSpeed, 120.0));
}

void GamePlayer::letGo()
{
    platform_.touchUp(finger_);
    holding_ = false;
    flicking_ = false;
    pause_ = kPauseFrames;
}

}  // namespace bench
