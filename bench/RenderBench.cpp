// Drawing the play screen in its busiest state: a full pile of treats, a
// bird and the fly on stage, the tail sweeping and the HUD, on the desktop
// window's 640 x 960 frame with the real GLES2 renderer (offscreen, Mesa).
//
// Reports the CPU time per frame to build the draw list and to build and
// submit it, the heap allocations per frame, the draw calls per frame, and
// the fewest draw calls the draw order and sheet assignment allow (runs of
// one texture and blend mode along the draw order); the last two should be
// equal. Run build/bench/render_bench.
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/TempFolder.h"
#include "render/GLES2Renderer.h"
#include "render/OffscreenContext.h"

#include "App/ZVNApplication.h"
#include "Platform/DesktopUtils.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameScene.h"
#include "engine/Engine.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>

namespace {

std::atomic<std::size_t> g_allocations{0};

void* countedAllocation(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kFullPile = 12;

// The game launched headless and played into the busiest play screen.
class BusyPlayScreen {
public:
    BusyPlayScreen()
    {
        eng::HeadlessOptions options;
        options.seed = 7;
        options.dataDir = data_.path();
        options.frameSize = {640, 960};
        platform_ = std::make_unique<eng::HeadlessPlatform>(options);
        app_ = std::make_unique<ZVNApplication>();
        platform_->launch();
        // Title -> endless mode -> how-to -> a running game.
        platform_->step(10);
        platform_->tap({160, 138});
        platform_->advance(1);
        platform_->tap({160, 160});
        platform_->advance(1);
        platform_->tap({160, 87});
        platform_->advance(4);

        ZVNGameScene* scene = ZVNGameScene::sharedInstance();
        layer_ = scene ? scene->getMainLayer() : nullptr;
        if (!layer_) return;
        int missing = kFullPile - static_cast<int>(layer_->getItems().count());
        if (missing > 0) layer_->createItems(missing);
        platform_->advance(2);  // the pile settles
        layer_->addItems();     // the tail sweeps in three more
        layer_->appearCrow();
        layer_->appearFly();
        platform_->advance(0.3);
        DesktopUtils::sharedDesktopUtils()->clearRequests();  // host requests of the set-up are not measured

        context_ = std::make_unique<eng::OffscreenContext>(640, 960);
        if (context_->isValid()) renderer_ = std::make_unique<eng::GLES2Renderer>();
    }
    ~BusyPlayScreen()
    {
        if (context_ && context_->isValid()) context_->makeCurrent();
        renderer_.reset();
        context_.reset();
        platform_.reset();
        app_.reset();
    }

    bool ready() const { return layer_ && renderer_ && renderer_->isReady(); }
    ZVNGameMainLayer& layer() { return *layer_; }
    eng::GLES2Renderer& renderer() { return *renderer_; }

private:
    const eng::TempFolder data_{"tobrix-render-bench"};  // the game's stored settings
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    std::unique_ptr<ZVNApplication> app_;
    ZVNGameMainLayer* layer_ = nullptr;
    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::GLES2Renderer> renderer_;
};

BusyPlayScreen& playScreen()
{
    static BusyPlayScreen screen;
    return screen;
}

// Fewest draw calls the draw order allows: commands that share texture and
// blend mode with the one before them could have been the same call.
std::size_t textureRuns(const eng::DrawList& list)
{
    std::size_t runs = 0;
    const eng::DrawCommand* previous = nullptr;
    for (const eng::DrawCommand& command : list.commands()) {
        if (command.indexCount == 0) continue;
        if (!previous || previous->texture != command.texture || previous->blend != command.blend) ++runs;
        previous = &command;
    }
    return runs;
}

void reportScene(benchmark::State& state, BusyPlayScreen& screen, const eng::DrawList& list)
{
    std::set<const eng::Texture*> textures;
    for (const eng::DrawCommand& command : list.commands()) textures.insert(command.texture);
    state.counters["min_draw_calls"] = static_cast<double>(textureRuns(list));
    state.counters["quads"] = static_cast<double>(list.vertices().size() / 4);
    state.counters["textures"] = static_cast<double>(textures.size());
    state.counters["treats"] = static_cast<double>(screen.layer().getItems().count());
    state.counters["bird"] = screen.layer().getIsBirdAppearing() ? 1 : 0;
    state.counters["fly"] = screen.layer().getIsFlyAppearing() ? 1 : 0;
    state.counters["tail"] = screen.layer().getIsAddingItems() ? 1 : 0;
}

void BM_PlayScreenBuildDrawList(benchmark::State& state)
{
    BusyPlayScreen& screen = playScreen();
    if (!screen.ready()) {
        state.SkipWithError("the busy play screen could not be set up (see the log)");
        return;
    }
    eng::Director& director = eng::Director::instance();
    director.buildDrawList();  // steady capacity
    const std::size_t before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        director.buildDrawList();
        benchmark::DoNotOptimize(director.lastDrawList().drawCallCount());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames) : 0;
    state.counters["draw_commands"] = static_cast<double>(director.lastDrawList().drawCallCount());
    reportScene(state, screen, director.lastDrawList());
}
BENCHMARK(BM_PlayScreenBuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_PlayScreenBuildAndSubmit(benchmark::State& state)
{
    BusyPlayScreen& screen = playScreen();
    if (!screen.ready()) {
        state.SkipWithError("the busy play screen could not be set up (see the log)");
        return;
    }
    eng::Director& director = eng::Director::instance();
    director.buildDrawList();
    screen.renderer().render(director.lastDrawList());  // textures uploaded, buffers grown
    glFinish();
    const std::size_t before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        director.buildDrawList();
        screen.renderer().render(director.lastDrawList());
        // The rasteriser works on other threads; only the submitting side is timed.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames) : 0;
    state.counters["draw_calls"] = static_cast<double>(screen.renderer().lastDrawCalls());
    reportScene(state, screen, director.lastDrawList());
}
BENCHMARK(BM_PlayScreenBuildAndSubmit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
