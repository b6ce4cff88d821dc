// Scene transitions.
#pragma once

#include "engine/DrawList.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace eng {

// A scene that cross-fades from the running scene into `in` over `duration`.
// The incoming scene enters the stage when the transition starts; the outgoing
// one leaves it when the transition ends. Both keep running meanwhile.
class TransitionCrossFade : public Scene {
public:
    // Null (logged) for a null scene; a negative duration counts as 0.
    static TransitionCrossFade* create(float duration, Scene* in);
    Scene* getInScene() const { return in_.get(); }
    // The scene that ran when the director took the transition; null before that.
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    float getProgress() const;  // 0..1
    // Starts the fade from 0 and puts the incoming scene on stage.
    void onEnter() override;
    // Takes the outgoing scene off stage (and stops its timers and actions).
    void onExit() override;
    // Counts the fade; once it has lasted its duration, hands the director the incoming scene.
    void update(float dt) override;
    // Draws both scenes (visitScenes) instead of children of its own.
    void draw(DrawList& list, const AffineTransform& world, float alpha) const override;
    // The outgoing scene fading out, then the incoming one fading in, at this node's place.
    void visitScenes(DrawList& list, float alpha) const;

private:
    friend class Director;
    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace eng
