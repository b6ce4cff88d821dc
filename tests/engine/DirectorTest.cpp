// The director: running and replacing scenes, the cross-fade, the frame loop,
// the view's mapping of the window, draw-list batching and the application.
#include "TestPlatform.h"

#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/DrawList.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/TransitionCrossFade.h"
#include "engine/View.h"

#include <string>
#include <vector>

namespace {

using coretest::CoreTest;
using eng::Point;
using eng::Rect;
using eng::RefPtr;
using Journal = std::vector<std::string>;

// A scene that journals its stage handlers, frames and draws.
class JournalScene : public eng::Scene {
public:
    // The journal is borrowed, so it must outlive the scene. The new scene is handed to the
    // autorelease pool, which each frame drains: a caller that needs it past the next step must
    // have the director, a parent or a RefPtr hold it.
    static JournalScene* create(std::string name, Journal* journal)
    {
        auto* s = new JournalScene;
        s->name_ = std::move(name);
        s->journal_ = journal;
        s->init();
        s->autorelease();
        return s;
    }
    // The line is written before the base handler runs, so the journal shows the order in which
    // the director calls the handlers, whatever the base class sets off in turn.
    void onEnter() override
    {
        journal_->push_back(name_ + " enter");
        Scene::onEnter();
    }
    void onExit() override
    {
        journal_->push_back(name_ + " exit");
        Scene::onExit();
    }
    void onEnterTransitionDidFinish() override
    {
        journal_->push_back(name_ + " finished");
        Scene::onEnterTransitionDidFinish();
    }
    void tick(float) { journal_->push_back(name_ + " tick"); }
    // Adds nothing to the draw list and just notes the alpha passed down. The method is const,
    // hence the mutable field; -1 means not drawn yet, which no real alpha can be mistaken for.
    void draw(eng::DrawList&, const eng::AffineTransform&, float alpha) const override { lastAlpha = alpha; }
    mutable float lastAlpha = -1;

private:
    std::string name_;
    Journal* journal_ = nullptr;
};

class DirectorTest : public CoreTest {
protected:
    // All scenes of a test write to one journal, so a single comparison checks the order of events
    // across scenes.
    JournalScene* scene(const std::string& name) { return JournalScene::create(name, &journal); }
    Journal journal;
};

TEST_F(DirectorTest, RunWithSceneEntersItAndReplaceSceneDuringAFrameWaitsForTheFrameEnd)
{
    JournalScene* first = scene("first");
    director().runWithScene(first);
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_EQ(journal, (Journal{"first enter", "first finished"}));

    journal.clear();
    // Held by a RefPtr because the callback uses it later, inside the frame. The callback captures
    // by reference, so this variable has to live until the step has run.
    RefPtr<JournalScene> second = scene("second");
    first->schedule(&JournalScene::tick, 0.f);
    first->runAction(eng::CallFunc::create([&] {
        director().replaceScene(second);
        journal.push_back("asked");
    }));
    step(1);
    // "asked" comes before "first exit": replaceScene returned with the old scene still on stage,
    // and the exchange followed once the timers and actions of the frame were done.
    EXPECT_EQ(journal, (Journal{"first tick", "asked", "first exit", "second enter", "second finished"}));
    EXPECT_EQ(director().getRunningScene(), second.get());

    journal.clear();
    step(1);
    EXPECT_TRUE(journal.empty()) << "the replaced scene's timers were cleaned up";
}

TEST_F(DirectorTest, ReplaceSceneBetweenFramesTakesEffectAtOnce)
{
    director().runWithScene(scene("first"));
    journal.clear();
    JournalScene* second = scene("second");
    // No step follows: outside a frame the exchange is complete when the call returns.
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_EQ(journal, (Journal{"first exit", "second enter", "second finished"}));
}

TEST_F(DirectorTest, ACrossFadeEntersTheNewSceneFirstTicksBothAndExitsTheOldAtTheEnd)
{
    JournalScene* out = scene("out");
    director().runWithScene(out);
    JournalScene* in = scene("in");
    out->schedule(&JournalScene::tick, 0.f);
    in->schedule(&JournalScene::tick, 0.f);
    journal.clear();

    // The fade lasts 0.5 s. One step brings its progress to 0.5 and the second step completes it,
    // so the checks below see the middle and the end.
    auto* fade = eng::TransitionCrossFade::create(0.5f, in);
    director().replaceScene(fade);
    // The old scene has not exited and the new one has not finished entering; both lines come when
    // the fade ends.
    EXPECT_EQ(journal, (Journal{"in enter"}));
    EXPECT_EQ(director().getRunningScene(), fade);
    EXPECT_EQ(fade->getOutScene(), out);

    journal.clear();
    // No renderer is set here, so without this no draw list is built, draw is not called and
    // lastAlpha stays at -1.
    director().setAlwaysBuildDrawList(true);
    step(1);
    EXPECT_EQ(journal, (Journal{"out tick", "in tick"}));
    EXPECT_FLOAT_EQ(fade->getProgress(), 0.5f);
    EXPECT_FLOAT_EQ(out->lastAlpha, 0.5f);
    EXPECT_FLOAT_EQ(in->lastAlpha, 0.5f);

    journal.clear();
    // During the next step the running scene changes from the fade to the new scene; this
    // reference keeps the fade object alive past that change.
    RefPtr<eng::Scene> keepFade(fade);
    step(1);
    // Both scenes still tick in the last frame, before the old one exits and the new one gets its
    // finished call.
    EXPECT_EQ(journal, (Journal{"out tick", "in tick", "out exit", "in finished"}));
    EXPECT_EQ(director().getRunningScene(), in);

    journal.clear();
    step(1);
    EXPECT_EQ(journal, (Journal{"in tick"}));
    EXPECT_FLOAT_EQ(in->lastAlpha, 1.f);
}

TEST_F(DirectorTest, AReplaceDuringACrossFadeEndsItAndTakesBothScenesOffStage)
{
    director().runWithScene(scene("a"));
    director().replaceScene(eng::TransitionCrossFade::create(1.f, scene("b")));
    // One step leaves the 1 s fade unfinished, so the director is still running the transition
    // when the next replace arrives.
    step(1);
    journal.clear();
    director().replaceScene(scene("c"));
    // The scene that was fading in exits without a "b finished" line, since its transition was cut
    // short.
    EXPECT_EQ(journal, (Journal{"a exit", "b exit", "c enter", "c finished"}));
}

TEST_F(DirectorTest, AStoppedDrawingLoopRunsNothing)
{
    JournalScene* s = scene("s");
    director().runWithScene(s);
    s->schedule(&JournalScene::tick, 0.f);
    journal.clear();
    director().stopAnimation();
    step(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(director().frameCount(), 0u);
    director().startAnimation();
    step(1);
    // One tick, not four: the three steps made while stopped are not caught up.
    EXPECT_EQ(journal, (Journal{"s tick"}));
    EXPECT_EQ(director().frameCount(), 1u);
}

TEST_F(DirectorTest, EachFrameDrainsTheAutoreleasePool)
{
    // Nothing retains these two nodes, so the pool holds the last reference to each until the
    // frame drains it.
    eng::Node::create();
    eng::Node::create();
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 2u);
    step(1);
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 0u);
}

struct ViewCase {
    const char* name;
    eng::Size frame, design;
    eng::ResolutionPolicy policy;
    Rect viewport;
    Point windowPixel, designPoint;
};

// Window pixels count y downwards and design pixels upwards. Showing all of 320x480 in 640x1136
// takes the smaller scale, min(2, 2.37) = 2: the picture is 640x960 with bars of (1136 - 960) / 2
// = 88. The window's bottom left pixel (0, 1136) then lies (1136 - 88) / 2 = 524 below the
// design's top, at y = 480 - 524 = -44; points in a bar are not clamped.
TEST_F(DirectorTest, TheViewMapsWindowPixelsToDesignPixelsForBothPolicies)
{
    using eng::ResolutionPolicy;
    const ViewCase cases[] = {
        {"exact fit stretches",
         {640, 1136},
         {320, 480},
         ResolutionPolicy::ExactFit,
         {0, 0, 640, 1136},
         {0, 0},
         {0, 480}},
        {"exact fit, centre",
         {640, 1136},
         {320, 480},
         ResolutionPolicy::ExactFit,
         {0, 0, 640, 1136},
         {320, 568},
         {160, 240}},
        {"show all bars left and right",
         {800, 480},
         {320, 480},
         ResolutionPolicy::ShowAll,
         {240, 0, 320, 480},
         {240, 480},
         {0, 0}},
        {"show all bars top and bottom",
         {640, 1136},
         {320, 480},
         ResolutionPolicy::ShowAll,
         {0, 88, 640, 960},
         {640, 88},
         {320, 480}},
        {"show all, inside the bar",
         {640, 1136},
         {320, 480},
         ResolutionPolicy::ShowAll,
         {0, 88, 640, 960},
         {0, 1136},
         {0, -44}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::View& view = eng::View::shared();
        view.setFrameSize(c.frame.width, c.frame.height);
        view.setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_EQ(view.getViewportRect(), c.viewport);
        const Point p = view.convertToDesign(c.windowPixel);
        EXPECT_NEAR(p.x, c.designPoint.x, 1e-3);
        EXPECT_NEAR(p.y, c.designPoint.y, 1e-3);
        // The director reports the design size under either policy, not the window's size.
        EXPECT_EQ(director().getWinSize(), c.design);
    }
}

TEST_F(DirectorTest, TheWindowSizeIsTheFrameSizeUntilADesignSizeIsSet)
{
    EXPECT_EQ(director().getWinSize(), eng::Size(320, 480));
    director().setContentScaleFactor(2.f);
    // The size in pixels is the window size times the content scale factor: 320x480 times 2.
    EXPECT_EQ(director().getWinSizeInPixels(), eng::Size(640, 960));
    eng::View::shared().setDesignResolutionSize(320, 568, eng::ResolutionPolicy::ShowAll);
    EXPECT_EQ(director().getWinSize(), eng::Size(320, 568));
}

// --- drawing ----------------------------------------------------------------------

class CountingRenderer : public eng::Renderer {
public:
    // Keeps the count and not the list, so a test can tell both how often it was called and how
    // many draw calls each frame had.
    void render(const eng::DrawList& list) override { calls.push_back(list.drawCallCount()); }
    std::vector<std::size_t> calls;
};

TEST_F(DirectorTest, TheDrawListIsBuiltOnlyForARendererOrWhenAskedAndBatchesByTexture)
{
    eng::Texture* a = coretest::sheetTexture("packed.png", {32, 32});
    eng::Texture* b = coretest::sheetTexture("legacy.png", {32, 32});
    ASSERT_TRUE(a && b);
    auto sprite = [](eng::Texture* t) {
        return eng::Sprite::createWithSpriteFrame(
            eng::SpriteFrame::create(t, {0, 0, 8, 8}, false, {0, 0}, {8, 8}, 1.f));
    };
    eng::Scene* s = eng::Scene::create();
    // Only neighbours with the same texture share a command, which keeps the drawing order. The
    // runs of 2, 1 and 3 sprites take 6 indices a sprite: 12, 6 and 18, so the third command
    // starts at index 18. Four vertices a sprite make 24.
    for (eng::Texture* t : {a, a, b, a, a, a}) s->addChild(sprite(t));
    director().runWithScene(s);

    step(1);
    EXPECT_EQ(director().lastDrawList().drawCallCount(), 0u) << "nobody asked for one";

    CountingRenderer renderer;
    director().setRenderer(&renderer);
    step(1);
    EXPECT_EQ(renderer.calls, (std::vector<std::size_t>{3})) << "a a | b | a a a";
    const eng::DrawList& list = director().lastDrawList();
    EXPECT_EQ(list.vertices().size(), 24u);
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_EQ(list.commands()[2].firstIndex, 18u);
    EXPECT_EQ(list.commands()[1].texture, b);
    // The renderer is a local of this test, so the director must let go of it before it is
    // destroyed.
    director().setRenderer(nullptr);
}

TEST(DrawListTest, FansAddTrianglesAndABlendChangeStartsACommand)
{
    eng::DrawList list;
    const eng::Vertex v[5] = {};
    // Five vertices fan out from the first into three triangles, 0 1 2, 0 2 3 and 0 3 4: nine
    // indices, with 0 at position 3 and 3 at position 5.
    list.addFan(nullptr, v, 5);
    list.addFan(nullptr, v, 2);  // not a polygon: ignored
    // The texture is null as for the fan, so the blend mode alone forces the second command.
    list.addQuad(nullptr, {v[0], v[1], v[2], v[3]}, eng::BlendMode::Additive);
    ASSERT_EQ(list.drawCallCount(), 2u);
    EXPECT_EQ(list.commands()[0].indexCount, 9u);
    EXPECT_EQ(list.indices()[3], 0u);
    EXPECT_EQ(list.indices()[5], 3u);
    EXPECT_EQ(list.commands()[1].blend, eng::BlendMode::Additive);
    EXPECT_EQ(list.indices()[9], 5u) << "the quad's vertices follow the fan's";
    list.clear();
    EXPECT_EQ(list.drawCallCount(), 0u);
    EXPECT_TRUE(list.vertices().empty());
}

// --- application ------------------------------------------------------------------

class TestApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override
    {
        launched = true;
        return succeed;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // A test sets succeed to choose what the launch handler returns; launched shows that run
    // called it.
    bool succeed = true, launched = false;
};

TEST_F(DirectorTest, TheApplicationIsTheSharedInstanceAndRunCallsTheLaunchHandler)
{
    {
        // The inner block destroys the application before the last check, which expects the shared
        // pointer to be cleared with it.
        TestApp app;
        EXPECT_EQ(eng::Application::shared(), &app);
        EXPECT_EQ(app.getTargetPlatform(), eng::TargetPlatform::Android);
        // Stopped first, so that the isAnimating check below proves that run started the loop
        // again.
        director().stopAnimation();
        EXPECT_EQ(app.run(), 0);
        EXPECT_TRUE(app.launched);
        EXPECT_TRUE(director().isAnimating());
        app.succeed = false;
        // A launch handler that returns false turns into a non-zero result of run.
        EXPECT_NE(app.run(), 0);
    }
    EXPECT_EQ(eng::Application::shared(), nullptr);
}

}  // namespace
