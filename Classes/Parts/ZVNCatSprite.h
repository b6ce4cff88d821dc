// The cat: a composite of seven part sprites with a sleep / pre-awake / awake
// state machine and a one-shot return to sleep.
#pragma once

#include "Rules/CatState.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

class ZVNCatSprite : public eng::Sprite {
public:
    // Part tags (each part's z-order equals its tag).
    enum {
        kTagBody = 0,
        kTagFace = 1,
        kTagMouth = 2,
        kTagForeleg = 3,
        kTagHindleg = 4,
        kTagEar = 5,
        kTagAwakeEffect = 6,
    };

    static ZVNCatSprite* create();
    bool init() override;
    ~ZVNCatSprite() override;

    virtual CatState getState();
    virtual void setState(CatState state);
    virtual float getLastPreAwakeTime();
    virtual void setLastPreAwakeTime(float t);
    virtual float getLastAwakeTime();
    virtual void setLastAwakeTime(float t);
    // Resume / pause the cat's own timers and actions, then each direct child's.
    virtual void resume();
    virtual void pause();

    // The state entries; `playTime` (the play layer's time) is kept as the
    // state's timestamp. Entering the current state again does nothing.
    void sleep();
    void preAwake(float playTime);
    void awake(float playTime);
    // Enter the state, then arm the return to sleep (a pending one is kept as it is).
    void preawakeAndSleep(float seconds, float playTime);
    void awakeAndSleep(float seconds, float playTime);
    void onSleep(float elapsed);

    // Builds the six part animations and the awakening's shake, starts the four loops.
    void initAction();

    eng::Action* getPreAwakeAction() const { return preAwakeAction_.get(); }
    eng::Action* getEarAction() const { return earAction_.get(); }

private:
    CatState state_ = kCatStateNone;
    float lastPreAwakeTime_ = 0.f;
    float lastAwakeTime_ = 0.f;
    eng::RefPtr<eng::Action> preAwakeAction_;
    eng::RefPtr<eng::Action> earAction_;
    // The awakening's shake of the effect, re-run at every awakening.
    eng::RefPtr<eng::Action> awakeShakeAction_;
};
