/*
 * Keeps one pending seed and two listeners in a single shared record, and starts games for
 * replays. A host fills the record beforehand; when a game scene is made, the seed is used up and
 * the listener hears the mode, random position and records, and at game over the other hears the
 * score. A replay seeds the random source itself, so it discards a pending seed first.
 */
#include "App/GameHooks.h"

#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNScreenHelpers.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include <optional>
#include <utility>

namespace GameHooks {
namespace {

struct Hooks {
    std::optional<std::uint32_t> nextSeed;
    BeginListener began;
    EndListener ended;
};

Hooks& hooks()
{
    static Hooks instance;
    return instance;
}

}  // namespace

void setNextGameSeed(std::uint32_t seed) { hooks().nextSeed = seed; }

void setListeners(BeginListener began, EndListener ended)
{
    hooks().began = std::move(began);
    hooks().ended = std::move(ended);
}

void gameBeginning()
{
    Hooks& h = hooks();
    if (h.nextSeed) {
        if (!eng::seedRandom(*h.nextSeed))
            eng::log("GameHooks: this platform's random source cannot be seeded; the game is not seeded with %u",
                     static_cast<unsigned>(*h.nextSeed));
        // Cleared even when seeding failed, so a seed never carries over to a later game.
        h.nextSeed.reset();
    }
    if (!h.began) return;
    Beginning beginning;
    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    beginning.mode = manager->getMode();
    eng::RandomPosition position;
    // Read after the seeding above, so the listener hears the position this game's draws start
    // from.
    beginning.seedKnown = eng::randomPosition(position);
    beginning.seed = position.seed;
    beginning.skipped = position.drawn;
    beginning.records = manager->getDocument();
    h.began(beginning);
}

void gameEnded(int mode, double score)
{
    if (hooks().ended) hooks().ended(Ending{mode, score});
}

std::string setRecords(const std::string& document) { return ZVNMainManager::getGameManager()->setDocument(document); }

std::string startGame(int mode, std::uint32_t seed, std::uint64_t skip)
{
    // Checked before anything changes: a refused mode leaves the pending seed and the random
    // source as they were.
    if (mode != kGameModeEndless && mode != kGameModeShort) return "no such mode";
    hooks().nextSeed.reset();  // the recording's seed, not one set for a live game
    // A seed left pending would make gameBeginning seed again and lose the skipped position.
    if (!eng::seedRandom(seed, skip)) return "this platform's random source cannot be seeded";
    ZVNMainManager::getGameManager()->setMode(static_cast<GameMode>(mode));
    // From an empty screen: no buttons of another screen behind the fade.
    eng::Director::instance().replaceScene(eng::create<eng::Scene>());
    if (!ZVNScreen::replaceScene(ZVNGameScene::createSharedInstance())) return "the game scene could not be made";
    return {};
}

void reset() { hooks() = Hooks{}; }

}  // namespace GameHooks
