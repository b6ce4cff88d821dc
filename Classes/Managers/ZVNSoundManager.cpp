#include "Managers/ZVNSoundManager.h"

#include "engine/Audio.h"

#include <memory>

namespace {
const char kBgmExtension[] = ".mp3";
// Effects ship as .mp3 beside the music; an iOS build would use ".caf".
const char kEffectExtension[] = ".mp3";
const float kEffectsVolume = 0.8f;
}  // namespace

namespace {
// Made on first use; never destroyed at exit, so scenes torn down late still find it.
std::unique_ptr<ZVNSoundManager>& sharedSlot()
{
    static auto* slot = new std::unique_ptr<ZVNSoundManager>;
    return *slot;
}
}  // namespace

ZVNSoundManager* ZVNSoundManager::sharedInstance()
{
    std::unique_ptr<ZVNSoundManager>& slot = sharedSlot();
    if (!slot) slot = std::make_unique<ZVNSoundManager>();
    return slot.get();
}

void ZVNSoundManager::resetSharedInstance() { sharedSlot().reset(); }

ZVNSoundManager::ZVNSoundManager()
{
    eng::Audio::instance().setEffectsVolume(kEffectsVolume);

    const std::string bgm = kBgmExtension;
    addBgm(kSoundBgmGame, "game_bgm" + bgm);

    const std::string eff = kEffectExtension;
    addEffect(kSoundEffClick, "cmm_click" + eff);
    addEffect(kSoundEffGameStart, "game_start" + eff);
    addEffect(kSoundEffGameStop, "game_stop" + eff);
    // Matched by identifier, so 4 may stand before 3.
    addEffect(kSoundEffResultScore, "game_result_score" + eff);
    addEffect(kSoundEffHandclap, "game_handclap" + eff);
    addEffect(kSoundEffGet, "game_get" + eff);
    addEffect(kSoundEffCat, "game_cat" + eff);
    addEffect(kSoundEffCrow, "game_crow" + eff);
    addEffect(kSoundEffChicken, "game_chicken" + eff);
    addEffect(kSoundEffFly, "game_fly" + eff);
    addEffect(kSoundEffTail, "game_tail" + eff);
    addEffect(kSoundEffPunch, "game_punch" + eff);
}
