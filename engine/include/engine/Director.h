// The scene director, the view and scene transitions.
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
//
// The view maps the window (frame size, pixels) onto the design resolution:
// exact fit stretches the design area over the whole frame; show all scales it
// uniformly to fit and letter-boxes the rest.
#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace eng {

class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeypadDispatcher;

enum class ResolutionPolicy { ExactFit, ShowAll };

class View {
public:
    static View& shared();
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Window pixels per design pixel, on x and y.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lies in the frame, window pixels (origin bottom left).
    Rect getViewportRect() const;
    // Window pixel (origin top left, as windowing systems report) to design pixels.
    Point convertToDesign(Point windowPixel) const;
    void reset();

private:
    void updateScale();
    Size frame_, design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1, scaleY_ = 1;
};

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

class Director {
public:
    static Director& instance();

    void setOpenGLView(View* view) { view_ = view; }
    View* getOpenGLView() const { return view_; }

    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame (or at once between frames).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }

    // Design resolution size.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame (see the top of this file).
    void mainLoop(float dt);
    std::uint64_t frameCount() const { return frames_; }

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
