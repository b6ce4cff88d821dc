// The HUD over the play: score, mode badge, the short mode's time gauge, the
// centre labels (ready, start, game over, warnings), the pause button and the
// back key during a game.
//
// Polls the play layer every 0.03 s for score and play time. Tells the game
// scene when the ready label has run (onStart) and when the game-over label
// has run (onGameoverEnded).
#pragma once

#include "Scenes/ZVNBaseLayer.h"

#include "engine/Actions.h"
#include "engine/Containers.h"
#include "engine/Geometry.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

class ZVNTimeSprite;

class ZVNGameInfoLayer : public ZVNBaseLayer {
public:
    // Child tags.
    enum {
        kTagScoreLabel = 1,
        kTagTimeGauge = 6,
        kTagLabelSprite = 7,
        kTagPauseMenu = 8,
        kTagPauseButton = 9,
    };

    static ZVNGameInfoLayer* create();
    ~ZVNGameInfoLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Ready or playing: pauses the game; paused or over: the base layer's handling.
    void keyBackClicked() override;

    void showLabelReady();
    void showLabelStart();
    void showLabelGameover();
    void showLabelFinish();
    void showLabelTimeisup();
    // Scale 1.5, opacity 0, stops the sprite's actions, runs the actions as one sequence.
    void setLabelSpr(eng::Sprite* sprite, const std::vector<eng::Action*>& actions);
    void onShowLabelStartEnded();
    void onShowLabelFinishEnded();

    // Pauses / resumes the layer's timers and actions, then those of each direct child.
    void pauseGame();
    void resumeGame();

    void onBackClicked(eng::MenuItem* sender);
    void onUpdate(float dt);
    void updateScore(double score);
    void updateActBtn(bool enabled);

    virtual double getScore() const { return score_; }
    virtual void setScore(double s) { score_ = s; }
    virtual double getDisplayScore() const { return displayScore_; }
    virtual void setDisplayScore(double s) { displayScore_ = s; }
    virtual bool getIsShown30sec() const { return isShown30sec_; }
    virtual void setIsShown30sec(bool v) { isShown30sec_ = v; }
    virtual bool getIsShown10sec() const { return isShown10sec_; }
    virtual void setIsShown10sec(bool v) { isShown10sec_ = v; }

    const eng::RefVector<eng::Action>& getLabelActions() const { return labelActions_; }
    eng::Sprite* getLabelSprite() const { return labelSprite_.get(); }
    ZVNTimeSprite* getTimeSprite() const { return timeSprite_.get(); }

private:
    // Sets the label frame and runs: lead-in wait (if any), appear, hold, vanish, callback (if any).
    void showLabel(const char* frameName, float leadIn, void (ZVNGameInfoLayer::*onEnded)());
    void showWarning(const char* frameName);

    double score_ = 0;
    double displayScore_ = 0;
    eng::RefVector<eng::Action> labelActions_;
    bool isShown30sec_ = false;
    bool isShown10sec_ = false;
    double shownScore_ = 0;       // value the score label shows
    bool hasShownScore_ = false;  // the label has been given a text
    eng::RefPtr<eng::LabelBMFont> scoreLabel_;
    eng::RefPtr<eng::Sprite> labelSprite_;
    eng::RefPtr<ZVNTimeSprite> timeSprite_;
};
