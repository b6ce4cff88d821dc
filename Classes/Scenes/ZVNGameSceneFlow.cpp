// The game scene's state machine: lead-in, start, pause, resume, game over,
// and leaving for a new game or the title.
#include "Scenes/ZVNGameScene.h"

#include "App/GameHooks.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Managers/ZVNSoundManager.h"
#include "Platform/OsUtils.h"
#include "Scenes/ZVNGameInfoLayer.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameResultLayer.h"
#include "Scenes/ZVNScreenTextures.h"
#include "Scenes/ZVNTopScene.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace {
const float kReadyDelay = 0.2f;
// A null scene leaves the current one running; without a transition the switch happens at once.
void replaceWithFade(eng::Scene* next)
{
    if (!next) return;
    eng::Scene* fade = ZVNMainManager::getGameManager()->getTransition(next);
    eng::Director::instance().replaceScene(fade ? fade : next);
}
}  // namespace

void ZVNGameScene::onLoad() { scheduleOnce(&ZVNGameScene::onReady, kReadyDelay); }

void ZVNGameScene::onEnterTransitionDidFinish()
{
    eng::Scene::onEnterTransitionDidFinish();
    ZVNScreenTextures::gameShown();
}

void ZVNGameScene::onReady(float /*dt*/)
{
    if (auto* hud = getInfoLayer()) hud->showLabelReady();
}

// isGameStarted_ guards the music, so a second start does not play the tune from the beginning. It
// also tells onResume() that the play layer may be started again.
void ZVNGameScene::onStart()
{
    if (auto* hud = getInfoLayer()) hud->showLabelStart();
    if (auto* play = getMainLayer()) play->startGame();
    if (!isGameStarted_) {
        ZVNSoundManager* sound = ZVNMainManager::getSoundManager();
        sound->stopBgm();
        sound->playBgm(kSoundBgmGame);
    }
    isGameStarted_ = true;
    state_ = kGameStatePlaying;
}

void ZVNGameScene::onPause()
{
    ZVNMainManager::getSoundManager()->pauseBgm();
    // Holds back this scene's own timers, such as a pending onReady(); the play layer and the HUD
    // are paused by separate calls.
    pauseSchedulerAndActions();
    if (auto* play = getMainLayer()) play->pauseGame();
    if (auto* hud = getInfoLayer()) hud->pauseGame();
    updateLayer(kGameStatePaused);
    state_ = kGameStatePaused;
    ZVNScreenTextures::leavingGameAhead();
}

void ZVNGameScene::onResume()
{
    ZVNMainManager::getSoundManager()->resumeBgm();
    resumeSchedulerAndActions();
    // A pause taken before the start, or after onGameover() has cleared the flag, must not set the
    // play layer going.
    if (isGameStarted_) {
        if (auto* play = getMainLayer()) play->startGame();
    }
    if (auto* hud = getInfoLayer()) hud->resumeGame();
    updateLayer(kGameStatePlaying);
    // A pause taken while the game-over label runs must not bring the ended
    // game back to life: the label goes on and hands over to the result.
    state_ = isGameOver_ ? kGameStateOver : kGameStatePlaying;
}

// Stops play first, then reports and books the score, so both use the same final value. The
// game-over label runs next, and the result screen waits for onGameoverEnded().
void ZVNGameScene::onGameover()
{
    ZVNGameMainLayer* play = getMainLayer();
    if (play) play->stopGame();
    GameHooks::gameEnded(ZVNMainManager::getGameManager()->getMode(), play ? play->getScore() : 0);
    saveData();
    if (auto* hud = getInfoLayer()) hud->showLabelGameover();
    endGame();
    isGameStarted_ = false;
    isGameOver_ = true;
    state_ = kGameStateOver;
}

void ZVNGameScene::onGameoverEnded()
{
    // The result is filled while its layer is still hidden, and only then shown. It relies on the
    // score that onGameover() has already booked.
    if (auto* result = getResultLayer()) result->showResult();
    updateLayer(kGameStateOver);
    ZVNScreenTextures::leavingGameAhead();
    if (OsUtils* host = OsUtils::sharedUtils()) host->showIcon();
}

void ZVNGameScene::saveData()
{
    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    ZVNScoreInfoEntity* record = manager->getActiveScoreEt();
    ZVNGameMainLayer* play = getMainLayer();
    if (record && play) {
        record->updateScore(play->getScore());
    } else {
        eng::log("ZVNGameScene::saveData()：no score record or play layer; the score is not booked");
    }
    // Runs even when no score was booked, so the manager's other data is still saved and
    // submitted.
    manager->saveData();
    manager->submitRankData();
}

void ZVNGameScene::endGame() { ZVNMainManager::getSoundManager()->stopBgm(); }

void ZVNGameScene::onRestart()
{
    // Ignores further taps during the fade, which would otherwise build and switch to another
    // scene.
    if (isLeaving_) return;
    if (OsUtils* host = OsUtils::sharedUtils()) host->hideIcon();
    endGame();
    // This replaces the shared reference to the very scene whose method is running, so the write
    // to isLeaving_ below relies on another holder keeping this scene alive. From here on
    // sharedInstance() is the new game.
    replaceWithFade(createSharedInstance());
    isLeaving_ = true;
}

// Leaves the shared reference in place, so sharedInstance() still gives this scene after the title
// appears, until the next game replaces it or it is cleared.
void ZVNGameScene::onGotoTop()
{
    if (isLeaving_) return;
    if (OsUtils* host = OsUtils::sharedUtils()) host->hideIcon();
    endGame();
    replaceWithFade(ZVNTopScene::create());
    isLeaving_ = true;
}
