#include "platform/desktop/DesktopPlatform.h"

#include "platform/desktop/SettingsLocation.h"
#include "platform/desktop/WindowMapping.h"
#include "platform/desktop/WindowPlacement.h"

#include "render/FramebufferReader.h"
#include "render/GLES2Renderer.h"
#include "render/TextureLoader.h"
#include "render/WarmHeap.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/View.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace eng {
namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a stall is not replayed as one huge step
constexpr double kNoticeSeconds = 2.0;
constexpr Uint32 kScriptedMouse = 0x7a6d0001;  // `which` of the mouse events queueTouch makes

// "a/b.json" gives "a". Both "b.json" and "/b.json" give an empty string, for which the
// constructor creates no folder.
std::string folderOf(const std::string& file)
{
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

DesktopPlatform::DesktopPlatform(DesktopOptions options)
    : options_(std::move(options)),
      settingsFile_(options_.settingsFile.empty() ? desktopSettingsFile() : options_.settingsFile)
{
    if (options_.seeded) {
        random_.reseed(options_.seed);
    } else {
        std::random_device device;
        random_.reseed(device());
    }
    setPlatform(this);
    std::string folder = folderOf(settingsFile_);
    if (!folder.empty()) makeFolders(folder);
    bool opened = open();
    if (!opened) log("DesktopPlatform: %s", error_.c_str());
    // The device opens after the first frame (or at the first sound before it).
    audio_ = std::make_unique<SdlMixerAudio>(opened, /*later*/ true);
    if (options_.fixedStep)
        loggedAudio_ = std::make_unique<LoggedAudio>(*audio_, [this](const std::string& line) { writeLog(line); });
}

AudioBackend& DesktopPlatform::audio()
{
    if (loggedAudio_) return *loggedAudio_;
    return *audio_;
}

// The director lets go of screen_ first, since that object is destroyed below. The logging wrapper
// was built on *audio_ and so goes before it.
DesktopPlatform::~DesktopPlatform()
{
    Director::instance().setRenderer(nullptr);
    resetEngine();  // scenes go while the log and the audio still work
    loggedAudio_.reset();
    audio_.reset();
    if (glContext_) {
        // Destroying the overlay and the renderer may release GL objects, which needs their
        // context to be current. The overlay was built on *renderer_, so it goes first, and the
        // context is deleted last.
        SDL_GL_MakeCurrent(window_, glContext_);
        screen_.reset();
        renderer_.reset();
        SDL_GL_DeleteContext(glContext_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_Quit();
    setPlatform(nullptr);
}

bool DesktopPlatform::open()
{
    // GLES through EGL on X11 too, the API the Android host draws with.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    videoStarted_ = true;
    // With no display SDL falls back to drivers that draw nowhere; a player
    // window there would run unseen, so only take one that was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    bool drawsNowhere = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                                   SDL_strcmp(driver, "evdev") == 0);
    if (drawsNowhere && !(requested && SDL_strcasecmp(requested, driver) == 0)) {
        error_ = std::string("no display to open a window on (SDL found only its \"") + driver + "\" video driver)";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = options_.windowWidth, height = options_.windowHeight;
    if (width <= 0 || height <= 0) {
        WindowPlacement placement = fittingPlacement();
        x = placement.window.x;
        y = placement.window.y;
        width = placement.window.width;
        height = placement.window.height;
    }
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the screen's size from the start: SDL reports the screen's
        // size for a full-screen window at once, but the window itself only
        // grows when a window manager does it, and without one the picture
        // would be drawn for a screen-sized surface into the smaller window.
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
            width = screen.w;
            height = screen.h;
        }
    }
    // The window itself is made by startDrawing(): making it loads the GL
    // driver, which the first frame's decoding can overlap. The game
    // launches with the window's size as its frame size.
    windowRect_ = {x, y, width, height};
    windowFlags_ = flags;
    View::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    opened_ = true;
    return true;
}

bool DesktopPlatform::startDrawing()
{
    if (renderer_) return true;
    if (!opened_ || drawingFailed_) return false;
    drawingFailed_ = true;  // until it works: one attempt, one error
    // What the first frame draws decodes on workers while the window and the
    // context are made (Mesa's driver takes longer to load than the title's
    // sheet to decode).
    WarmHeap firstFrame(WarmHeap::kFirstFrameBytes);  // their storage's pages, meanwhile too
    Director& director = Director::instance();
    director.buildDrawList();
    TextureLoader early;
    early.decodeAhead(director.lastDrawList());
    window_ = SDL_CreateWindow(options_.title.c_str(), windowRect_.x, windowRect_.y, windowRect_.width,
                               windowRect_.height, windowFlags_);
    if (!window_) {
        error_ = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    if (!notice_.empty()) SDL_SetWindowTitle(window_, (options_.title + " \xe2\x80\x94 " + notice_).c_str());
    updateFrameSize();
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        error_ = std::string("cannot create an OpenGL ES 2.0 context (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GL_MakeCurrent(window_, glContext_);
    // Scripted runs must not wait for the display; live ones avoid tearing.
    SDL_GL_SetSwapInterval(options_.fixedStep ? 0 : 1);
    auto renderer = std::make_unique<GLES2Renderer>();
    if (!renderer->isReady()) {
        error_ = "the renderer could not be set up (see the log line above)";
        return false;
    }
    renderer->textures().adoptDecodes(early);
    firstFrame.handOver();
    renderer_ = std::move(renderer);
    screen_ = std::make_unique<NoticeOverlay>(*renderer_, "fnt_version.fnt");
    if (!notice_.empty()) screen_->setText(notice_);
    director.setRenderer(screen_.get());
    updateFrameSize();
    drawingFailed_ = false;
    return true;
}

WindowPlacement DesktopPlatform::fittingPlacement() const
{
    SDL_Rect area{};
    // The usable bounds leave out areas such as task bars; the full display bounds are the second
    // choice. SDL returns 0 on success.
    const bool known = SDL_GetDisplayUsableBounds(0, &area) == 0 || SDL_GetDisplayBounds(0, &area) == 0;
    if (!known || area.w <= 0 || area.h <= 0) {
        log("DesktopPlatform: the screen's size is unknown (%s); the window opens at twice the design size",
            SDL_GetError());
        WindowPlacement placement;
        // A design size of 320x480, for example, would open a centred window of 640x960.
        placement.scale = 2;
        placement.window = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            static_cast<int>(options_.designSize.width * 2),
                            static_cast<int>(options_.designSize.height * 2)};
        return placement;
    }
    WindowPlacement placement = placeWindow(options_.designSize, {area.x, area.y, area.w, area.h});
    log("DesktopPlatform: window %dx%d (%g x the design size) at %d,%d in the usable screen area %dx%d at %d,%d",
        placement.window.width, placement.window.height, static_cast<double>(placement.scale), placement.window.x,
        placement.window.y, area.w, area.h, area.x, area.y);
    return placement;
}

// Takes the size in pixels, not window points: on a display with two pixels per point, a 640x960
// window gives a frame of 1280x1920. A zero size is ignored and the view keeps its last frame, so
// its scale stays usable.
void DesktopPlatform::updateFrameSize()
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width > 0 && height > 0) View::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void DesktopPlatform::writeLog(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);  // a test or a pipe reads lines as they happen
}

void DesktopPlatform::showMessageBox(const std::string& text, const std::string& title)
{
    // This exact pair is a command rather than a message for the player, so it leads to the quit
    // question and no box is shown for it.
    if (text == "ExitAd" && title == "command") {
        askBeforeQuit();
        return;
    }
    writeLog("message box: " + title + ": " + text);
    // The box blocks until it is closed, which would hang a scripted run; there the log line is
    // all that remains.
    if (!options_.fixedStep && window_)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_);
}

// Blocks until the player answers. Escape selects button 0 and Return button 1; closing the box
// without a button gives -1. Only 1 counts as a yes, so any doubt keeps the game running.
bool DesktopPlatform::askInADialog(const std::string& question)
{
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = options_.title.c_str();
    box.message = question.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        log("DesktopPlatform: cannot ask before quitting (%s); keeps running", SDL_GetError());
        return false;
    }
    return chosen == 1;
}

void DesktopPlatform::askBeforeQuit()
{
    const std::string question = "Quit " + options_.title + "?";
    bool quit = false;
    // An installed quitQuestion_ takes precedence, even in a scripted run, so a script can supply
    // the answer itself.
    if (quitQuestion_) {
        quit = quitQuestion_(question);
    } else if (options_.fixedStep || !window_) {
        // A scripted run with no answer given has nobody to ask; it goes on playing.
        writeLog("DesktopPlatform: ExitAd: would ask whether to quit (not asked in a scripted run)");
        return;
    } else {
        quit = askInADialog(question);
    }
    writeLog("DesktopPlatform: ExitAd: asked \"" + question + "\": " + (quit ? "quit" : "keep playing"));
    if (quit) requestQuit();
}

// The time limit is measured on clock_, which adds up frame steps rather than real time: a notice
// shown at 5.0 goes at the first frame where clock_ reaches 7.0. A new notice replaces the old one
// and restarts the wait.
void DesktopPlatform::showNotice(const std::string& text)
{
    notice_ = text;
    noticeUntil_ = clock_ + kNoticeSeconds;
    if (screen_) screen_->setText(text);
    if (window_) SDL_SetWindowTitle(window_, (options_.title + " \xe2\x80\x94 " + text).c_str());
}

// Size in window points, the unit of SDL's mouse coordinates; 0x0 without a window.
Size DesktopPlatform::windowPoints() const
{
    int width = 0, height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void DesktopPlatform::queueTouch(TouchPhase phase, Point design, bool exact)
{
    if (!window_) return;
    // The event goes through SDL's queue like a click, at the nearest window
    // point. An exact one hands the game the design point itself, so a script
    // plays the same game in any window as headless (a round trip through
    // window points moves points by a float step, which the pile's physics
    // magnifies); any other is converted back like the mouse's.
    Point at = windowPointFromDesign(View::shared(), windowPoints(), design);
    const Uint32 mouse = exact ? kScriptedMouse : 0;
    // Queued in the same order as the SDL events, one point per marked event, because designPoint
    // matches them up by order alone.
    if (exact) scriptedPoints_.push_back(design);
    SDL_Event event{};
    if (phase == TouchPhase::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.which = mouse;
        event.motion.windowID = SDL_GetWindowID(window_);
        event.motion.state = SDL_BUTTON_LMASK;
        // SDL mouse coordinates are whole numbers, so 10.6 becomes 11; an exact event gets its
        // unrounded point back from scriptedPoints_.
        event.motion.x = static_cast<Sint32>(std::lround(at.x));
        event.motion.y = static_cast<Sint32>(std::lround(at.y));
    } else {
        event.type = phase == TouchPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.which = mouse;
        event.button.windowID = SDL_GetWindowID(window_);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = phase == TouchPhase::Down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(std::lround(at.x));
        event.button.y = static_cast<Sint32>(std::lround(at.y));
    }
    SDL_PushEvent(&event);
}

void DesktopPlatform::tell(InputEvent::Kind kind, Point at)
{
    if (inputListener_) inputListener_(InputEvent{kind, at});
}

// Clearing mouseDown_ makes a second call do nothing, and handleEvent then ignores the moves and
// the release that still follow, so the game gets no touchEnded after touchCancelled.
void DesktopPlatform::cancelTouch()
{
    if (!mouseDown_) return;
    mouseDown_ = false;
    tell(InputEvent::Kind::Cancel);
    Director::instance().getTouchDispatcher().touchCancelled();
}

// The zeroed event leaves key.repeat at 0; handleEvent would ignore a repeated key.
void DesktopPlatform::queueBackKey()
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&event);
}

// Only posts the event: the window itself is not minimized, and the game is told when pumpEvents
// reaches it.
void DesktopPlatform::queueBackground()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&event);
}

// Counterpart of queueBackground; it has an effect only if the platform is in the background by
// the time the event is handled.
void DesktopPlatform::queueForeground()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
}

// Stops as soon as quit_ is set, leaving later events unhandled, and returns false to end runLoop.
bool DesktopPlatform::pumpEvents()
{
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event)) handleEvent(event);
    return !quit_;
}

Point DesktopPlatform::designPoint(std::uint32_t mouse, int windowX, int windowY)
{
    if (mouse == kScriptedMouse && nextScriptedPoint_ < scriptedPoints_.size()) {
        const Point exact = scriptedPoints_[nextScriptedPoint_++];
        if (nextScriptedPoint_ == scriptedPoints_.size()) {
            scriptedPoints_.clear();
            nextScriptedPoint_ = 0;
        }
        return exact;
    }
    return onTouchGrid(designFromWindowPoint(View::shared(), windowPoints(),
                                             {static_cast<float>(windowX), static_cast<float>(windowY)}));
}

// The listener hears of each input before the game acts on it, and both get the same design point.
void DesktopPlatform::handleMouse(TouchPhase phase, Point design)
{
    TouchDispatcher& touches = Director::instance().getTouchDispatcher();
    switch (phase) {
        case TouchPhase::Down:
            tell(InputEvent::Kind::Down, design);
            touches.touchBegan(design);
            break;
        case TouchPhase::Move:
            tell(InputEvent::Kind::Move, design);
            touches.touchMoved(design);
            break;
        case TouchPhase::Up:
            tell(InputEvent::Kind::Up, design);
            touches.touchEnded(design);
            break;
    }
}

void DesktopPlatform::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateFrameSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                // Minimizing often takes the focus away too; setBackground ignores the second
                // event.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setBackground(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // Converted before the checks below, even if the press is then ignored: a marked event
            // must take its point from the queue, or all later scripted points would go to the
            // wrong events.
            Point at = designPoint(event.button.which, event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT && !inBackground_) {
                mouseDown_ = true;
                handleMouse(TouchPhase::Down, at);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            Point at = designPoint(event.motion.which, event.motion.x, event.motion.y);
            // Without a press there is no finger on the screen, so plain hovering never reaches
            // the game.
            if (mouseDown_) handleMouse(TouchPhase::Move, at);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            Point at = designPoint(event.button.which, event.button.x, event.button.y);
            // A release counts only if its press was accepted and not cancelled since.
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                handleMouse(TouchPhase::Up, at);
            }
            break;
        }
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding the key down goes back only once.
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                                      event.key.keysym.sym == SDLK_AC_BACK)) {
                tell(InputEvent::Kind::Back);
                Director::instance().getKeypadDispatcher().backKeyPressed();
            }
            break;
        default:
            break;
    }
}

// Acts only on a change, so MINIMIZED followed by FOCUS_LOST gives the application one callback,
// not two.
void DesktopPlatform::setBackground(bool background)
{
    if (background == inBackground_) return;
    inBackground_ = background;
    Application* app = Application::shared();
    if (background) {
        // A finger cannot stay on a screen the player has left.
        cancelTouch();
        tell(InputEvent::Kind::Background);
        if (app) app->applicationDidEnterBackground();
    } else {
        tell(InputEvent::Kind::Foreground);
        if (app) app->applicationWillEnterForeground();
    }
}

void DesktopPlatform::runFrame(float dt)
{
    if (laterPages_ && laterPages_->handOverIfTouched()) laterPages_.reset();
    if (beforeEachFrame_) beforeEachFrame_();
    clock_ += dt;
    if (!notice_.empty() && clock_ >= noticeUntil_) {
        notice_.clear();
        if (screen_) screen_->setText("");
        if (window_) SDL_SetWindowTitle(window_, options_.title.c_str());
    }
    if (inputListener_) inputListener_(InputEvent{InputEvent::Kind::Frame, Point(), dt});
    Director& director = Director::instance();
    if (!renderer_ && !startDrawing()) {
        log("DesktopPlatform: %s", error_.c_str());
        requestQuit();
        return;
    }
    if (director.isAnimating()) {
        director.mainLoop(dt);
        if (window_) SDL_GL_SwapWindow(window_);
        // Start-up is timed by this line (bench/first-frame.sh).
        if (window_ && !firstFrameShown_) {
            log("DesktopPlatform: first frame shown");
            audio_->openDevice();
            laterPages_ = std::make_unique<WarmHeap>(WarmHeap::kLaterBytes);
        }
        firstFrameShown_ = true;
    }  // else nothing drawn: the last picture stays on screen
}

int DesktopPlatform::runLoop()
{
    if (!isOpen()) return 1;
    if (!startDrawing()) {
        log("DesktopPlatform: %s", error_.c_str());
        return 1;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    while (pumpEvents()) {
        double interval = Director::instance().getAnimationInterval();
        Uint64 start = SDL_GetPerformanceCounter();
        double dt = first ? interval : (start - last) / frequency;
        first = false;
        last = start;
        // A script, and a session being recorded, advance by whole frames: the
        // replay runs the same frames whatever the machine's frame rate was.
        // Played by hand, the clock's time in steps a recording keeps small.
        if (options_.fixedStep || options_.steadyStep)
            runFrame(static_cast<float>(std::min(interval, kMaxFrameSeconds)));
        else
            runFrame(frameClock_.step(dt));
        if (options_.fixedStep) continue;
        if (!Director::instance().isAnimating()) {
            SDL_WaitEventTimeout(nullptr, 100);  // in the background: wake for events only
            continue;
        }
        double spent = (SDL_GetPerformanceCounter() - start) / frequency;
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
    return 0;
}

bool DesktopPlatform::saveScreenshot(const std::string& path)
{
    if (!isOpen() || !startDrawing()) return false;
    Director& director = Director::instance();
    director.buildDrawList();
    screen_->render(director.lastDrawList());
    Size frame = View::shared().getFrameSize();
    RgbaImage image;
    std::string error;
    if (!readFramebuffer(static_cast<int>(frame.width), static_cast<int>(frame.height), image)) {
        log("DesktopPlatform: cannot read the window's picture for %s", path.c_str());
        return false;
    }
    if (!writePng(path, image, error)) {
        log("DesktopPlatform: %s", error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
