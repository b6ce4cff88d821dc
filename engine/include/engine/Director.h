// The scene director.
//
// The director runs one scene at a time and steps the frame:
//   mainLoop(dt): nothing while the drawing loop is stopped; otherwise
//     1. the scheduler's per-frame updates and timers (Scheduler::tick),
//     2. the actions of every ticking node (ActionManager::tick),
//     3. a pending scene change takes effect,
//     4. the auto-release pool is drained,
//     5. the running scene is visited into the frame's DrawList and handed to
//        the renderer, if one is installed.
// Input is dispatched by the platform between frames.
#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/View.h"

#include <cstdint>

namespace eng {

class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeypadDispatcher;

class Director {
public:
    static Director& instance();

    // Not owned; null falls back to View::shared().
    void setOpenGLView(View* view) { view_ = view; }
    View* getOpenGLView() const { return view_; }

    // The first scene; with one already running it replaces it (and logs so).
    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame (or at once between frames).
    // The director holds the scene; a null scene is logged and ignored.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }

    // Design resolution size (the frame size until a design resolution is set).
    Size getWinSize() const;
    // getWinSize() times the content scale factor.
    Size getWinSizeInPixels() const;
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    // Seconds per frame the platform's loop aims for; mainLoop steps by the dt it is given.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Kept for the game's set-up; no statistics are drawn.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // While stopped, mainLoop does nothing at all: no updates, timers, actions or drawing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame (see the top of this file).
    void mainLoop(float dt);
    // Frames run by mainLoop since the start or the last reset (a stopped loop counts none).
    std::uint64_t frameCount() const { return frames_; }

    // The director's own services, alive as long as the process; reset with the director.
    Scheduler& getScheduler();
    ActionManager& getActionManager();
    TouchDispatcher& getTouchDispatcher();
    KeypadDispatcher& getKeypadDispatcher();

    // Not owned; null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // The last frame's draw list (also filled without a renderer when
    // setAlwaysBuildDrawList(true), for tests and benchmarks).
    const DrawList& lastDrawList() const { return drawList_; }
    void setAlwaysBuildDrawList(bool on) { alwaysBuildDrawList_ = on; }
    // Visits the running scene into lastDrawList() now.
    void buildDrawList();

    // Drops the scenes and resets timers, actions, input and the view.
    void reset();

private:
    Director();
    void setNextScene();
    View* view_ = nullptr;
    RefPtr<Scene> running_, next_;
    float contentScale_ = 1.f;
    double interval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    bool inFrame_ = false;
    bool alwaysBuildDrawList_ = false;
    std::uint64_t frames_ = 0;
    Renderer* renderer_ = nullptr;
    DrawList drawList_;
};

}  // namespace eng
