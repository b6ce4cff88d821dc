// Touch dispatch (priority, claiming, swallowing, changes during dispatch),
// layers registering while on stage, and the back key.
#include "TestPlatform.h"

#include "engine/Input.h"
#include "engine/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using coretest::CoreTest;
using eng::Point;
using eng::Touch;
using eng::TouchDispatcher;

// Writes every event it receives into a shared journal.
class Recorder : public eng::TouchHandler {
public:
    // The journal is kept by reference, so it has to outlive the recorder. Handing one vector to
    // several recorders is what lets a test compare the order of calls across handlers, not just
    // within one.
    Recorder(std::string name, bool claims, std::vector<std::string>& journal)
        : name_(std::move(name)), claims_(claims), journal_(journal)
    {}
    bool touchBegan(const Touch& t) override
    {
        // The entry is written before the hook runs, so the journal keeps true call order even
        // when the hook changes the dispatcher or removes this very handler.
        journal_.push_back(name_ + " began " + where(t));
        if (onBegan) onBegan();
        // The answer is fixed at construction and does not depend on the hook, so a handler can
        // take itself out of the dispatcher in onBegan and still claim the touch.
        return claims_;
    }
    void touchMoved(const Touch& t) override { journal_.push_back(name_ + " moved " + where(t)); }
    void touchEnded(const Touch& t) override
    {
        journal_.push_back(name_ + " ended " + where(t));
        if (onEnded) onEnded();
    }
    void touchCancelled(const Touch&) override { journal_.push_back(name_ + " cancelled"); }
    // Optional hooks that run inside the dispatcher's call, which is how the tests change the
    // handler list in the middle of a dispatch. An empty hook is skipped.
    std::function<void()> onBegan, onEnded;

private:
    // Cutting the coordinates to int makes the text "1,2" rather than "1.000000,2.000000".
    // Fractions would be lost, so the tests use whole numbers.
    static std::string where(const Touch& t)
    {
        return std::to_string(int(t.getLocation().x)) + "," + std::to_string(int(t.getLocation().y));
    }
    std::string name_;
    bool claims_;
    std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;

// Registration order is deliberately not the expected order: "late" is added first but has
// priority 10, so it is asked last. "first" and "second" share -5 and keep the order they were
// added in. "first" answers false and therefore sees neither the move nor the end, and since
// nobody swallows, both claimers get them.
TEST(TouchDispatcherTest, LowerPriorityFirstThenRegistrationOrderAndOnlyClaimersGetTheRest)
{
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder late("late", true, journal), first("first", false, journal), second("second", true, journal);
    dispatcher.addHandler(&late, 10, false);
    dispatcher.addHandler(&first, -5, false);
    dispatcher.addHandler(&second, -5, false);

    dispatcher.touchBegan({1, 2});
    dispatcher.touchMoved({3, 4});
    dispatcher.touchEnded({5, 6});
    EXPECT_EQ(journal, (Journal{"first began 1,2", "second began 1,2", "late began 1,2", "second moved 3,4",
                                "late moved 3,4", "second ended 5,6", "late ended 5,6"}));
    EXPECT_FALSE(dispatcher.isTouchDown());
}

TEST(TouchDispatcherTest, ASwallowingClaimerHidesTheTouchFromLaterHandlersButARefusalDoesNot)
{
    struct Case {
        const char* name;
        bool frontClaims, frontSwallows;
        Journal expected;
    };
    // "back" claims in every row, so its absence from a journal can only mean that "front" kept
    // the touch. The last row shows that the swallow flag counts only together with a claim.
    const Case cases[] = {
        {"claims and swallows", true, true, {"front began 0,0", "front ended 0,0"}},
        {"claims, lets through",
         true,
         false,
         {"front began 0,0", "back began 0,0", "front ended 0,0", "back ended 0,0"}},
        {"refuses while swallowing", false, true, {"front began 0,0", "back began 0,0", "back ended 0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        TouchDispatcher dispatcher;
        Recorder front("front", c.frontClaims, journal), back("back", true, journal);
        // "back" is added first, yet "front" is asked before it because -1 sorts ahead of 0. The
        // swallow flag on "back" changes nothing here, as no handler comes after it.
        dispatcher.addHandler(&back, 0, true);
        dispatcher.addHandler(&front, -1, c.frontSwallows);
        dispatcher.touchBegan({0, 0});
        dispatcher.touchEnded({0, 0});
        EXPECT_EQ(journal, c.expected);
    }
}

TEST(TouchDispatcherTest, EventsWithoutATouchDownAreIgnoredAndANewTouchCancelsTheOldOne)
{
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder h("h", true, journal);
    dispatcher.addHandler(&h, 0, true);
    // No touch is down yet, so a stray move or lift must reach nobody, even though a handler is
    // registered.
    dispatcher.touchMoved({1, 1});
    dispatcher.touchEnded({1, 1});
    EXPECT_TRUE(journal.empty());

    dispatcher.touchBegan({1, 1});
    // A second press without a lift in between: the handler is told that the old touch is
    // cancelled before it is offered the new one, so it does not hold two touches at once.
    dispatcher.touchBegan({2, 2});
    dispatcher.touchCancelled();
    // The first cancel already ended the touch, so this one must add nothing. The journal has a
    // single "h cancelled" after "h began 2,2".
    dispatcher.touchCancelled();
    EXPECT_EQ(journal, (Journal{"h began 1,1", "h cancelled", "h began 2,2", "h cancelled"}));
}

TEST(TouchDispatcherTest, TheTouchCarriesItsPreviousAndStartLocations)
{
    // Keeps copies of the touches rather than references, so each entry still shows the state at
    // the time of its own event when the test looks at it later.
    struct Probe : eng::TouchHandler {
        bool touchBegan(const Touch&) override { return true; }
        void touchMoved(const Touch& t) override { seen.push_back(t); }
        void touchEnded(const Touch& t) override { seen.push_back(t); }
        void touchCancelled(const Touch&) override {}
        std::vector<Touch> seen;
    } probe;
    TouchDispatcher dispatcher;
    dispatcher.addHandler(&probe, 0, true);
    dispatcher.touchBegan({10, 100});
    dispatcher.touchMoved({10, 80});
    dispatcher.touchEnded({10, 50});
    ASSERT_EQ(probe.seen.size(), 2u);
    // Entry 1 is the lift. Its previous location is that of the move just before it (y 80), while
    // the start stays at the press (y 100) however many moves lie between.
    EXPECT_EQ(probe.seen[1].getLocation(), Point(10, 50));
    EXPECT_EQ(probe.seen[1].getPreviousLocation(), Point(10, 80));
    EXPECT_EQ(probe.seen[1].getStartLocation(), Point(10, 100));
}

// First touch: "changer" refuses but edits the list, "removed" is skipped although it was
// registered when the touch began, and "claimer" claims and leaves. Nobody is left to hear the
// lift, so the journal has no "ended" line.
TEST(TouchDispatcherTest, HandlersMayAddAndRemoveHandlersDuringDispatch)
{
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder changer("changer", false, journal), removed("removed", true, journal), added("added", true, journal),
        claimer("claimer", true, journal);
    dispatcher.addHandler(&changer, 0, false);
    dispatcher.addHandler(&removed, 1, false);
    dispatcher.addHandler(&claimer, 2, false);
    // The hook runs again on the second touch. The guard keeps it from removing and adding the
    // same handlers twice.
    bool changed = false;
    changer.onBegan = [&] {
        if (changed) return;
        changed = true;
        dispatcher.removeHandler(&removed);        // later in this dispatch: never called
        dispatcher.addHandler(&added, -1, false);  // joins with the next touch
    };
    claimer.onBegan = [&] { dispatcher.removeHandler(&claimer); };  // claims, then leaves

    dispatcher.touchBegan({0, 0});
    dispatcher.touchEnded({0, 0});
    EXPECT_EQ(journal, (Journal{"changer began 0,0", "claimer began 0,0"}));
    EXPECT_FALSE(dispatcher.hasHandler(&removed));

    journal.clear();
    dispatcher.touchBegan({0, 0});
    // "added" now comes first through its priority of -1. It claims without swallowing, so
    // "changer" is still asked, while the two handlers that left stay silent.
    EXPECT_EQ(journal, (Journal{"added began 0,0", "changer began 0,0"}));
}

TEST(TouchDispatcherTest, AHandlerAddedWhileATouchEndsTakesItsPriorityPlaceForTheNextTouch)
{
    // As when a button's release replaces the scene and the new scene's layers register.
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder old("old", true, journal), urgent("urgent", true, journal);
    dispatcher.addHandler(&old, 0, true);
    old.onEnded = [&] {
        // Removing and adding again from within its own touchEnded moves "old" from priority 0 to
        // 5, so the dispatcher has to cope with both changes while it is still delivering the
        // lift.
        dispatcher.removeHandler(&old);
        dispatcher.addHandler(&old, 5, true);
        dispatcher.addHandler(&urgent, -10, true);
    };
    dispatcher.touchBegan({0, 0});
    dispatcher.touchEnded({0, 0});
    old.onEnded = nullptr;
    journal.clear();
    dispatcher.touchBegan({1, 1});
    // Both handlers claim and swallow, so the journal names just the one asked first. If additions
    // made during the dispatch were merely appended, "old" would come first and "urgent" would be
    // missing.
    EXPECT_EQ(journal, (Journal{"urgent began 1,1"}));
}

// --- layers -------------------------------------------------------------------

class TapLayer : public eng::Layer {
public:
    // The new layer's own reference goes to the autorelease pool, so a caller that wants to keep
    // the layer must add it to a parent or retain it. The journal is held as a plain pointer and
    // must outlive the layer.
    static TapLayer* create(std::string name, Journal* journal)
    {
        auto* layer = new TapLayer;
        layer->name_ = std::move(name);
        layer->journal_ = journal;
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(const Touch&) override
    {
        journal_->push_back(name_ + " began");
        return true;
    }
    void onTouchEnded(const Touch&) override { journal_->push_back(name_ + " ended"); }
    void keyBackClicked() override { journal_->push_back(name_ + " back"); }

private:
    std::string name_;
    Journal* journal_ = nullptr;
};

class LayerInputTest : public CoreTest {
protected:
    // Goes through the director's dispatcher, the one that layers register with, rather than
    // calling a layer directly. The position is arbitrary because TapLayer claims a touch wherever
    // it lands.
    void tap()
    {
        director().getTouchDispatcher().touchBegan({5, 5});
        director().getTouchDispatcher().touchEnded({5, 5});
    }
    // Declared before the stage because members are destroyed in reverse order: the stage lets go
    // of its layers while the journal they point to still exists.
    Journal journal;
    // A bare node that no scene runs, so the tests decide when it goes on and off stage by calling
    // onEnter and onExit themselves.
    eng::RefPtr<eng::Node> stage = eng::Node::create();
};

TEST_F(LayerInputTest, ALayerTakesTouchesOnlyWhileOnStageAndEnabled)
{
    TapLayer* layer = TapLayer::create("layer", &journal);
    // Enabling touches off stage only records the wish. The layer is registered once it enters, as
    // the two taps around onEnter show.
    layer->setTouchEnabled(true);
    stage->addChild(layer);
    tap();
    EXPECT_TRUE(journal.empty()) << "not on stage yet";

    stage->onEnter();
    tap();
    EXPECT_EQ(journal, (Journal{"layer began", "layer ended"}));

    journal.clear();
    layer->setTouchEnabled(false);
    tap();
    // Enabled again while still on stage, so that the silence after onExit is due to leaving the
    // stage and not to the flag.
    layer->setTouchEnabled(true);
    stage->onExit();
    tap();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LayerInputTest, TouchModeSetsPriorityAndSwallowingDefaultsSwallowAtZero)
{
    TapLayer* plain = TapLayer::create("plain", &journal);
    TapLayer* eager = TapLayer::create("eager", &journal);
    plain->setTouchEnabled(true);
    eager->setTouchEnabled(true);
    stage->addChild(plain);
    stage->addChild(eager);
    stage->onEnter();
    tap();
    EXPECT_EQ(journal, (Journal{"plain began", "plain ended"})) << "priority 0 in order of entering; swallows";

    journal.clear();
    // Priority -1 moves "eager" ahead of "plain", and giving up swallowing lets the touch through
    // to it. Both claim, so both hear the lift as well.
    eager->setTouchMode(-1, false);  // changes take effect while registered
    tap();
    EXPECT_EQ(journal, (Journal{"eager began", "plain began", "eager ended", "plain ended"}));
}

TEST_F(LayerInputTest, TheBackKeyGoesToTheMostRecentlyRegisteredLayer)
{
    TapLayer* older = TapLayer::create("older", &journal);
    TapLayer* newer = TapLayer::create("newer", &journal);
    older->setKeypadEnabled(true);
    newer->setKeypadEnabled(true);
    stage->addChild(older);
    stage->onEnter();
    // Added to a stage that is already running, so this layer enters and registers now, after
    // "older". That makes it the first to be offered the back key.
    stage->addChild(newer);
    director().getKeypadDispatcher().backKeyPressed();
    // Leaving the stage also unregisters the layer from the keypad, and the next press falls to
    // "older" again.
    newer->removeFromParent();
    director().getKeypadDispatcher().backKeyPressed();
    older->setKeypadEnabled(false);
    // With no layer registered the press is simply dropped. The journal therefore holds two
    // entries for three presses.
    director().getKeypadDispatcher().backKeyPressed();
    EXPECT_EQ(journal, (Journal{"newer back", "older back"}));
}

TEST_F(LayerInputTest, ALayerFreedByItsOwnHandlerDoesNotCrashTheDispatch)
{
    struct Leaving : eng::Layer {
        eng::Node* stage = nullptr;
        bool onTouchBegan(const Touch&) override
        {
            removeFromParent();  // drops the stage's reference while this handler runs
            return true;
        }
    };
    auto* layer = new Leaving;
    layer->init();
    layer->setTouchEnabled(true);
    stage->addChild(layer);
    // Has to come after addChild: before it, this would be the last reference and the layer would
    // be freed at once.
    layer->release();  // the stage holds the only reference
    stage->onEnter();
    director().getTouchDispatcher().touchBegan({1, 1});
    // The layer claimed the touch but is gone by now, so the lift must not be sent to it. The
    // dispatcher still has to count the touch as over, which the last check confirms.
    director().getTouchDispatcher().touchEnded({1, 1});
    EXPECT_EQ(stage->getChildrenCount(), 0u);
    EXPECT_FALSE(director().getTouchDispatcher().isTouchDown());
}

}  // namespace
