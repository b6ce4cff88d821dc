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
    static TransitionCrossFade* create(float duration, Scene* in);
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    float getProgress() const;  // 0..1
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& world, float alpha) const override;
    void visitScenes(DrawList& list, float alpha) const;

private:
    friend class Director;
    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace eng
