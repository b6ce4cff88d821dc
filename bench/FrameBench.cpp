// One engine frame of a busy scene: 200 nodes (sprites), 100 of them running
// endless action sequences, a few timers and per-frame updates, and the draw
// list built every frame. Reports the time per frame and the heap allocations
// per frame; a steady frame should allocate nothing.
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/TempFolder.h"

#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_allocations{0};

}  // namespace

// Every allocation of the process is counted; the benchmark reads the
// difference across its measured frames.
namespace {
void* countedAllocation(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void releaseAllocation(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* p) noexcept { releaseAllocation(p); }
void operator delete[](void* p) noexcept { releaseAllocation(p); }
void operator delete(void* p, std::size_t) noexcept { releaseAllocation(p); }
void operator delete[](void* p, std::size_t) noexcept { releaseAllocation(p); }

namespace {

constexpr int kNodes = 200;
constexpr int kActions = 100;

// A node with a per-frame update and a repeating timer, like the game's layers.
class BusyLayer : public eng::Layer {
public:
    void update(float dt) override { elapsed_ += dt; }
    void onPoll(float) { ++polls_; }

private:
    float elapsed_ = 0;
    int polls_ = 0;
};

eng::Action* endlessMotion(int i)
{
    const float dx = static_cast<float>(i % 7) - 3.f;
    return eng::RepeatForever::create(eng::Sequence::create({
        eng::MoveBy::create(0.5f, {dx, 4}),
        eng::Spawn::create({eng::ScaleTo::create(0.25f, 1.2f), eng::FadeTo::create(0.25f, 128)}),
        eng::CallFunc::create([] {}),
        eng::MoveBy::create(0.5f, {-dx, -4}),
        eng::Spawn::create({eng::ScaleTo::create(0.25f, 1.f), eng::FadeTo::create(0.25f, 255)}),
    }));
}

void BM_SteadyFrame(benchmark::State& state)
{
    const eng::TempFolder data("tobrix-bench");
    eng::HeadlessOptions options;
    options.dataDir = data.path();
    eng::HeadlessPlatform platform(options);
    eng::FileUtils::instance().setSearchPaths({"sd"});
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("cmm_parts1.plist");

    eng::Scene* scene = eng::Scene::create();
    auto* layer = new BusyLayer;
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    layer->scheduleUpdate();
    layer->schedule(&BusyLayer::onPoll, 0.03f);
    for (int i = 0; i < kNodes; ++i) {
        eng::Sprite* sprite =
            eng::Sprite::createWithSpriteFrameName(i % 2 ? "cmm_btn_back_w_u.png" : "cmm_btn_back_w_d.png");
        if (!sprite) sprite = eng::Sprite::create();
        sprite->setPosition(static_cast<float>(i % 20) * 16.f, static_cast<float>(i / 20) * 40.f);
        layer->addChild(sprite, i % 5);
        if (i < kActions) sprite->runAction(endlessMotion(i));
    }
    eng::Director& director = eng::Director::instance();
    director.setAlwaysBuildDrawList(true);
    director.runWithScene(scene);
    // Warm up: vectors reach their steady capacity, the pool empties.
    for (int i = 0; i < 120; ++i) director.mainLoop(1.f / 60);

    const std::size_t before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        director.mainLoop(1.f / 60);
        benchmark::DoNotOptimize(director.lastDrawList().drawCallCount());
        ++frames;
    }
    const std::size_t allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["draw_calls"] = static_cast<double>(director.lastDrawList().drawCallCount());
    state.counters["running_actions"] = kActions;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
