// Reference counting and the pool, boxed values and number parsing, geometry
// arithmetic, and the log, assertion report and message box.
#include "TestPlatform.h"

#include "engine/Containers.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace {

using eng::RefPtr;

// Notes its own destruction; may pool another object from its destructor.
class Tracked : public eng::Ref {
public:
    // The vector is borrowed and written to on destruction, so it must outlive the object,
    // including any time the object still waits in the pool.
    explicit Tracked(std::vector<std::string>* freed, std::string name = "") : freed_(freed), name_(std::move(name)) {}
    ~Tracked() override
    {
        // The name goes in before the hook runs, so whatever the hook frees is listed after this
        // object.
        freed_->push_back(name_);
        if (onFree) onFree();
    }
    std::function<void()> onFree;

private:
    std::vector<std::string>* freed_;
    std::string name_;
};

class RefTest : public coretest::CoreTest {
protected:
    // The pool takes over the reference that new gave, so the returned pointer is good only until
    // the next drain unless someone retains it.
    Tracked* pooled(const std::string& name)
    {
        auto* t = new Tracked(&freed, name);
        t->autorelease();
        return t;
    }
    std::vector<std::string> freed;
};

TEST_F(RefTest, DrainingFreesWhatNobodyRetainedAndKeepsWhatARefPtrHolds)
{
    pooled("loose");
    RefPtr<Tracked> kept = pooled("kept");
    // One reference belongs to the pool and one to the RefPtr; the drain gives up the first and
    // leaves 1.
    EXPECT_EQ(kept->refCount(), 2u);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(freed, (std::vector<std::string>{"loose"}));
    EXPECT_EQ(kept->refCount(), 1u);
    kept.reset();
    EXPECT_EQ(freed, (std::vector<std::string>{"loose", "kept"}));
}

TEST_F(RefTest, ObjectsPooledWhileDrainingAreReleasedInTheSameDrain)
{
    Tracked* first = pooled("first");
    // The hook runs inside the destructor of "first", so the pool grows while it is being drained.
    first->onFree = [this] { pooled("second"); };
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(freed, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 0u);
}

TEST_F(RefTest, RefPtrCopiesRetainMovesHandOverAndAdoptTakesTheFirstReference)
{
    // adopt takes over the reference from new without adding one. Building a RefPtr from a plain
    // pointer retains, which is why `kept` in the first test counted 2.
    RefPtr<Tracked> a = eng::adopt(new Tracked(&freed, "a"));
    EXPECT_EQ(a->refCount(), 1u);
    {
        RefPtr<Tracked> copy = a;
        EXPECT_EQ(a->refCount(), 2u);
        RefPtr<eng::Ref> base = copy;
        EXPECT_EQ(a->refCount(), 3u);
        // A move hands the reference over, so the count stays at 3: `a`, `base` and `moved`. The
        // end of the block drops the last two.
        RefPtr<Tracked> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(a->refCount(), 3u);
    }
    EXPECT_EQ(a->refCount(), 1u);
    RefPtr<Tracked>& same = a;
    // Releasing the old object before retaining the new one would take the single reference to 0
    // here and free the object being assigned.
    a = same;  // self-assignment keeps the object
    EXPECT_TRUE(freed.empty());
    a = nullptr;
    EXPECT_EQ(freed, (std::vector<std::string>{"a"}));
}

// The one release past the last reference that can be told: from the
// object's own destructor, where the count is already 0.
TEST_F(RefTest, AReleaseFromTheObjectsOwnDestructorIsLoggedNotADoubleDelete)
{
    auto* t = new Tracked(&freed, "t");
    t->onFree = [t] { t->release(); };
    t->release();
    // A single entry shows that the destructor ran once despite the second release.
    EXPECT_EQ(freed, (std::vector<std::string>{"t"}));
    EXPECT_TRUE(platform.logContains("Ref::release(): object has no references left"));
}

TEST_F(RefTest, OnlyTheLastReleaseFrees)
{
    Tracked* t = new Tracked(&freed, "t");
    t->retain();
    t->release();
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(t->refCount(), 1u);
    t->release();
    EXPECT_EQ(freed, (std::vector<std::string>{"t"}));
}

TEST_F(RefTest, MakeAutoreleasedDeletesWhatFailsToSetUp)
{
    // The object is deleted at once, without going through the pool: its name is noted before any
    // drain.
    EXPECT_EQ(eng::makeAutoreleased(new Tracked(&freed, "failed"), [](Tracked*) { return false; }), nullptr);
    EXPECT_EQ(freed, (std::vector<std::string>{"failed"}));
    Tracked* ok = eng::makeAutoreleased(new Tracked(&freed, "ok"), [](Tracked*) { return true; });
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 1u);
    // Drained here, while `freed` still exists: the pool outlives this test.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(freed, (std::vector<std::string>{"failed", "ok"}));
}

// Made by eng::create: init() succeeds as `initSucceeds` says; notes its destruction.
class Made : public eng::Ref {
public:
    ~Made() override { freed->push_back(name); }
    // Sets the name before reporting the result, so that an object refused by create still leaves
    // a name behind when it is deleted.
    bool init()
    {
        name = "init";
        return initSucceeds;
    }
    bool initWith(const std::string& given, bool succeeds)
    {
        name = given;
        return succeeds;
    }
    std::string name;
    // Static because create makes the object and calls init() in one go, leaving the test no
    // moment to set up a single instance.
    static inline bool initSucceeds = true;
    // Must point to a live vector whenever a Made is destroyed.
    static inline std::vector<std::string>* freed = nullptr;
};

class WithoutInit : public eng::Ref {};

TEST_F(RefTest, CreateRunsTheSetUpAndPoolsTheObjectOrDeletesItWhenTheSetUpFails)
{
    Made::freed = &freed;
    Made::initSucceeds = true;
    Made* byInit = eng::create<Made>();
    ASSERT_NE(byInit, nullptr);
    EXPECT_EQ(byInit->name, "init");
    // Given a member function and its arguments, create runs that as the set-up in place of
    // init().
    Made* byMember = eng::create<Made>(&Made::initWith, "member", true);
    ASSERT_NE(byMember, nullptr);
    EXPECT_EQ(byMember->name, "member");
    // A type with no init() of its own can still be created.
    EXPECT_NE(eng::create<WithoutInit>(), nullptr);
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 3u);
    EXPECT_TRUE(freed.empty());

    Made::initSucceeds = false;
    EXPECT_EQ(eng::create<Made>(), nullptr);
    EXPECT_EQ(eng::create<Made>(&Made::initWith, "refused", false), nullptr);
    EXPECT_EQ(freed, (std::vector<std::string>{"init", "refused"}));
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 3u);
    eng::AutoreleasePool::current().drain();
    // The refused objects were noted when they failed; the pooled ones follow in the order they
    // were added. WithoutInit notes nothing.
    EXPECT_EQ(freed, (std::vector<std::string>{"init", "refused", "init", "member"}));
    // The statics outlive this test but the vector doesn't, so the pointer is cleared, and only
    // after the drain has destroyed the last Made.
    Made::freed = nullptr;
    Made::initSucceeds = true;
}

TEST(ContainersTest, TextParsesAsIntegersFloatsAndFlagsTheWayPropertyListsWriteThem)
{
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // The columns are read independently. "1e3" is 1 as an integer, which stops at the "e", but
    // 1000 as a double. "-0.5" is 0 as an integer and still true, so the flag can't be derived
    // from the integer.
    const Case cases[] = {
        {"42", 42, 42, true},
        {"-7", -7, -7, true},
        {"  12abc", 12, 12, true},
        {"3.75", 3, 3.75, true},
        {"-0.5", 0, -0.5, true},
        {"1e3", 1, 1000, true},
        {"", 0, 0, false},
        {"abc", 0, 0, false},
        {"0", 0, 0, false},
        {"true", 0, 0, true},
        {"yes", 0, 0, true},
        {"false", 0, 0, false},
        {"99999999999", 2147483647, 99999999999.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::parseInt(c.text), c.asInt);
        EXPECT_DOUBLE_EQ(eng::parseDouble(c.text), c.asDouble);
        RefPtr<eng::String> s = eng::String::create(c.text);
        EXPECT_EQ(s->intValue(), c.asInt);
        EXPECT_FLOAT_EQ(s->floatValue(), static_cast<float>(c.asDouble));
        EXPECT_EQ(s->boolValue(), c.asBool);
        EXPECT_EQ(s->text(), c.text);
    }
    eng::AutoreleasePool::current().drain();
}

TEST(ContainersTest, RefVectorRetainsItsItemsInOrder)
{
    std::vector<std::string> freed;
    {
        eng::RefVector<Tracked> items;
        auto* a = new Tracked(&freed, "a");
        auto* b = new Tracked(&freed, "b");
        items.push(a);
        items.push(b);
        // After these two releases the vector holds the only references, so removing an item frees
        // it at once and the end of the block frees the other.
        a->release();
        b->release();
        EXPECT_EQ(items.at(1), b);
        EXPECT_TRUE(items.remove(a));
        EXPECT_EQ(freed, (std::vector<std::string>{"a"}));
        EXPECT_FALSE(items.contains(a));
        RefPtr<eng::Integer> boxed = eng::Integer::create(-3);
        EXPECT_EQ(boxed->value(), -3);
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"a", "b"}));
    eng::AutoreleasePool::current().drain();
}

TEST(GeometryTest, RectanglesIncludeTheirEdges)
{
    const eng::Rect r(10, 20, 30, 40);
    // The rectangle is an origin and a size, so it spans x 10 to 40 and y 20 to 60. Both corners
    // count as inside, and 0.1 beyond an edge is outside.
    const std::pair<eng::Point, bool> cases[] = {
        {{10, 20}, true}, {{40, 60}, true}, {{25, 40}, true}, {{9.9f, 30}, false}, {{20, 60.1f}, false},
    };
    for (auto [p, inside] : cases) EXPECT_EQ(r.containsPoint(p), inside) << p.x << "," << p.y;
    EXPECT_FLOAT_EQ(eng::Point(3, 4).length(), 5.f);
    EXPECT_FLOAT_EQ(eng::Point(1, 1).distance({4, 5}), 5.f);
}

TEST(GeometryTest, ConcatAppliesTheInnerTransformFirstAndInvertedUndoesIt)
{
    // A new transform starts as the identity, so only the fields that differ are set.
    eng::AffineTransform scale;
    scale.a = 2;
    scale.d = 3;
    eng::AffineTransform shift;
    shift.tx = 5;
    shift.ty = -1;
    const eng::Point p(1, 1);
    // (1,1) scales to (2,3) and shifts to (7,2). The other order shifts to (6,0) first and then
    // scales to (12,0).
    EXPECT_EQ(shift.concat(scale).apply(p), eng::Point(7, 2));   // scale, then shift
    EXPECT_EQ(scale.concat(shift).apply(p), eng::Point(12, 0));  // shift, then scale

    eng::AffineTransform turn;  // a quarter turn with a shift
    turn.a = 0;
    turn.b = -1;
    turn.c = 1;
    turn.d = 0;
    turn.tx = 4;
    turn.ty = 2;
    const eng::AffineTransform all = turn.concat(shift.concat(scale));
    // The point is scaled to (6,-6), shifted to (11,-7) and then turned; the inverse has to undo
    // all three steps, within float rounding.
    const eng::Point back = all.inverted().apply(all.apply({3, -2}));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, -2, 1e-5);
}

TEST_F(RefTest, AFlatTransformInvertsToIdentityWithALogLine)
{
    eng::AffineTransform flat;
    // With a at 0 and b and c still 0, the determinant is 0: every x lands on the same value and
    // can't be recovered.
    flat.a = 0;
    flat.tx = 3;
    const eng::AffineTransform inv = flat.inverted();
    // The fallback is the plain identity, so not even the shift of 3 is undone.
    EXPECT_EQ(inv.apply({2, 3}), eng::Point(2, 3));
    EXPECT_TRUE(platform.logContains("not invertible"));
}

TEST_F(RefTest, LogLinesReachThePlatformAndTheObserver)
{
    std::vector<std::string> observed;
    // The observer refers to a local vector, so it must be removed before the test ends.
    eng::setLogObserver([&](const std::string& line) { observed.push_back(line); });
    eng::log("◆レベルが更新されました：%d", 3);
    // Long enough to show that a formatted line isn't cut at a small fixed buffer.
    const std::string longText(2000, 'x');
    eng::log("%s!", longText.c_str());
    eng::logAssert(true, "quiet");
    eng::logAssert(false, "sprite is null");
    eng::setLogObserver(nullptr);
    // Logged after the observer is gone: the platform still receives it, the observer doesn't.
    eng::logLine("after");

    const std::vector<std::string> expected = {"◆レベルが更新されました：3", longText + "!",
                                               "Assertion failed: sprite is null"};
    EXPECT_EQ(observed, expected);
    EXPECT_EQ(platform.log, (std::vector<std::string>{expected[0], expected[1], expected[2], "after"}));
}

TEST_F(RefTest, TheMessageBoxAndRandomSourceComeFromThePlatform)
{
    eng::messageBox("ExitAd", "command");
    EXPECT_EQ(platform.messageBoxes, (std::vector<std::pair<std::string, std::string>>{{"ExitAd", "command"}}));
    // The test platform's generator must match this seed, and nothing may have drawn from it
    // earlier in the test, since first draws are compared.
    std::mt19937 same(7);
    EXPECT_EQ(eng::arc4random(), same());
    EXPECT_TRUE(eng::hasPlatform());
}

// Uses no fixture, so no test platform is installed and the calls below reach the engine's
// fallback.
TEST(PlatformTest, WithoutAPlatformTheEngineStillAnswers)
{
    ASSERT_FALSE(eng::hasPlatform());
    eng::logLine("to stderr");
    eng::messageBox("text", "title");
    EXPECT_EQ(eng::platform().targetPlatform(), eng::TargetPlatform::Linux);
    EXPECT_NE(eng::arc4random(), eng::arc4random());
}

}  // namespace
