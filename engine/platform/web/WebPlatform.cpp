#include "platform/web/WebPlatform.h"

#include "platform/web/WebPage.h"

#include "render/GLES2Renderer.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace eng {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kSettingsFolder = "/tobrix-data";
constexpr const char* kSettingsFile = "/tobrix-data/settings.json";
constexpr const char* kSettingsName = "settings.json";
constexpr const char* kSettingsKey = "tobrix/settings.json";
// The settings' copies aside (settings.json.bad-N) outlast the page in three
// slots of localStorage, named in an index, one name a line.
constexpr const char* kCopiesIndexKey = "tobrix/settings.json.copies";
constexpr const char* kCopiesIndexFile = "/tmp/tobrix-copies";
constexpr int kCopySlots = 3;
constexpr std::size_t kFrameTimes = 600;
// A sheet's pixels a frame fills ahead: about a quarter of a large play sheet (measured in
// tools/web/bench-screens.mjs; a band takes under a millisecond of the main thread).
constexpr std::size_t kFillBandBytes = std::size_t(2) << 20;
constexpr const char* kQuitQuestion = "Quit tobrix?";

enum Phase { kDown, kMove, kUp, kCancel };

WebPlatform* current = nullptr;  // the page's one platform, for its call-backs
// The animation frame loop that runs the game (0 none). Each start begins a
// loop of its own number; a loop whose number is no longer this one ends at
// its next frame, as the browser's loop ends only when its call-back says so.
std::uintptr_t runningFrameLoop = 0;
std::uintptr_t frameLoopsStarted = 0;

std::string copySlotKey(int slot) { return "tobrix/settings.json.copy-" + std::to_string(slot); }

// A name a copy aside of the settings may have, by the stored settings' own
// rule; the index comes from storage the page does not control, so nothing
// else is written to the folder.
bool isCopyName(const std::string& name) { return UserDefault::copyAsideNumber(name, kSettingsName) >= 0; }

// The copies aside in the settings folder, oldest first (the newest kCopySlots
// of them: the stored settings keep no more).
std::vector<std::string> copiesInFolder()
{
    std::vector<std::pair<long, std::string>> copies;
    if (DIR* dir = ::opendir(kSettingsFolder)) {
        while (const dirent* entry = ::readdir(dir)) {
            const long number = UserDefault::copyAsideNumber(entry->d_name, kSettingsName);
            if (number >= 0) copies.emplace_back(number, entry->d_name);
        }
        ::closedir(dir);
    }
    std::sort(copies.begin(), copies.end());
    const std::size_t first = copies.size() > static_cast<std::size_t>(kCopySlots) ? copies.size() - kCopySlots : 0;
    std::vector<std::string> names;
    for (std::size_t i = first; i < copies.size(); ++i) names.push_back(copies[i].second);
    return names;
}

void restoreCopiesAside()
{
    if (!tobrix_page_restore_file(kCopiesIndexKey, kCopiesIndexFile)) return;
    std::ifstream index(kCopiesIndexFile);
    std::string name;
    for (int slot = 0; slot < kCopySlots && std::getline(index, name); ++slot) {
        if (isCopyName(name))
            tobrix_page_restore_file(copySlotKey(slot).c_str(), (std::string(kSettingsFolder) + "/" + name).c_str());
    }
    ::unlink(kCopiesIndexFile);
}

// True when every copy aside in the folder is in storage too.
bool keepCopiesAside()
{
    const std::vector<std::string> names = copiesInFolder();
    bool kept = true;
    std::string index;
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        const std::string path = std::string(kSettingsFolder) + "/" + names[slot];
        kept = tobrix_page_keep_file(copySlotKey(static_cast<int>(slot)).c_str(), path.c_str()) && kept;
        index += names[slot] + "\n";
    }
    std::ofstream(kCopiesIndexFile, std::ios::trunc) << index;
    kept = tobrix_page_keep_file(kCopiesIndexKey, kCopiesIndexFile) && kept;
    ::unlink(kCopiesIndexFile);
    return kept;
}

}  // namespace

// The browser's input and page events, forwarded to the platform.
struct WebInput {
    static EM_BOOL touch(int type, const EmscriptenTouchEvent* event, void* data)
    {
        auto* self = static_cast<WebPlatform*>(data);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& t = event->touches[i];
            // The list also holds fingers that are merely resting on the screen; isChanged marks
            // the ones this event is about.
            if (!t.isChanged) continue;
            Point at{static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (self->activeTouch_ >= 0 || self->mouseDown_) continue;  // one finger at a time
                // Later events are matched by this identifier. While finger 0 is the touch, the
                // start of finger 1 is skipped, so its moves and its end match nothing either;
                // after finger 0 lifts, finger 1 must be put down anew to count.
                self->activeTouch_ = static_cast<int>(t.identifier);
                self->touch(kDown, at);
            } else if (t.identifier == self->activeTouch_) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    self->touch(kMove, at);
                } else {
                    self->activeTouch_ = -1;
                    self->touch(type == EMSCRIPTEN_EVENT_TOUCHEND ? kUp : kCancel, at);
                }
            }
        }
        return EM_TRUE;  // no scrolling, zooming or emulated mouse events
    }

    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* event, void* data)
    {
        auto* self = static_cast<WebPlatform*>(data);
        // Only button 0, the main one, acts as a finger; other buttons are left to the browser by
        // returning EM_FALSE. Moves skip the test because no button change causes them.
        if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        Point at{static_cast<float>(event->targetX), static_cast<float>(event->targetY)};
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                if (self->activeTouch_ >= 0 || self->mouseDown_) return EM_TRUE;
                self->mouseDown_ = true;
                self->touch(kDown, at);
                break;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                if (self->mouseDown_) self->touch(kMove, at);
                break;
            default:  // up, or leaving the canvas with the button held
                if (!self->mouseDown_) return EM_FALSE;
                self->mouseDown_ = false;
                self->touch(kUp, at);
                break;
        }
        return EM_TRUE;
    }

    static EM_BOOL key(int, const EmscriptenKeyboardEvent* event, void* data)
    {
        auto* self = static_cast<WebPlatform*>(data);
        if (event->repeat || std::string(event->key) != "Escape") return EM_FALSE;
        if (!self->inBackground_ && !self->quitting_) {
            self->tell(InputEvent::Kind::Back);
            Director::instance().getKeypadDispatcher().backKeyPressed();
        }
        return EM_TRUE;
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data)
    {
        static_cast<WebPlatform*>(data)->setAway(WebPlatform::kPageHidden, event->hidden != 0);
        return EM_FALSE;
    }

    // EM_TRUE prevents the default, which claims the lost context: without
    // it the browser never restores it.
    static EM_BOOL contextLost(int, const void*, void* data)
    {
        static_cast<WebPlatform*>(data)->loseContext();
        return EM_TRUE;
    }

    static EM_BOOL contextRestored(int, const void*, void* data)
    {
        static_cast<WebPlatform*>(data)->restoreContext();
        return EM_TRUE;
    }

    static EM_BOOL resize(int, const EmscriptenUiEvent*, void* data)
    {
        static_cast<WebPlatform*>(data)->fitCanvas();
        return EM_FALSE;
    }
};

WebPlatform::WebPlatform() : frameTimes_(kFrameTimes, 0.0), submitTimes_(kFrameTimes, 0.0)
{
    std::random_device device;  // the browser's crypto.getRandomValues
    random_.reseed(device());
    current = this;
    setPlatform(this);
    tobrix_page_mend_rename();
    ::mkdir(kSettingsFolder, 0755);
    tobrix_page_restore_file(kSettingsKey, kSettingsFile);
    restoreCopiesAside();
    if (!openCanvas()) return;
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, WebInput::touch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, WebInput::touch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, WebInput::touch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, WebInput::touch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, WebInput::mouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, WebInput::mouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, WebInput::mouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, WebInput::mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebInput::key);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, WebInput::visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebInput::resize);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, WebInput::contextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, WebInput::contextRestored);
}

WebPlatform::~WebPlatform()
{
    stopFrames();
    Director::instance().setRenderer(nullptr);
    resetEngine();
    renderer_.reset();
    if (context_) emscripten_webgl_destroy_context(context_);
    setPlatform(nullptr);
    current = nullptr;
}

bool WebPlatform::openCanvas()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;  // WebGL 1 is OpenGL ES 2.0
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        context_ = 0;
        log("WebPlatform: this browser gives no WebGL context; the game cannot be drawn");
        tobrix_page_no_webgl("This browser cannot draw WebGL, which tobrix needs.");
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    auto renderer = std::make_unique<GLES2Renderer>();
    if (!renderer->isReady()) {
        log("WebPlatform: the renderer could not be set up (see the log line above)");
        tobrix_page_no_webgl("The game's drawing could not be set up in this browser.");
        return false;
    }
    TextureLoader& textures = renderer->textures();
    textures.setDecodeOnWorkers(false);  // the page is built without threads
    // So the main thread does a sheet's work a part a frame: its read in slices, its storage, its pixels in bands;
    // and asking WebGL for errors waits for the GPU process: the renderer's own check, once a second, does.
    textures.setReadsOnIdleFrames(true);
    textures.setFillBandBytes(kFillBandBytes);
    textures.setReadSliceBytes(kFillBandBytes);
    textures.setChecksUploadsLater(true);
    // What only the play screen needs comes after the title is up: drawn once it is there.
    renderer->textures().setArrivingCheck(
        [](const std::string& path) { return tobrix_page_file_arriving(path.c_str()) != 0; });
    renderer_ = std::move(renderer);
    timedRenderer_ = std::make_unique<TimedRenderer>(*renderer_);
    Director::instance().setRenderer(timedRenderer_.get());
    fitCanvas();
    return true;
}

void WebPlatform::loseContext()
{
    if ((away_ & kContextLost) || !renderer_) return;
    log("WebPlatform: the WebGL context was lost; the game waits in the background for it to come back");
    renderer_->contextLost();
    setAway(kContextLost, true);
    tobrix_page_context_lost();
}

void WebPlatform::restoreContext()
{
    if (!(away_ & kContextLost) || !renderer_) return;
    emscripten_webgl_make_context_current(context_);
    if (!renderer_->contextRestored()) {
        tobrix_page_no_webgl("The browser gave the game's drawing back, but it could not be set up again.");
        return;  // stays in the background: nothing could be drawn
    }
    log("WebPlatform: the WebGL context is back; the game goes on");
    tobrix_page_context_restored();
    setAway(kContextLost, false);
}

void WebPlatform::fitCanvas()
{
    // Before launch the design area is not known yet: the game's 2:3 until then.
    Size design = View::shared().getDesignResolutionSize();
    if (design.width <= 0 || design.height <= 0) design = {320, 480};
    int width = 0, height = 0;
    // In a window of 1000 by 900 device pixels, a 320 by 480 design gives a box of 600 by 900. If
    // the page reports a zero size, the previous frame size is kept.
    tobrix_page_fit_canvas(design.width, design.height, &width, &height);
    if (width > 0 && height > 0) View::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

std::string WebPlatform::settingsFilePath() const { return kSettingsFile; }

void WebPlatform::settingsFileReplaced(const std::string& path)
{
    // The copies first: once the new settings are stored, the old ones live only in a copy.
    if (!keepCopiesAside())
        log("WebPlatform: the browser's storage refused a copy aside of the settings; it lasts until the page closes");
    if (!tobrix_page_keep_file(kSettingsKey, path.c_str()))
        log("WebPlatform: the browser's storage refused the settings; they last until the page closes");
}

void WebPlatform::writeLog(const std::string& line) { tobrix_page_log(line.c_str()); }

void WebPlatform::showMessageBox(const std::string& text, const std::string& title)
{
    // This pair of strings is a command, not a message to show. The call returns at once and the
    // game keeps running; the answer arrives later through tobrix_web_quit_answered.
    if (text == "ExitAd" && title == "command") {
        tobrix_page_ask_quit(kQuitQuestion, "Keep playing", "Quit");
        return;
    }
    writeLog("message box: " + title + ": " + text);
    tobrix_page_message(title.c_str(), text.c_str());
}

void WebPlatform::answerQuitQuestion(bool quit)
{
    writeLog(std::string("WebPlatform: ExitAd: asked \"") + kQuitQuestion + "\": " + (quit ? "quit" : "keep playing"));
    if (!quit) return;
    // The page cannot close itself: the game goes to the background for good
    // and the page offers to start again.
    setBackground(true);
    quitting_ = true;
    stopFrames();
    tobrix_page_closed();
}

void WebPlatform::start()
{
    Application* app = Application::shared();
    if (!isOpen() || !app) return;
    if (app->run() != 0) {
        log("WebPlatform: the game did not start (see the log above)");
        return;
    }
    fitCanvas();  // the design area is known now
    lastFrame_ = emscripten_get_now();
    runningFrameLoop = ++frameLoopsStarted;
    emscripten_request_animation_frame_loop(frameThunk, reinterpret_cast<void*>(runningFrameLoop));
}

void WebPlatform::stopFrames() { runningFrameLoop = 0; }

EM_BOOL WebPlatform::frameThunk(double frameStartMs, void* loop)
{
    if (!current || reinterpret_cast<std::uintptr_t>(loop) != runningFrameLoop || tobrix_page_stopped())
        return EM_FALSE;
    current->frame(frameStartMs);
    return EM_TRUE;
}

void WebPlatform::frame(double frameStartMs)
{
    Director& director = Director::instance();
    const double started = emscripten_get_now();
    // The frame's start as the browser gives it to every call-back of the
    // frame, on the display's beat however late this one runs: the time
    // between two is the display's period, not the page's other work.
    double dt = (frameStartMs - lastFrame_) / 1000.0;
    lastFrame_ = frameStartMs;
    if (!firstFrameShown_ || dt <= 0) dt = director.getAnimationInterval();
    // The loss event can come frames after the context went (Firefox's does):
    // no step is played and nothing drawn on a lost context meanwhile.
    if (context_ > 0 && emscripten_is_webgl_context_lost(context_)) loseContext();
    if (!director.isAnimating() || inBackground_) return;  // keep the last picture
    const float step = clock_.step(dt);
    tell(InputEvent::Kind::Frame, Point(), step);
    director.mainLoop(step);
    submitTimes_[nextFrameTime_ % kFrameTimes] = timedRenderer_->takeLastMs();
    frameTimes_[nextFrameTime_++ % kFrameTimes] = emscripten_get_now() - started;
    if (renderer_ && renderer_->textures().takeMetArrivingFile()) waitForData();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        tobrix_page_first_frame();
    }
}

std::vector<double> WebPlatform::recent(const std::vector<double>& ring) const
{
    std::vector<double> times;
    const std::size_t count = std::min(nextFrameTime_, kFrameTimes);
    for (std::size_t i = nextFrameTime_ - count; i < nextFrameTime_; ++i) times.push_back(ring[i % kFrameTimes]);
    return times;
}

Point WebPlatform::designFromCss(Point cssPoint) const
{
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    Size frame = View::shared().getFrameSize();
    // Events come in CSS pixels, the frame size is in device pixels. With a canvas 320 CSS pixels
    // wide and a frame of 640, the factor is 2 and x = 100 becomes 200. A canvas without a size
    // falls back to a factor of 1.
    const float x = cssWidth > 0 ? static_cast<float>(frame.width / cssWidth) : 1.f;
    const float y = cssHeight > 0 ? static_cast<float>(frame.height / cssHeight) : 1.f;
    return View::shared().convertToDesign({cssPoint.x * x, cssPoint.y * y});
}

void WebPlatform::touch(int phase, Point cssPoint)
{
    if (inBackground_ || quitting_) return;
    TouchDispatcher& touches = Director::instance().getTouchDispatcher();
    const Point design = onTouchGrid(designFromCss(cssPoint));
    switch (phase) {
        case kDown:
            tell(InputEvent::Kind::Down, design);
            touches.touchBegan(design);
            break;
        case kMove:
            tell(InputEvent::Kind::Move, design);
            touches.touchMoved(design);
            break;
        case kUp:
            tell(InputEvent::Kind::Up, design);
            touches.touchEnded(design);
            break;
        default:
            tell(InputEvent::Kind::Cancel);
            touches.touchCancelled();
            break;
    }
}

void WebPlatform::tell(InputEvent::Kind kind, Point at, float dt)
{
    if (inputListener_) inputListener_(InputEvent{kind, at, dt});
}

void WebPlatform::setHeldSideways(bool sideways) { setAway(kHeldSideways, sideways); }

void WebPlatform::waitForData()
{
    if (away_ & kWaitingForData) return;
    log("WebPlatform: the game waits for the rest of its data");
    setAway(kWaitingForData, true);
    tobrix_page_waiting_for_data(1);
}

void WebPlatform::dataArrived()
{
    if (!(away_ & kWaitingForData)) return;
    setAway(kWaitingForData, false);
    tobrix_page_waiting_for_data(0);
}

void WebPlatform::setAway(AwayReason reason, bool away)
{
    away_ = away ? (away_ | reason) : (away_ & ~static_cast<unsigned>(reason));
    setBackground(away_ != 0);
}

void WebPlatform::setBackground(bool background)
{
    if (background == inBackground_ || quitting_) return;
    inBackground_ = background;
    Application* app = Application::shared();
    if (background) {
        // A finger cannot stay on a page the player has left.
        if (activeTouch_ >= 0 || mouseDown_) {
            tell(InputEvent::Kind::Cancel);
            Director::instance().getTouchDispatcher().touchCancelled();
        }
        activeTouch_ = -1;
        mouseDown_ = false;
        tell(InputEvent::Kind::Background);
        if (app) app->applicationDidEnterBackground();
    } else {
        lastFrame_ = emscripten_get_now();  // the hidden time is no frame step
        tell(InputEvent::Kind::Foreground);
        if (app) app->applicationWillEnterForeground();
    }
}

}  // namespace eng

namespace {

// `times` as a JSON array, in a buffer kept for the page to read.
const char* timesJson(const std::vector<double>& times)
{
    static std::string text;
    text = "[";
    char number[32];
    for (double ms : times) {
        std::snprintf(number, sizeof number, "%s%.4f", text.size() > 1 ? "," : "", ms);
        text += number;
    }
    text += "]";
    return text.c_str();
}

}  // namespace

// Called from the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tobrix_web_quit_answered(int quit)
{
    if (eng::current) eng::current->answerQuitQuestion(quit != 0);
}

EMSCRIPTEN_KEEPALIVE void tobrix_web_data_arrived()
{
    if (eng::current) eng::current->dataArrived();
}

EMSCRIPTEN_KEEPALIVE void tobrix_web_set_sideways(int sideways)
{
    if (eng::current) eng::current->setHeldSideways(sideways != 0);
}

EMSCRIPTEN_KEEPALIVE double tobrix_web_frame_count()
{
    return eng::current ? static_cast<double>(eng::current->framesRun()) : 0.0;
}

// The recent frames' C++ milliseconds as a JSON array (benchmarks).
EMSCRIPTEN_KEEPALIVE const char* tobrix_web_frame_times()
{
    return timesJson(eng::current ? eng::current->recentFrameTimes() : std::vector<double>());
}

// The same frames' WebGL submission milliseconds as a JSON array (benchmarks).
EMSCRIPTEN_KEEPALIVE const char* tobrix_web_submit_times()
{
    return timesJson(eng::current ? eng::current->recentSubmitTimes() : std::vector<double>());
}
}
