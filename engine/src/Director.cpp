// The scene director: the running scene, scene changes and the frame loop.
#include "engine/Director.h"
#include "engine/TransitionCrossFade.h"
#include "engine/View.h"

#include "engine/ActionManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace eng {
namespace {

// The director's services. Never destroyed, like the director itself, so that
// nodes released late (at exit) still find them.
Scheduler& scheduler()
{
    static auto* instance = new Scheduler;
    return *instance;
}

ActionManager& actionManager()
{
    static auto* instance = new ActionManager;
    return *instance;
}

TouchDispatcher& touchDispatcher()
{
    static auto* instance = new TouchDispatcher;
    return *instance;
}

KeypadDispatcher& keypadDispatcher()
{
    static auto* instance = new KeypadDispatcher;
    return *instance;
}

// Takes a scene off the stage: exit handlers, then timers and actions stopped.
void takeOffStage(Scene* scene)
{
    if (!scene) return;
    RefPtr<Scene> keep(scene);
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

}  // namespace

Director& Director::instance()
{
    static auto* director = new Director;
    return *director;
}

Director::Director() : view_(&View::shared()) {}

Scheduler& Director::getScheduler() { return scheduler(); }
ActionManager& Director::getActionManager() { return actionManager(); }
TouchDispatcher& Director::getTouchDispatcher() { return touchDispatcher(); }
KeypadDispatcher& Director::getKeypadDispatcher() { return keypadDispatcher(); }

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        logLine("Director::runWithScene(): scene is null");
        return;
    }
    if (running_) logLine("Director::runWithScene(): a scene is already running; replacing it");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        logLine("Director::replaceScene(): scene is null");
        return;
    }
    next_ = scene;
    if (!inFrame_) setNextScene();
}

void Director::setNextScene()
{
    RefPtr<Scene> next = std::move(next_);
    if (!next) return;
    // Requests made by enter and exit handlers wait for the end of the next frame.
    const bool wasInFrame = inFrame_;
    inFrame_ = true;

    // A running cross-fade ends first: its outgoing scene leaves, and the
    // incoming one becomes the running scene.
    if (auto* fading = dynamic_cast<TransitionCrossFade*>(running_.get())) {
        RefPtr<Scene> arrived = fading->in_;
        RefPtr<Scene> fade = running_;
        fading->finished_ = true;
        takeOffStage(fade.get());
        running_ = arrived;
        if (next == arrived) {
            arrived->onEnterTransitionDidFinish();
            inFrame_ = wasInFrame;
            return;
        }
    }

    if (auto* fade = dynamic_cast<TransitionCrossFade*>(next.get())) {
        // The outgoing scene stays on stage until the fade ends.
        fade->out_ = running_;
        running_ = next;
        fade->onEnter();
    } else {
        RefPtr<Scene> old = std::move(running_);
        running_ = next;
        takeOffStage(old.get());
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    inFrame_ = wasInFrame;
}

Size Director::getWinSize() const
{
    const View& view = view_ ? *view_ : View::shared();
    const Size design = view.getDesignResolutionSize();
    if (design.width > 0 && design.height > 0) return design;
    return view.getFrameSize();
}

Size Director::getWinSizeInPixels() const
{
    const Size size = getWinSize();
    return {size.width * contentScale_, size.height * contentScale_};
}

void Director::mainLoop(float dt)
{
    if (!animating_) return;
    inFrame_ = true;
    actionManager().beginFrame();
    scheduler().tick(dt);
    actionManager().tick(dt);
    inFrame_ = false;
    setNextScene();
    AutoreleasePool::current().drain();
    if (renderer_ || alwaysBuildDrawList_) {
        buildDrawList();
        if (renderer_) renderer_->render(drawList_);
    }
    ++frames_;
}

void Director::buildDrawList()
{
    drawList_.clear();
    if (running_) running_->visit(drawList_, AffineTransform::identity(), 1.f);
}

void Director::reset()
{
    next_.reset();
    if (running_) {
        RefPtr<Scene> old = std::move(running_);
        if (auto* fading = dynamic_cast<TransitionCrossFade*>(old.get())) takeOffStage(fading->in_.get());
        takeOffStage(old.get());
    }
    scheduler().reset();
    actionManager().reset();
    touchDispatcher().reset();
    keypadDispatcher().reset();
    View::shared().reset();
    view_ = &View::shared();
    contentScale_ = 1.f;
    interval_ = 1.0 / 60;
    displayStats_ = false;
    animating_ = true;
    inFrame_ = false;
    alwaysBuildDrawList_ = false;
    frames_ = 0;
    drawList_.clear();
}

}  // namespace eng
