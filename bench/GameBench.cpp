// The real game, played headless into its busiest state and measured frame
// by frame with the GLES2 renderer on Mesa's offscreen context (640 x 960,
// the desktop window's frame).
//
// A scripted player taps from the title through the mode select and the
// how-to into an endless game, drags treats down until level 6, then keeps
// playing for a minute of game time with the visitors and the tail cycle
// running: those frames are the busiest state. For each of them the
// benchmark times the update (input, timers, actions, Box2D; the Box2D step
// separately, through the linker's --wrap), the draw-list building and the
// GL submission, counts the heap allocations of each phase (ours apart from
// the GL driver's, see AllocationCounter.h) and the draw calls beside the
// fewest the draw order allows. The screen changes are timed the same way
// and on the wall clock too (a wait for a texture still decoding costs no CPU
// but is a late frame), with the share of the worst frame spent making and
// filling textures (glTexImage2D and glTexSubImage2D, wrapped too) and the
// texture storage it made: the tap-through, then, after the busiest state,
// a pause, the way back to the title and a second game, which starts from
// the mode select (the how-to has been shown). As in the desktop player, the
// GL driver's texture storage lands on pages faulted in ahead
// (render/WarmHeap.h). The log, sounds and message boxes
// are recorded as in tobrix-sim and the tests. Times are the main thread's CPU time
// (the rasteriser's threads finish each frame off the clock); the first frame
// after launch is wall-clock time.
//
// Run: cmake -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release --target game_bench
//      build-release/bench/game_bench
//      build-release/bench/game_bench --record bench/busiest.sim   # the game played, as a tobrix-sim script
#include "AllocationCounter.h"
#include "GamePlayer.h"

#include "ScriptRecorder.h"
#include "platform/headless/TempFolder.h"
#include "render/GLES2Renderer.h"
#include "render/OffscreenContext.h"
#include "render/WarmHeap.h"

#include "App/ZVNApplication.h"
#include "Parts/ZVNCatSprite.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameScene.h"
#include "engine/Engine.h"

#include <GLES2/gl2.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// --- the Box2D step, timed where the game calls it ---------------------------

namespace {

double g_box2dSeconds = 0;

// CPU time of the calling thread: what a frame costs, whatever else the machine runs.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

extern "C" void __real__ZN7b2World4StepEfii(b2World* world, float dt, int velocityIterations, int positionIterations);
extern "C" void __wrap__ZN7b2World4StepEfii(b2World* world, float dt, int velocityIterations, int positionIterations)
{
    const double start = cpuSeconds();
    __real__ZN7b2World4StepEfii(world, dt, velocityIterations, positionIterations);
    g_box2dSeconds += cpuSeconds() - start;
}

// --- texture uploads, timed where the renderer makes and fills a texture ------

namespace {

double g_uploadSeconds = 0;
std::size_t g_uploadBytes = 0;  // of texture storage made

}  // namespace

extern "C" void __real_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                                    GLint border, GLenum format, GLenum type, const void* pixels);
extern "C" void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                                    GLint border, GLenum format, GLenum type, const void* pixels)
{
    const double start = cpuSeconds();
    __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    g_uploadSeconds += cpuSeconds() - start;
    g_uploadBytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

extern "C" void __real_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                       GLenum format, GLenum type, const void* pixels);
extern "C" void __wrap_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                       GLenum format, GLenum type, const void* pixels)
{
    const double start = cpuSeconds();
    __real_glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
    g_uploadSeconds += cpuSeconds() - start;
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBusyLevel = 6;
constexpr std::uint32_t kSeed = 7;
constexpr int kMeasuredFrames = 3600;  // one minute of game time
constexpr int kMaxPlayFrames = 60 * 60 * 20;

struct Frame {
    double update = 0, box2d = 0, drawList = 0, submit = 0;  // seconds
    double wall = 0;              // the three phases on the wall clock (waits for decoding workers included)
    double upload = 0;            // of the three, making and filling textures (glTexImage2D, glTexSubImage2D)
    std::size_t uploadBytes = 0;  // of texture storage made
    bench::AllocationCounts updateAllocs, drawListAllocs, submitAllocs;
    std::size_t drawCalls = 0, fewestDrawCalls = 0;
    bool drag = false, catChange = false, visitor = false, sound = false, capture = false, refill = false;
    std::size_t oursAllocations() const { return updateAllocs.ours + drawListAllocs.ours + submitAllocs.ours; }
};

bench::AllocationCounts operator-(bench::AllocationCounts a, bench::AllocationCounts b)
{
    return {a.ours - b.ours, a.others - b.others};
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Fewest draw calls the draw order allows: runs of one texture and blend mode.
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

// The texture runs of a draw list, e.g. "game_parts1 game_parts2 (additive) ...".
std::string runNames(const eng::DrawList& list)
{
    std::string names;
    const eng::DrawCommand* previous = nullptr;
    for (const eng::DrawCommand& command : list.commands()) {
        if (command.indexCount == 0) continue;
        if (previous && previous->texture == command.texture && previous->blend == command.blend) continue;
        std::string name = command.texture ? command.texture->path() : std::string("(solid)");
        name = name.substr(name.find_last_of('/') + 1);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
        if (command.blend == eng::BlendMode::Additive) name += " (additive)";
        names += (names.empty() ? "" : " > ") + name;
        previous = &command;
    }
    return names;
}

class Bench {
public:
    Bench()
    {
        eng::HeadlessOptions options;
        options.seed = kSeed;
        options.dataDir = data_.path();
        options.frameSize = {640, 960};
        platform_ = std::make_unique<eng::HeadlessPlatform>(options);
        // As the desktop player starts: the first frame's texture storage on
        // pages faulted in while the context is made (the later screens' after
        // the first frame, see tapThrough()).
        eng::WarmHeap firstFrame(eng::WarmHeap::kFirstFrameBytes);
        context_ = std::make_unique<eng::OffscreenContext>(640, 960);
        if (context_->isValid()) renderer_ = std::make_unique<eng::GLES2Renderer>();
        firstFrame.handOver();
        app_ = std::make_unique<ZVNApplication>();
        player_ = std::make_unique<bench::GamePlayer>(*platform_);
    }
    ~Bench()
    {
        if (context_ && context_->isValid()) context_->makeCurrent();
        renderer_.reset();
        context_.reset();
        player_.reset();
        platform_.reset();
        app_.reset();
    }

    bool ready() const { return renderer_ && renderer_->isReady(); }
    // Writes the game played, from launch to the end of the busiest minute, as
    // a tobrix-sim script (the same busiest state for other builds to replay).
    bool record(const std::string& path, std::string& error)
    {
        if (!recorder_.open(path, {kSeed, "android", 640, 960, platform_->dt()}, error)) return false;
        platform_->onInput = [this](const eng::InputEvent& event) { recorder_.take(event); };
        return true;
    }

    int run();

private:
    // `tap`: a tap's touch goes down before the first frame of a step and up before the second.
    Frame frame(bool play, const eng::Point* tap = nullptr, int frameOfStep = 0);
    void tapThrough();
    // Times `frames` frames (a tap, if any, goes down in the first and up in the second).
    void timeScreenChange(const char* name, const eng::Point* tap, int frames,
                          const std::function<void()>& afterFrame = {});
    void backToTitle();
    void startAgain();
    bool playToBusyState();
    void measure();
    void report() const;

    std::size_t recordedSounds()
    {
        eng::RecordingAudio& audio = platform_->recordedAudio();
        return audio.calls().size() + audio.droppedCalls();
    }

    ZVNGameMainLayer* layer() const
    {
        ZVNGameScene* scene = ZVNGameScene::sharedInstance();
        return scene ? scene->getMainLayer() : nullptr;
    }

    const eng::TempFolder data_{"tobrix-game-bench"};  // the game's stored settings
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::GLES2Renderer> renderer_;
    std::unique_ptr<ZVNApplication> app_;
    std::unique_ptr<bench::GamePlayer> player_;
    std::unique_ptr<eng::WarmHeap> laterPages_;  // touched after the first frame, handed over at a frame's start
    tobrix::ScriptRecorder recorder_;

    struct ScreenChange {
        const char* name;
        double worstFrame;
        double worstWall;
        double total;
        int frames;
        double textureMiB;   // uploaded at the end of the step
        double worstUpload;  // of the worst frame: making and filling textures, and the storage it made
        double worstUploadMiB;
        int worstAt;                      // the worst frame's number, 0 the frame of the tap's touch-down
        std::vector<double> firstFrames;  // CPU of the first kFirstFrames, and their uploads
        std::vector<double> firstUploads;
    };
    static constexpr int kFirstFrames = 6;
    std::vector<ScreenChange> screenChanges_;
    double firstFrame_ = 0;
    double busiestTextureMiB_ = 0;  // uploaded at the end of the busiest state
    std::vector<Frame> measured_;
    std::size_t mostDrawCalls_ = 0;
    std::string mostDrawCallRuns_;  // the texture runs of the first frame with the most draw calls
    double playGameSeconds_ = 0, playUpdateSeconds_ = 0;
    int treatsMin_ = 1000, treatsMax_ = 0, birdFrames_ = 0, flyFrames_ = 0, tailFrames_ = 0;
    int levelMin_ = 100, levelMax_ = 0;
};

// One frame: input (when playing), update, draw list, GL submission.
Frame Bench::frame(bool play, const eng::Point* tap, int frameOfStep)
{
    eng::Director& director = eng::Director::instance();
    ZVNGameMainLayer* play_layer = play ? layer() : nullptr;
    ZVNCatSprite* cat = play_layer ? play_layer->getCat() : nullptr;
    const int catBefore = cat ? static_cast<int>(cat->getState()) : -1;
    const int capturedBefore = play_layer ? play_layer->getCapturedCount() : 0;
    const std::size_t treatsBefore = play_layer ? play_layer->getItems().count() : 0;
    const bool birdBefore = play_layer && play_layer->getIsBirdAppearing();
    const bool flyBefore = play_layer && play_layer->getIsFlyAppearing();
    const std::size_t soundsBefore = recordedSounds();

    // The desktop player's frame start: the later screens' pages handed over once touched.
    if (laterPages_ && laterPages_->handOverIfTouched()) laterPages_.reset();
    Frame f;
    const bench::AllocationCounts a0 = bench::allocationCounts();
    const double box2dBefore = g_box2dSeconds;
    const double uploadBefore = g_uploadSeconds;
    const std::size_t uploadBytesBefore = g_uploadBytes;
    const Clock::time_point wallStart = Clock::now();
    const double t0 = cpuSeconds();
    // Input is part of the frame: a tap's handlers (a scene change) are timed with it.
    if (tap && frameOfStep == 0) platform_->touchDown(*tap);
    if (tap && frameOfStep == 1) platform_->touchUp(*tap);
    if (play_layer) player_->beforeFrame(*play_layer);
    if (recorder_.isOpen()) recorder_.take(eng::InputEvent{eng::InputEvent::Kind::Frame, {}, platform_->dt()});
    director.mainLoop(platform_->dt());
    const double t1 = cpuSeconds();
    const bench::AllocationCounts a1 = bench::allocationCounts();
    director.buildDrawList();
    const double t2 = cpuSeconds();
    const bench::AllocationCounts a2 = bench::allocationCounts();
    renderer_->render(director.lastDrawList());
    const double t3 = cpuSeconds();
    f.wall = seconds(wallStart, Clock::now());
    const bench::AllocationCounts a3 = bench::allocationCounts();
    glFinish();  // the rasteriser's threads finish off the clock

    f.update = t1 - t0;
    f.box2d = g_box2dSeconds - box2dBefore;
    f.upload = g_uploadSeconds - uploadBefore;
    f.uploadBytes = g_uploadBytes - uploadBytesBefore;
    f.drawList = t2 - t1;
    f.submit = t3 - t2;
    f.updateAllocs = a1 - a0;
    f.drawListAllocs = a2 - a1;
    f.submitAllocs = a3 - a2;
    f.drawCalls = renderer_->lastDrawCalls();
    f.fewestDrawCalls = textureRuns(director.lastDrawList());
    if (play_layer && play_layer == layer()) {
        f.drag = player_->moved();
        f.catChange = cat && static_cast<int>(cat->getState()) != catBefore;
        f.capture = play_layer->getCapturedCount() != capturedBefore;
        f.refill = play_layer->getItems().count() > treatsBefore;
        f.visitor = play_layer->getIsBirdAppearing() != birdBefore || play_layer->getIsFlyAppearing() != flyBefore;
        f.sound = recordedSounds() != soundsBefore;
    }
    return f;
}

void Bench::tapThrough()
{
    struct Step {
        const char* screen;  // what the frames after the tap show
        eng::Point tap;
        int frames;
    };
    // Title -> endless mode -> how-to -> the game (lead-in and start).
    const Step steps[] = {
        {"title", {0, 0}, 60},
        {"title -> mode select", {160, 138}, 60},
        {"mode select -> how-to", {160, 160}, 60},
        {"how-to -> game", {160, 87}, 240},
    };
    const Clock::time_point launch = Clock::now();
    platform_->launch();
    bool first = true;
    for (const Step& step : steps) {
        timeScreenChange(step.screen, step.tap.x != 0 ? &step.tap : nullptr, step.frames, [&] {
            if (!first) return;
            // As in the desktop player: the later screens' pages touched after the first frame.
            laterPages_ = std::make_unique<eng::WarmHeap>(eng::WarmHeap::kLaterBytes);
            firstFrame_ = seconds(launch, Clock::now());
            first = false;
        });
    }
}

void Bench::timeScreenChange(const char* name, const eng::Point* tap, int frames,
                             const std::function<void()>& afterFrame)
{
    ScreenChange change{name, 0, 0, 0, frames, 0, 0, 0, 0, {}, {}};
    for (int i = 0; i < frames; ++i) {
        const Frame f = frame(false, tap, i);
        const double cpu = f.update + f.drawList + f.submit;
        if (afterFrame) afterFrame();
        if (i < kFirstFrames) {
            change.firstFrames.push_back(cpu);
            change.firstUploads.push_back(f.upload);
        }
        if (cpu > change.worstFrame) {
            change.worstAt = i;
            change.worstUpload = f.upload;
            change.worstUploadMiB = static_cast<double>(f.uploadBytes) / (1024.0 * 1024.0);
        }
        change.worstFrame = std::max(change.worstFrame, cpu);
        change.worstWall = std::max(change.worstWall, f.wall);
        change.total += cpu;
    }
    change.textureMiB = static_cast<double>(renderer_->textures().uploadedBytes()) / (1024.0 * 1024.0);
    screenChanges_.push_back(change);
}

void Bench::backToTitle()
{
    // What the pause layer's buttons call (between frames, as a tap's handler runs).
    ZVNGameScene* scene = ZVNGameScene::sharedInstance();
    if (!scene) return;
    scene->onPause();
    timeScreenChange("game -> pause", nullptr, 30);
    scene->onGotoTop();
    timeScreenChange("pause -> title", nullptr, 120);
}

void Bench::startAgain()
{
    // The next game goes straight from the mode select: the how-to has been shown.
    const eng::Point mode{160, 138}, endless{160, 160};
    timeScreenChange("title -> mode select", &mode, 60);
    timeScreenChange("mode select -> game", &endless, 240);
}

bool Bench::playToBusyState()
{
    for (int i = 0; i < kMaxPlayFrames; ++i) {
        ZVNGameMainLayer* l = layer();
        if (!l || l->getIsGameoverRun()) return false;
        if (l->getLevel() >= kBusyLevel) return true;
        const Frame f = frame(true);
        playGameSeconds_ += platform_->dt();
        playUpdateSeconds_ += f.update;
    }
    return false;
}

void Bench::measure()
{
    player_->allowFlicks(true);
    measured_.reserve(kMeasuredFrames);
    for (int i = 0; i < kMeasuredFrames; ++i) {
        ZVNGameMainLayer* l = layer();
        if (!l || l->getIsGameoverRun()) return;
        const Frame f = frame(true);
        playGameSeconds_ += platform_->dt();
        playUpdateSeconds_ += f.update;
        measured_.push_back(f);
        if (f.drawCalls > mostDrawCalls_) {
            mostDrawCalls_ = f.drawCalls;
            mostDrawCallRuns_ = runNames(eng::Director::instance().lastDrawList());
        }
        const int treats = static_cast<int>(l->getItems().count());
        treatsMin_ = std::min(treatsMin_, treats);
        treatsMax_ = std::max(treatsMax_, treats);
        levelMin_ = std::min(levelMin_, l->getLevel());
        levelMax_ = std::max(levelMax_, l->getLevel());
        birdFrames_ += l->getIsBirdAppearing() ? 1 : 0;
        flyFrames_ += l->getIsFlyAppearing() ? 1 : 0;
        tailFrames_ += l->getIsAddingItems() ? 1 : 0;
    }
    busiestTextureMiB_ = static_cast<double>(renderer_->textures().uploadedBytes()) / (1024.0 * 1024.0);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

template <typename Field>
void printTiming(const char* name, const std::vector<Frame>& frames, Field field)
{
    std::vector<double> v;
    for (const Frame& f : frames) v.push_back(field(f) * 1e6);
    std::printf("  %-22s %8.1f %8.1f %8.1f\n", name, percentile(v, 0.5), percentile(v, 0.99), percentile(v, 1.0));
}

template <typename Pick>
void printAllocations(const char* name, const std::vector<Frame>& frames, Pick pick)
{
    int count = 0, allocating = 0;
    std::size_t ours = 0, most = 0, driver = 0;
    for (const Frame& f : frames) {
        if (!pick(f)) continue;
        ++count;
        const std::size_t n = f.oursAllocations();
        ours += n;
        most = std::max(most, n);
        allocating += n ? 1 : 0;
        driver += f.submitAllocs.others + f.updateAllocs.others + f.drawListAllocs.others;
    }
    std::printf("  %-34s %6d %9zu %9d %9zu %9.2f\n", name, count, ours, allocating, most,
                count ? static_cast<double>(driver) / count : 0.0);
}

void Bench::report() const
{
    const std::vector<Frame>& m = measured_;
    std::printf("first frame after launch (in process, headless): %.1f ms\n", firstFrame_ * 1e3);
    std::printf("\nscreen changes (CPU per frame: update + draw list + GL submission, ms)\n");
    std::printf("  %-24s %8s %4s %8s %7s %16s %12s %24s\n", "frames after", "worst", "at", "total", "frames",
                "textures (MiB)", "worst wall", "worst's uploads (storage)");
    for (const ScreenChange& c : screenChanges_)
        std::printf("  %-24s %8.2f %4d %8.1f %7d %16.1f %12.2f %10.2f (%4.1f MiB)\n", c.name, c.worstFrame * 1e3,
                    c.worstAt, c.total * 1e3, c.frames, c.textureMiB, c.worstWall * 1e3, c.worstUpload * 1e3,
                    c.worstUploadMiB);
    std::printf("  (goal at 120 Hz: no frame over 8.33 ms; \"at\": frames after the tap's touch-down)\n");
    std::printf("  first frames, CPU (of which uploads), ms:\n");
    for (const ScreenChange& c : screenChanges_) {
        std::printf("  %-24s", c.name);
        for (std::size_t i = 0; i < c.firstFrames.size(); ++i)
            std::printf(" %6.2f (%5.2f)", c.firstFrames[i] * 1e3, c.firstUploads[i] * 1e3);
        std::printf("\n");
    }

    std::printf("\nbusiest state: %zu frames, level %d-%d, %d-%d treats, bird on stage %d frames, fly %d, tail "
                "cycle %d\n",
                m.size(), levelMin_, levelMax_, treatsMin_, treatsMax_, birdFrames_, flyFrames_, tailFrames_);
    std::printf("  %-22s %8s %8s %8s   (microseconds per frame)\n", "", "median", "p99", "max");
    printTiming("update", m, [](const Frame& f) { return f.update; });
    printTiming("  of which Box2D step", m, [](const Frame& f) { return f.box2d; });
    printTiming("draw list", m, [](const Frame& f) { return f.drawList; });
    printTiming("GL submission", m, [](const Frame& f) { return f.submit; });
    double box2d = 0, cpu = 0;
    for (const Frame& f : m) {
        box2d += f.box2d;
        cpu += f.update + f.drawList;
    }
    std::printf("  Box2D step share of update + draw list: %.0f %%\n", cpu > 0 ? 100.0 * box2d / cpu : 0.0);
    std::printf("  texture memory: %.1f MiB\n", busiestTextureMiB_);

    std::vector<double> calls, fewest;
    for (const Frame& f : m) {
        calls.push_back(static_cast<double>(f.drawCalls));
        fewest.push_back(static_cast<double>(f.fewestDrawCalls));
    }
    std::printf("  draw calls: median %.0f, max %.0f; fewest the draw order allows: median %.0f, max %.0f\n",
                percentile(calls, 0.5), percentile(calls, 1.0), percentile(fewest, 0.5), percentile(fewest, 1.0));
    std::printf("  texture runs of a frame with the most: %s\n", mostDrawCallRuns_.c_str());

    std::printf(
        "\nheap allocations in the busiest state, every record on (malloc, calloc, realloc, memalign, strdup, new)\n");
    std::printf("  %-34s %6s %9s %9s %9s %9s\n", "frames", "count", "ours", "with any", "most", "driver/f");
    const auto steady = [](const Frame& f) { return !f.capture && !f.refill; };
    printAllocations("steady (no capture, no refill)", m, steady);
    printAllocations("  with a drag", m, [&](const Frame& f) { return steady(f) && f.drag; });
    printAllocations("  with a cat state change", m, [&](const Frame& f) { return steady(f) && f.catChange; });
    printAllocations("  with a visitor arriving/leaving", m, [&](const Frame& f) { return steady(f) && f.visitor; });
    printAllocations("  with a sound", m, [&](const Frame& f) { return steady(f) && f.sound; });
    printAllocations("capture", m, [](const Frame& f) { return f.capture; });
    printAllocations("refill (the tail brings treats)", m, [](const Frame& f) { return f.refill; });

    std::printf("\nupdate alone (no drawing) over the %.0f game seconds played: %.0f x real time\n", playGameSeconds_,
                playUpdateSeconds_ > 0 ? playGameSeconds_ / playUpdateSeconds_ : 0.0);
}

int Bench::run()
{
    tapThrough();
    if (!layer()) {
        std::fprintf(stderr, "game_bench: the tap-through did not reach a game\n");
        return 1;
    }
    if (!playToBusyState()) {
        std::fprintf(stderr, "game_bench: the game ended (or stalled) before level %d\n", kBusyLevel);
        return 1;
    }
    measure();
    if (measured_.size() < kMeasuredFrames) {
        std::fprintf(stderr, "game_bench: the game ended after %zu measured frames\n", measured_.size());
        return 1;
    }
    if (recorder_.isOpen()) {
        // The way back to the title is called, not played: the recording ends here.
        recorder_.command("state");
        platform_->onInput = nullptr;
        std::string error;
        if (!recorder_.close(error)) {
            std::fprintf(stderr, "game_bench: --record: %s\n", error.c_str());
            return 1;
        }
    }
    backToTitle();
    startAgain();
    report();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::initAllocationCounter();
    const bool recording = argc == 3 && std::string(argv[1]) == "--record";
    if (argc != 1 && !recording) {
        std::fprintf(stderr, "usage: game_bench [--record SCRIPT]\n");
        return 2;
    }
    Bench bench;
    if (!bench.ready()) {
        std::fprintf(stderr, "game_bench: no GLES2 context (Mesa's surfaceless EGL is needed)\n");
        return 1;
    }
    std::string error;
    if (recording && !bench.record(argv[2], error)) {
        std::fprintf(stderr, "game_bench: --record: %s\n", error.c_str());
        return 1;
    }
    return bench.run();
}
