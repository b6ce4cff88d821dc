// The node tree: draw order, tags, removal and cleanup, stage handlers,
// transforms, visiting and pausing.
#include "TestPlatform.h"

#include "engine/Actions.h"
#include "engine/DrawList.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using coretest::CoreTest;
using eng::Node;
using eng::Point;
using eng::RefPtr;

// A node that writes what happens to it into a shared journal.
class JournalNode : public Node {
public:
    // The object is born with one reference and autorelease() hands that one to the pool. The
    // returned pointer is therefore only borrowed: it has to be added to a parent or put in a
    // RefPtr before the pool drains.
    static JournalNode* create(std::string name, std::vector<std::string>* journal)
    {
        auto* n = new JournalNode;
        n->name_ = std::move(name);
        n->journal_ = journal;
        n->init();
        n->autorelease();
        return n;
    }
    void onEnter() override
    {
        // The line is written before the base call because Node::onEnter() passes the event on to
        // the children. Written after it, the journal would list children ahead of their parent.
        journal_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override
    {
        // Noted before the base call for the same reason as in onEnter(), so a removed node is
        // listed ahead of its descendants.
        journal_->push_back("exit " + name_);
        Node::onExit();
    }
    void draw(eng::DrawList&, const eng::AffineTransform&, float alpha) const override
    {
        // std::to_string prints a float with six decimals, so 0.5 becomes "0.500000". Expected
        // strings must be built with the same call.
        journal_->push_back("draw " + name_ + " " + std::to_string(alpha));
    }
    // Has the signature that schedule() takes. The elapsed time is ignored, since the tests only
    // count how often it fires.
    void tick(float) { journal_->push_back("tick " + name_); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

std::vector<std::string> childNames(const Node& parent)
{
    std::vector<std::string> names;
    // The cast is unchecked, so each child of the given parent must be a JournalNode. A plain Node
    // among them would be undefined behaviour.
    for (const auto& child : parent.getChildren()) names.push_back(static_cast<JournalNode*>(child.get())->name());
    return names;
}

class NodeTest : public CoreTest {
protected:
    JournalNode* make(const std::string& name) { return JournalNode::create(name, &journal); }
    std::vector<std::string> journal;
};

TEST_F(NodeTest, ChildrenAreInZOrderThenInsertionOrderAndReorderCountsAsANewArrival)
{
    RefPtr<Node> root = Node::create();
    root->addChild(make("a"), 5);
    root->addChild(make("b"), -1);
    root->addChild(make("c"), 5);
    root->addChild(make("d"), 0);
    root->addChild(make("e"), 5);
    // Sorted by z-order this is b (-1), d (0), then the three nodes at 5 in the order they were
    // added: a, c, e.
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"b", "d", "a", "c", "e"}));

    // "a" keeps its z-order but arrives anew: it now draws after its equals.
    Node* a = root->getChildren()[2].get();
    // The pointer was taken from index 2 of the sorted list, which is "a" only after b and d have
    // been placed in front of it.
    root->reorderChild(a, 5);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"b", "d", "c", "e", "a"}));
    // -2 is below b's -1, so the node moves from last place to first while the others keep their
    // relative order.
    root->reorderChild(a, -2);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"a", "b", "d", "c", "e"}));
    EXPECT_EQ(a->getZOrder(), -2);
}

TEST_F(NodeTest, TagLookUpFindsTheChildAndRemovalByTagDropsIt)
{
    RefPtr<Node> root = Node::create();
    JournalNode* first = make("first");
    // The arguments after the child are the z-order and then the tag, here 1 and 7.
    root->addChild(first, 1, 7);
    root->addChild(make("other"), 0, 3);
    EXPECT_EQ(root->getChildByTag(7), first);
    EXPECT_EQ(first->getTag(), 7);
    EXPECT_EQ(first->getParent(), root.get());
    // An unused tag gives null, so callers have to check the result before using it.
    EXPECT_EQ(root->getChildByTag(99), nullptr);

    // The test holds no reference to the removed child, so the checks that follow go through root
    // and leave the old pointer alone.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->removeChildByTag(7);  // absent: logged, nothing else
    EXPECT_TRUE(platform.logContains("removeChildByTag(7)"));
}

TEST_F(NodeTest, StageHandlersReachTheSubtreeAndRemovalSendsExit)
{
    RefPtr<Node> root = make("root");
    JournalNode* child = make("child");
    JournalNode* grandchild = make("grandchild");
    // The tree is put together while root is off stage, so neither addChild() call sends an enter
    // event.
    child->addChild(grandchild);
    root->addChild(child);
    EXPECT_TRUE(journal.empty()) << "nothing is on stage yet";

    // Called directly, with no scene involved: entering the root is enough to set the whole
    // subtree running.
    root->onEnter();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter root", "enter child", "enter grandchild"}));
    EXPECT_TRUE(grandchild->isRunning());

    journal.clear();
    root->addChild(make("late"));  // joining a running parent enters at once
    EXPECT_EQ(journal, (std::vector<std::string>{"enter late"}));

    journal.clear();
    // Keeps the child alive after its parent lets go, so it can still be questioned below. The
    // grandchild lives on because the child holds it.
    RefPtr<Node> keep(child);
    root->removeChild(child);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit child", "exit grandchild"}));
    EXPECT_FALSE(grandchild->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, RemovalWithCleanupStopsTheSubtreesActionsAndTimersWithoutCleanupKeepsThem)
{
    // Both rounds build a fresh tree, so nothing left over from the first can affect the second.
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        RefPtr<Node> root = make("root");
        root->onEnter();
        RefPtr<JournalNode> child = make("child");
        JournalNode* grandchild = make("grandchild");
        child->addChild(grandchild);
        root->addChild(child);
        grandchild->runAction(eng::MoveBy::create(1.f, {10, 0}));
        // An interval of 0 makes the timer fire on each step, so the number of journal lines
        // equals the number of steps taken.
        grandchild->schedule(&JournalNode::tick, 0.f);
        child->runAction(eng::MoveBy::create(1.f, {10, 0}));

        // The flag is applied to the child, yet the grandchild is checked too: cleanup has to
        // reach down the subtree. Without it the action and the timer stay registered while the
        // nodes are off stage.
        child->removeFromParent(cleanup);
        EXPECT_EQ(grandchild->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        EXPECT_EQ(grandchild->isScheduled(&JournalNode::tick), !cleanup);

        // Back on stage, whatever survived resumes.
        journal.clear();
        // Root is still running, so adding the child enters the subtree again, and that is what
        // sets surviving actions and timers going.
        root->addChild(child);
        step();
        // One step is 0.25 s, so a surviving move of 10 over 1 s has covered 2.5.
        EXPECT_EQ(grandchild->getPositionX(), cleanup ? 0.f : 2.5f);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick grandchild"), cleanup ? 0 : 1);
        // Takes the tree off stage before this round's RefPtrs let go of it.
        root->onExit();
    }
}

// One row of the transform table. `local` is a point in the node's own space and `expectedParent`
// is where it must land in the parent's space. Rows are filled by position, so the field order
// matters.
struct TransformCase {
    const char* name;
    Point position, anchor;
    eng::Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Point local, expectedParent;
};

TEST_F(NodeTest, NodeToParentTransformAppliesAnchorScaleAndClockwiseRotation)
{
    // The anchor is a fraction of the size: 0.5 of 40 by 20 is (20, 10), which puts the origin at
    // (80, 90). With scale, the corner (40, 20) lies (20, 10) from the anchor, grows to (40, 30)
    // and lands on (140, 130). In the last row (20, 10) lies (10, 0) from the anchor, turns to (0,
    // -10) and lands on (50, 40).
    const TransformCase cases[] = {
        {"position only", {10, 20}, {0, 0}, {0, 0}, 1, 1, 0, false, {1, 2}, {11, 22}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 90}},
        {"anchor ignored", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, true, {0, 0}, {100, 100}},
        {"scale about the anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, false, {40, 20}, {140, 130}},
        {"90 degrees turns x towards -y", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"rotation about the anchor", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, false, {20, 10}, {50, 40}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        // The results are compared with a tolerance because a rotation passes through sine and
        // cosine and seldom comes out exact.
        const Point p = n->nodeToParentTransform().apply(c.local);
        EXPECT_NEAR(p.x, c.expectedParent.x, 1e-4);
        EXPECT_NEAR(p.y, c.expectedParent.y, 1e-4);
    }
}

TEST_F(NodeTest, WorldTransformChainsParentsAndConvertsBack)
{
    RefPtr<Node> root = Node::create();
    root->setPosition(100, 50);
    root->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setRotation(180);
    root->addChild(child);

    // Half a turn takes (1, 0) to (-1, 0), the child's position moves it to (9, 10), and root's
    // scale and position give (118, 70).
    const Point world = child->convertToWorldSpace({1, 0});
    EXPECT_NEAR(world.x, 100 + 2 * (10 - 1), 1e-4);
    EXPECT_NEAR(world.y, 50 + 2 * 10, 1e-4);
    const Point back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    child->setContentSize({4, 2});
    // The box is in the parent's space, so root's scale of 2 does not count. The corner (4, 2)
    // turns to (-4, -2), and with the position added the box spans 6 to 10 by 8 to 10. This relies
    // on a plain Node having its anchor at (0, 0).
    const eng::Rect box = child->boundingBox();  // turned half a turn about its origin
    EXPECT_NEAR(box.origin.x, 6, 1e-4);
    EXPECT_NEAR(box.origin.y, 8, 1e-4);
    EXPECT_NEAR(box.size.width, 4, 1e-4);
    EXPECT_NEAR(box.size.height, 2, 1e-4);
}

TEST_F(NodeTest, ScenesAndLayersFillTheWindowWithTheirAnchorIgnored)
{
    // Set before either node is created, because the size checked below is the one they have
    // straight from create().
    eng::View::shared().setDesignResolutionSize(320, 568, eng::ResolutionPolicy::ExactFit);
    RefPtr<eng::Scene> scene = eng::Scene::create();
    RefPtr<eng::Layer> layer = eng::Layer::create();
    // The casts give both list elements one type. Without them the loop's initializer list could
    // not be deduced from two different pointer types.
    for (Node* n : {static_cast<Node*>(scene.get()), static_cast<Node*>(layer.get())}) {
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(n->getContentSize(), eng::Size(320, 568));
        EXPECT_EQ(n->nodeToParentTransform().apply({0, 0}), Point(0, 0));
    }
}

TEST_F(NodeTest, VisitDrawsSelfThenVisibleChildrenInZOrderPassingAlphaUnchanged)
{
    RefPtr<JournalNode> root = make("root");
    JournalNode* front = make("front");
    JournalNode* back = make("back");
    JournalNode* hidden = make("hidden");
    // The node with the higher z-order is added first, so insertion order alone would give the
    // wrong drawing order.
    root->addChild(front, 2);
    root->addChild(back, 1);
    root->addChild(hidden, 3);
    hidden->addChild(make("under-hidden"));
    hidden->setVisible(false);
    front->setOpacity(0);  // a node's opacity is its own; children are not faded by it
    front->addChild(make("under-front"));

    eng::DrawList list;
    // The root never enters the stage, so the journal holds nothing but draw lines. The 0.5 must
    // reach each drawn node as it is, not multiplied on the way down.
    root->visit(list, eng::AffineTransform::identity(), 0.5f);
    const std::string half = std::to_string(0.5f);
    // "under-front" follows its own parent, and neither "hidden" nor its child appears, although
    // the child's own visible flag was never changed.
    EXPECT_EQ(journal, (std::vector<std::string>{"draw root " + half, "draw back " + half, "draw front " + half,
                                                 "draw under-front " + half}));
    EXPECT_FALSE(hidden->isVisibleInTree());
    // The answer depends on the ancestors too: this node is visible by itself but sits under a
    // hidden parent.
    EXPECT_FALSE(static_cast<Node*>(hidden->getChildren()[0].get())->isVisibleInTree());
    EXPECT_TRUE(front->isVisibleInTree());
}

TEST_F(NodeTest, PausingANodeHoldsItsTimersAndActionsButNotItsChildren)
{
    RefPtr<JournalNode> parent = make("parent");
    JournalNode* child = make("child");
    parent->addChild(child);
    parent->pauseSchedulerAndActions();
    parent->onEnter();  // entering the stage does not lift an explicit pause
    EXPECT_TRUE(parent->isPaused());
    EXPECT_FALSE(parent->isTicking());

    // The timer and the action are added after the pause and are still held, so the pause covers
    // later additions as well.
    parent->schedule(&JournalNode::tick, 0.f);
    child->schedule(&JournalNode::tick, 0.f);
    parent->runAction(eng::MoveBy::create(1.f, {8, 0}));
    child->runAction(eng::MoveBy::create(1.f, {8, 0}));
    // Two steps make 0.5 s, which is half of the child's move of 8, hence 4.
    step(2);
    EXPECT_EQ(parent->getPositionX(), 0.f);
    EXPECT_EQ(child->getPositionX(), 4.f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick parent"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick child"), 2);

    parent->resumeSchedulerAndActions();
    step(1);
    // One more step gives 0.25 of 8, which is 2. Had the paused time been counted, the move would
    // be at 6.
    EXPECT_EQ(parent->getPositionX(), 2.f) << "resumes where it was held";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick parent"), 1);
}

TEST_F(NodeTest, AChildCannotBeAddedTwiceOrAsNull)
{
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The second parent is refused and the first one keeps the child. The call does not move a
    // node between parents.
    b->addChild(child);
    b->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(platform.logContains("already has a parent"));
    EXPECT_TRUE(platform.logContains("child is null"));
}

}  // namespace
