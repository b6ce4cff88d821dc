// The game scene: owns the background, play, HUD, pause and result layers and
// moves the game through ready, playing, paused and over.
#pragma once

#include "engine/Scene.h"

class ZVNGameBgLayer;
class ZVNGameMainLayer;
class ZVNGameInfoLayer;
class ZVNGamePauseLayer;
class ZVNGameResultLayer;
class b2World;

enum GameState : int {
    kGameStateReady = 0,
    kGameStatePlaying = 1,
    kGameStatePaused = 2,
    kGameStateOver = 3,
};

class ZVNGameScene : public eng::Scene {
public:
    // Child tags of the five layers; each layer's z-order equals its tag.
    enum {
        kTagBgLayer = 0,
        kTagMainLayer = 1,
        kTagInfoLayer = 2,
        kTagPauseLayer = 4,
        kTagResultLayer = 5,
    };

    static ZVNGameScene* create();
    // The current game scene (null before the first game).
    static ZVNGameScene* sharedInstance();
    // Builds a fresh game scene and makes it the shared one.
    static ZVNGameScene* createSharedInstance();
    static void clearSharedInstance();

    bool init() override;
    void onEnter() override;
    // The fade in is over: the front-end sheet is no longer drawn.
    void onEnterTransitionDidFinish() override;

    virtual GameState getState() const;
    virtual void setState(GameState state);
    virtual bool getIsLeaving() const;
    virtual void setIsLeaving(bool leaving);
    // The play layer's game was started and the game music is on.
    virtual bool getIsGameStarted() const;
    virtual void setIsGameStarted(bool started);

    ZVNGameBgLayer* getBgLayer() const;
    ZVNGameMainLayer* getMainLayer() const;
    ZVNGameInfoLayer* getInfoLayer() const;
    ZVNGamePauseLayer* getPauseLayer() const;
    ZVNGameResultLayer* getResultLayer() const;

    // Shows the layers that belong to a state and hides the others.
    void updateLayer(GameState state);

    void onLoad();
    void onReady(float dt);
    void onStart();
    void onPause();
    void onResume();
    void onGameover();
    void onGameoverEnded();
    void onRestart();
    void onGotoTop();
    void endGame();
    void saveData();

private:
    GameState state_ = kGameStateReady;
    bool isGameStarted_ = false;
    bool isGameOver_ = false;  // this scene's game has ended (onGameover ran)
    bool isLeaving_ = false;
};

// The physics world of the current game scene's play layer; null before the first game.
b2World* currentPlayWorld();
