// Node tree: children in draw order, stage enter/exit, transforms, and the
// node's share of the scheduler and the action manager.
#include "engine/Node.h"

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Order of arrival across all nodes: ties of z-order draw in insertion order.
std::uint64_t g_nextArrival = 0;

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

Node* Node::create() { return eng::create<Node>(); }

Node::~Node()
{
    // A child may outlive this node if something else holds a reference, so its parent pointer
    // must not be left pointing at freed memory.
    for (auto& child : children_) child->parent_ = nullptr;
    // The scheduler keeps plain pointers: a freed node must not stay in it.
    Director::instance().getScheduler().unscheduleAll(this);
}

bool Node::init() { return true; }

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) { insertChild(child, 0, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int zOrder) { insertChild(child, zOrder, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int zOrder, int tag) { insertChild(child, zOrder, tag); }

// Shared by all addChild() forms. A node can have only one parent: to move it, remove it from the
// old one first, otherwise the call is logged and changes nothing.
void Node::insertChild(Node* child, int zOrder, int tag)
{
    if (!child) {
        logLine("Node::addChild(): child is null");
        return;
    }
    if (child == this || child->parent_) {
        logLine("Node::addChild(): child already has a parent");
        return;
    }
    // The child is appended wherever its z-order belongs; the dirty flag has the list sorted at
    // the next ordered access or draw.
    children_.emplace_back(child);
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++g_nextArrival;
    childrenDirty_ = true;
    // Comes last so that the child's onEnter() sees its parent, tag and order already set. If this
    // node is off stage, the child enters later, with its parent.
    if (running_ && !child->running_) child->onEnter();
}

// Sorts only when something changed, so adding many children in a row costs a single sort.
void Node::sortChildrenIfNeeded() const
{
    if (!childrenDirty_) return;
    // Arrival numbers are unique, so no two children compare equal and std::sort need not be
    // stable. Children with (z, arrival) of (0, 5), (0, 7) and (-1, 9) end up as 9, 5, 7.
    std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& l, const RefPtr<Node>& r) {
        if (l->zOrder_ != r->zOrder_) return l->zOrder_ < r->zOrder_;
        return l->orderOfArrival_ < r->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Returns the live list, not a copy. Adding or removing children while walking it invalidates the
// caller's iterators.
const std::vector<RefPtr<Node>>& Node::getChildren() const
{
    sortChildrenIfNeeded();
    return children_;
}

// When several children share a tag, the first in draw order, that is the rearmost, is returned.
// Only direct children are searched.
Node* Node::getChildByTag(int tag) const
{
    sortChildrenIfNeeded();
    for (const auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup)
{
    RefPtr<Node> keep(child);  // the erase below may drop the last reference
    // The exit and cleanup handlers run while the child is still linked, so they can still reach
    // the parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Looked up only now, because the handlers above may have changed the list and any earlier
    // iterator would be stale.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag(%d): no such child", tag);
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    std::vector<RefPtr<Node>> leaving;
    // The list is emptied before any handler runs. Handlers can therefore change children_ without
    // disturbing this loop, and a child they add stays in the node.
    leaving.swap(children_);
    for (auto& child : leaving) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

// Does nothing without a parent. If the parent held the last reference, the node is freed before
// this returns, so a caller that still needs it must hold its own.
void Node::removeFromParent(bool cleanup)
{
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder)
{
    if (!child || child->parent_ != this) {
        logLine("Node::reorderChild(): not a child of this node");
        return;
    }
    child->zOrder_ = zOrder;
    // The new arrival number puts the child in front of its siblings with the same z-order, even
    // when its own z-order did not change.
    child->orderOfArrival_ = ++g_nextArrival;
    childrenDirty_ = true;
}

// Stops actions and scheduled calls in the whole subtree. Removing a child with cleanup off skips
// this, so the child keeps them for a later return to the stage.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        RefPtr<Node> child = children_[i];
        child->cleanup();
    }
}

// --- geometry ---------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const
{
    // Clockwise rotation in degrees, then scale, about the anchor point.
    const float radians = rotation_ * kPi / 180.f;
    const float cosR = std::cos(radians), sinR = std::sin(radians);
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees a = 0, b = -1, c
    // = 1 and d = 0, so (1, 0) goes to (0, -1), which is clockwise with y pointing up.
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    Point anchorInPoints;
    // With the anchor ignored the offset stays zero, and position_ places the bottom-left corner,
    // which is then also the centre of rotation and scale.
    if (!ignoreAnchor_) anchorInPoints = {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // The translation is chosen so that the anchor point lands exactly on position_. A 100 x 50
    // node anchored at its middle and placed at (200, 100), without rotation or scale, gets tx =
    // 150 and ty = 75.
    t.tx = position_.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = position_.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is put on the left, so the node's own transform is applied first and the
    // root's last. Nothing is cached: every call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Point Node::convertToNodeSpace(const Point& world) const { return nodeToWorldTransform().inverted().apply(world); }

Point Node::convertToWorldSpace(const Point& local) const { return nodeToWorldTransform().apply(local); }

// The result is in the parent's coordinates. All four corners are needed because rotation or a
// negative scale can make any of them the extreme one: a 100 x 50 node turned by 90 degrees has a
// box of 50 x 100.
Rect Node::boundingBox() const
{
    const AffineTransform t = nodeToParentTransform();
    const Point corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                              t.apply({contentSize_.width, contentSize_.height}), t.apply({0, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- stage ------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the loop so that a child added by a handler enters at once through insertChild().
    // The running_ test below then keeps it from entering twice.
    running_ = true;
    // By index with a held reference: a child's handler may change the tree.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        RefPtr<Node> child = children_[i];
        if (!child->running_) child->onEnter();
    }
}

void Node::onExit()
{
    // Cleared first, so a child added by an exit handler is not sent onto a stage this node is
    // leaving.
    running_ = false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        RefPtr<Node> child = children_[i];
        if (child->running_) child->onExit();
    }
}

void Node::onEnterTransitionDidFinish()
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        RefPtr<Node> child = children_[i];
        child->onEnterTransitionDidFinish();
    }
}

// --- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) {
        logLine("Node::runAction(): action is null");
        return nullptr;
    }
    Director::instance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAction(Action* action)
{
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) Director::instance().getActionManager().removeAction(action);
}

void Node::stopAllActions() { Director::instance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { Director::instance().getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const
{
    return Director::instance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return Director::instance().getActionManager().numberOfRunningActionsInTarget(this);
}

// --- scheduling -------------------------------------------------------------

void Node::scheduleUpdate(int priority) { Director::instance().getScheduler().scheduleUpdate(this, priority); }

void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(this); }

// Empty by default; a node that calls scheduleUpdate() overrides it to do its work.
void Node::update(float) {}

void Node::scheduleSelector(Selector sel, float interval, unsigned repeat, float delay)
{
    Director::instance().getScheduler().schedule(this, sel, interval, repeat, delay);
}

void Node::unscheduleSelector(Selector sel) { Director::instance().getScheduler().unschedule(this, sel); }

bool Node::isSelectorScheduled(Selector sel) const
{
    return Director::instance().getScheduler().isScheduled(this, sel);
}

void Node::unscheduleAllSelectors() { Director::instance().getScheduler().unscheduleAll(this); }

// Only sets this node's flag. Actions and scheduled calls stay registered, and the children's
// flags are not touched.
void Node::pauseSchedulerAndActions() { paused_ = true; }

void Node::resumeSchedulerAndActions() { paused_ = false; }

// --- drawing ----------------------------------------------------------------

void Node::draw(DrawList&, const AffineTransform&, float) const {}

void Node::visit(DrawList& list, const AffineTransform& parentWorld, float alpha) const
{
    // Hiding a node skips its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    const AffineTransform world = parentWorld.concat(nodeToParentTransform());
    // The node draws before its children and so lies behind all of them, even those with a
    // negative z-order.
    draw(list, world, alpha);
    sortChildrenIfNeeded();
    // The children get the same alpha this node received; its own opacity is not multiplied in
    // here. The loop walks the live list, so a draw() must not add or remove siblings.
    for (const auto& child : children_) child->visit(list, world, alpha);
}

}  // namespace eng
