// The game manager's outward operations: share text, leaderboards, host views,
// scene transitions, label scale and the drawing loop.
#include "Managers/ZVNGameManager.h"

#include "Config/GameConfig.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "Platform/OsUtils.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TransitionCrossFade.h"

namespace {
const float kTransitionSeconds = 0.2f;
}  // namespace

// Builds the text from left to right: title, score, store links, hashtag. In endless mode with a
// last score of 12 and a best of 30, the score part is the mode label, the formatted 12, the
// formatted 30 in brackets and the closing phrase. With all flags false only the title and the
// final space remain.
std::string ZVNGameManager::getScoreComment(bool withScore, bool withIos, bool withAndroid, bool withHashtag)
{
    std::string text = "【トブリクス】";
    if (withScore) {
        ZVNScoreInfoEntity* record = getActiveScoreEt();
        if (!record) {
            // Only modes 1 and 2 have a record; leave the score out rather than read none.
            eng::log("ZVNGameManager::getScoreComment()：no score record for mode %d", static_cast<int>(mode_));
        } else {
            const bool knownMode = mode_ == kGameModeEndless || mode_ == kGameModeShort;
            if (mode_ == kGameModeEndless) text += "エンドレス：";
            if (mode_ == kGameModeShort) text += "ショート：";
            const double last = record->getLastScore();
            const double best = record->getHighScore();
            // A last score of zero or less has no number to show, so the record's default text
            // stands in for it.
            text += last > 0 ? record->getFormattedScore(last, true) : record->getFormattedScoreDef(true);
            // The best score is added only when it differs from the last one; a play that equals
            // the record would otherwise print the same number twice.
            if (last != best) {
                text += " (ベスト：";
                text += record->getFormattedScore(best, true);
                text += ")";
            }
            if (knownMode) text += "獲得しました！";
        }
    }
    if (withIos) {
        text += " [iOS]";
        text += GameConfig::kStoreUrlIos;
    }
    if (withAndroid) {
        text += " [Android]";
        text += GameConfig::kStoreUrlAndroid;
    }
    if (withHashtag) text += " #Tobrix";
    text += " ";
    return text;
}

void ZVNGameManager::submitRankData()
{
    OsUtils* host = OsUtils::sharedUtils();
    if (!host) return;
    // Only the current mode's high score is sent, and only when above zero, so an unplayed mode
    // posts nothing. The other mode's board waits until that mode is current.
    if (mode_ == kGameModeEndless && endlessScoreEt_->getHighScore() > 0) {
        host->submitRankData(GameConfig::kLeaderboardScore,
                             endlessScoreEt_->getFormattedScore(endlessScoreEt_->getHighScore(), false));
    } else if (mode_ == kGameModeShort && shortScoreEt_->getHighScore() > 0) {
        host->submitRankData(GameConfig::kLeaderboardScore1min,
                             shortScoreEt_->getFormattedScore(shortScoreEt_->getHighScore(), false));
    }
    // The total covers both modes and is sent whichever mode is current, even if that mode itself
    // has no score yet.
    const double total = getTotalScore();
    if (total > 0) {
        host->submitRankData(GameConfig::kLeaderboardTotalScore, endlessScoreEt_->getFormattedScore(total, false));
    }
}

void ZVNGameManager::showRankView()
{
    if (OsUtils* host = OsUtils::sharedUtils()) host->showRankView();
}

void ZVNGameManager::showReviewView()
{
    if (OsUtils* host = OsUtils::sharedUtils()) host->showReviewView();
}

eng::Scene* ZVNGameManager::getTransition(eng::Scene* scene)
{
    return eng::TransitionCrossFade::create(kTransitionSeconds, scene);
}

// A content scale factor of 4 gives 2, and a factor of 2 gives 1, which leaves the labels at their
// own size.
float ZVNGameManager::getScale() const { return eng::Director::instance().getContentScaleFactor() / 2; }

void ZVNGameManager::stopAnimation(kControlType control)
{
    // The first stop wins: while the loop is stopped, a second caller cannot replace the recorded
    // owner, so only the first one's type can start it again.
    if (!isAnimating_) return;
    eng::log("stopAnimation(%d)", static_cast<int>(control));
    eng::Director::instance().stopAnimation();
    stoppedControl_ = control;
    isAnimating_ = false;
}

void ZVNGameManager::startAnimation(kControlType control)
{
    // The type must match the one that stopped the loop. After stopAnimation(kControlTypeHome), a
    // start with kControlTypeNone is ignored and one with kControlTypeHome restarts drawing. While
    // the loop runs the recorded type is kControlTypeNone, so a stray home start does nothing.
    if (control != stoppedControl_) return;
    eng::log("startAnimation(%d)", static_cast<int>(control));
    eng::Director::instance().startAnimation();
    stoppedControl_ = kControlTypeNone;
    isAnimating_ = true;
}
