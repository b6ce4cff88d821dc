// Cross-fade from the running scene into a new one.
//
// The incoming scene enters the stage when the fade starts and the outgoing
// one leaves when it ends; both tick meanwhile. The director swaps the fade
// for the incoming scene once the fade asks for it at its end.
#include "engine/TransitionCrossFade.h"
#include "engine/Director.h"

#include "engine/Log.h"

#include <algorithm>

namespace eng {

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* in)
{
    if (!in) {
        logLine("TransitionCrossFade::create(): incoming scene is null");
        return nullptr;
    }
    return eng::create<TransitionCrossFade>([duration, in](TransitionCrossFade* fade) {
        if (!fade->init()) return false;
        fade->duration_ = std::max(0.f, duration);
        fade->in_ = in;
        return true;
    });
}

float TransitionCrossFade::getProgress() const
{
    if (duration_ <= 0.f) return finished_ ? 1.f : 0.f;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionCrossFade::onEnter()
{
    Scene::onEnter();
    elapsed_ = 0;
    finished_ = false;
    scheduleUpdate();
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionCrossFade::onExit()
{
    Scene::onExit();
    // The outgoing scene leaves with the fade; the director decides about the incoming one.
    if (out_ && out_->isRunning()) {
        RefPtr<Scene> out = out_;
        out->onExit();
        out->cleanup();
    }
}

void TransitionCrossFade::update(float dt)
{
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ < duration_) return;
    finished_ = true;
    Director::instance().replaceScene(in_.get());  // takes effect at the end of this frame
}

void TransitionCrossFade::draw(DrawList& list, const AffineTransform& world, float alpha) const
{
    (void)world;
    visitScenes(list, alpha);
}

void TransitionCrossFade::visitScenes(DrawList& list, float alpha) const
{
    const float t = getProgress();
    const AffineTransform world = nodeToWorldTransform();
    if (out_) out_->visit(list, world, alpha * (1.f - t));
    if (in_) in_->visit(list, world, alpha * t);
}

}  // namespace eng
