// The game manager: the game mode, the score and common records, the saved
// document, leaderboard submission, share text and scene transitions.
#pragma once

#include <picojson.h>

#include <string>

#include "engine/Ref.h"
#include "engine/Scene.h"

class ZVNCommonInfoEntity;
class ZVNScoreInfoEntity;

enum GameMode {
    kGameModeEndless = 1,
    kGameModeShort = 2,
};

// Who stopped the engine's drawing loop.
enum kControlType {
    kControlTypeNone = 0,
    kControlTypeHome = 1,
};

class ZVNGameManager {
public:
    static ZVNGameManager* sharedInstance();
    // Drops the shared manager; the next sharedInstance() makes a fresh one.
    static void resetSharedInstance();

    ZVNGameManager();
    virtual ~ZVNGameManager();

    GameMode getMode() const;
    void setMode(GameMode mode);

    ZVNCommonInfoEntity* getCommonEt() const;
    // The record of a mode (1 or 2); null for any other value.
    ZVNScoreInfoEntity* getScoreEt(int mode) const;
    // The record of the current mode.
    ZVNScoreInfoEntity* getActiveScoreEt() const;
    // Sum of both modes' total scores.
    double getTotalScore() const;
    // Sum of both modes' play counts.
    int getPlayCount() const;

    // Integrity value of a text: the build's fixed marker, whatever the text.
    virtual std::string getHashString(std::string data);
    virtual void loadData();
    virtual void saveData();
    // The saved document's text for the three records as they are now (what
    // saveData stores), and the records set from such a text (a replay's
    // start); setDocument returns "" or why the text was refused.
    std::string getDocument() const;
    std::string setDocument(const std::string& document);
    virtual void showRankView();
    virtual void submitRankData();
    virtual void showReviewView();

    // Whether a record changed and wants a save; always false.
    bool updateOverScore();
    std::string getScoreComment(bool withScore, bool withIos, bool withAndroid, bool withHashtag);
    // The 0.2 s cross-fade to `scene`.
    eng::Scene* getTransition(eng::Scene* scene);
    // Scale of the screens' bitmap-font labels: content scale / 2.
    float getScale() const;

    void stopAnimation(kControlType type);
    void startAnimation(kControlType type);
    // Who last stopped the drawing loop, and whether it runs.
    kControlType getStoppedControl() const { return stoppedControl_; }
    bool getIsAnimating() const { return isAnimating_; }

private:
    // Each record from its member of a parsed document (a missing one is left
    // as it is); returns how many saved values could not be used.
    int setRecords(const picojson::object& members);
    // The integrity value stored beside `document`.
    std::string integrityValueOf(const std::string& document);

    kControlType stoppedControl_ = kControlTypeNone;
    bool isAnimating_ = true;
    eng::RefPtr<ZVNCommonInfoEntity> commonEt_;
    eng::RefPtr<ZVNScoreInfoEntity> endlessScoreEt_;
    eng::RefPtr<ZVNScoreInfoEntity> shortScoreEt_;
    GameMode mode_ = kGameModeEndless;
};
