// The node tree.
//
// A node has a position (design pixels, origin bottom left), an anchor point
// (fraction of its content size that sits on the position), scale, rotation in
// degrees (positive turns clockwise), visibility, opacity and colour. Children
// are kept in draw order: ascending z-order, equal z-orders in order of
// insertion (reorderChild counts as a new insertion). A higher z-order draws
// in front. A parent retains its children.
//
// A node is "on stage" between onEnter and onExit, which reach the whole
// subtree. Its timers and actions advance only while it is on stage and not
// paused; pausing a node does not pause its children.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Action;
class DrawList;

constexpr int kNoTag = -1;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    // Set-up step run by factories; subclasses call the base first.
    virtual bool init();

    // --- tree -------------------------------------------------------------
    // Retains the child and puts it on stage if this node is. A null child, or one
    // that already has a parent, is logged and ignored. Without `tag` the child
    // keeps its own; without `zOrder` it is 0.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;  // first child with the tag, or null
    // In draw order. The vector is sorted lazily; do not keep the reference across changes.
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Takes the child off stage and releases it (it may be freed at once unless
    // held elsewhere). `cleanup` also stops the actions and timers of its subtree;
    // false keeps them, to be resumed if it is added again. Not a child: nothing.
    void removeChild(Node* child, bool cleanup = true);
    // The first child with the tag; none is logged and ignored.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // Nothing without a parent.
    void removeFromParent(bool cleanup = true);
    // New z-order, drawn after the children that share it; not a child: logged, nothing.
    void reorderChild(Node* child, int zOrder);
    // Stops the node's actions and timers, and those of its subtree.
    void cleanup();

    // A number of the caller's for getChildByTag; kNoTag by default.
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Set by addChild and reorderChild; higher draws in front of its siblings.
    int getZOrder() const { return zOrder_; }

    // --- geometry ---------------------------------------------------------
    const Point& getPosition() const { return position_; }
    void setPosition(const Point& p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    const Point& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Point& a) { anchor_ = a; }
    // Scenes, layers and menus place their origin at the position, whatever the anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    float getScale() const { return scaleX_; }  // x scale; equal to y unless set apart
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    // Parent-space transform of this node's local space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    // Content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- appearance -------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // True when this node and every ancestor is visible.
    bool isVisibleInTree() const;
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }

    // --- stage ------------------------------------------------------------
    // Enter and exit reach the whole subtree; overrides call the base.
    virtual void onEnter();
    virtual void onExit();
    // Called after a cross-fade that brought this node's scene in has ended.
    virtual void onEnterTransitionDidFinish();
    bool isRunning() const { return running_; }

    // --- actions ----------------------------------------------------------
    // Runs the action on this node from its beginning; a retained action may be
    // run again once it has finished or been stopped, and one still running (here
    // or on another node) restarts here. Returns the action; null (logged) for null.
    Action* runAction(Action* action);
    // Nothing when the action is not running on this node.
    void stopAction(Action* action);
    void stopAllActions();
    // The first running action with the tag (in order of running); none: nothing / null.
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling -------------------------------------------------------
    // update(dt) every frame, lower priority first (see Scheduler).
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // Called every frame with the elapsed seconds once scheduleUpdate() ran.
    virtual void update(float dt);
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0.f)
    {
        scheduleSelector(selector(fn), interval, kRepeatForever, -1.f);
    }
    template <class T>
    void schedule(void (T::*fn)(float), float interval, unsigned repeat, float delay)
    {
        scheduleSelector(selector(fn), interval, repeat, delay);
    }
    // One call `delay` seconds from now. Kept as it is if already pending.
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay)
    {
        scheduleSelector(selector(fn), 0.f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float))
    {
        unscheduleSelector(selector(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const
    {
        return isSelectorScheduled(selector(fn));
    }
    // The untyped forms of the templates above, as Scheduler::schedule with this node as target.
    void scheduleSelector(Selector sel, float interval, unsigned repeat, float delay);
    void unscheduleSelector(Selector sel);  // not scheduled: nothing
    bool isSelectorScheduled(Selector sel) const;
    // Cancels every timer of this node (and its per-frame update).
    void unscheduleAllSelectors();

    // Holds or releases this node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPaused() const { return paused_; }
    // True when timers and actions advance: on stage and not paused.
    bool isTicking() const { return running_ && !paused_; }

    // --- drawing ----------------------------------------------------------
    // Emits this node's own quads (not its children's) with the given world
    // transform and inherited alpha (0..1). The base node draws nothing.
    virtual void draw(DrawList& list, const AffineTransform& world, float alpha) const;
    // Emits this node and its visible subtree in draw order.
    void visit(DrawList& list, const AffineTransform& parentWorld, float alpha) const;

private:
    void insertChild(Node* child, int zOrder, int tag);
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = kNoTag;
    int zOrder_ = 0;

    Point position_;
    Point anchor_;
    bool ignoreAnchor_ = false;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;

    bool running_ = false;
    bool paused_ = false;
};

}  // namespace eng
