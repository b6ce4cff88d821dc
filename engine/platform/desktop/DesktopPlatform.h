// The desktop platform: an SDL2 window with a GLES 2.0 context drawn by the
// GLES2 renderer, the mouse as the single touch, Escape or Backspace as the
// back key, minimising or losing focus as going to the background, SDL2_mixer
// sound, stored settings in the user's data folder and log lines on stdout.
//
//   eng::DesktopPlatform platform(options);   // installs itself, places the window
//   if (!platform.isOpen()) { ...platform.error()... }
//   ZVNApplication app; app.run();            // launch sees the window's frame size
//   if (!platform.startDrawing()) { ...platform.error()... }
//   return platform.runLoop();
//
// The window, its GL context and the renderer are made by startDrawing()
// (or the first frame), after the launch, so that the textures of the first
// frame decode on workers while the GL driver loads; the launch sees the
// window's size as the frame size. The pages of the GL driver's texture
// storage are faulted in ahead on a worker (render/WarmHeap.h): the first
// frame's while the window is made, the later screens' after the first frame.
//
// A scripted run (options.fixedStep) advances every frame by exactly the
// animation interval and never waits, so a test sees the same frames on any
// machine; its input goes through SDL's event queue like the mouse's.
#pragma once

#include "platform/desktop/LoggedAudio.h"
#include "platform/desktop/NoticeOverlay.h"
#include "platform/desktop/SdlMixerAudio.h"
#include "platform/desktop/WindowPlacement.h"

#include "engine/FrameClock.h"
#include "engine/Geometry.h"
#include "engine/InputEvent.h"
#include "engine/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace eng {

class GLES2Renderer;
class WarmHeap;

struct DesktopOptions {
    // Screen coordinates (the drawable may be denser); 0: the largest whole or
    // half scale of `designSize` that fits the screen (WindowPlacement.h).
    int windowWidth = 0;
    int windowHeight = 0;
    Size designSize{320, 480};
    bool fullscreen = false;
    std::string title = "tobrix";
    std::string settingsFile;  // "" : $XDG_DATA_HOME/tobrix/settings.json or ~/.local/share/tobrix/
    bool fixedStep = false;    // scripted run: fixed frame step, no waiting, no dialogs, sounds logged
    bool steadyStep = false;   // played by hand, every frame one animation interval (a recording)
    bool seeded = false;       // random source from `seed` instead of std::random_device
    std::uint32_t seed = 0;
    TargetPlatform target = TargetPlatform::Linux;
};

enum class TouchPhase { Down, Move, Up };

class DesktopPlatform : public Platform {
public:
    explicit DesktopPlatform(DesktopOptions options);
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // There is a display to open the window on; otherwise error() says why.
    bool isOpen() const { return opened_; }
    // Makes the window, the GL context and the renderer (once), decoding the
    // running scene's textures meanwhile; false, and error() says why, when
    // they cannot be made.
    bool startDrawing();
    const std::string& error() const { return error_; }

    // Platform
    TargetPlatform targetPlatform() const override { return options_.target; }
    std::uint32_t random32() override { return random_.next(); }
    SeededRandom* seededRandom() override { return &random_; }
    std::string settingsFilePath() const override { return settingsFile_; }
    AudioBackend& audio() override;
    void writeLog(const std::string& line) override;
    void showMessageBox(const std::string& text, const std::string& title) override;

    // Frames until the window is closed or quit is requested; returns the exit code.
    int runLoop();
    // Handles the queued window, mouse and key events; false once quitting.
    bool pumpEvents();
    // One frame of `dt` seconds: the director's main loop, then the picture shown.
    void runFrame(float dt);
    // Runs at the start of every frame, before the game's (the player
    // collects the helper programs it started there).
    void setBeforeEachFrame(std::function<void()> task) { beforeEachFrame_ = std::move(task); }
    void requestQuit() { quit_ = true; }
    bool isQuitting() const { return quit_; }

    // Scripted input, queued as the SDL events the mouse, keyboard and window
    // manager would send (design pixels converted to window coordinates).
    // `exact`: the game gets `design` itself rather than the design point of
    // the nearest window point, the mouse's.
    void queueTouch(TouchPhase phase, Point design, bool exact = true);
    void queueBackKey();
    // Cancels a touch in progress (as a system gesture would take it).
    void cancelTouch();
    void queueBackground();
    void queueForeground();

    // How the back key's "ExitAd" command asks whether to quit: true quits.
    // Unset: a dialog in the window (a scripted run asks nobody, keeps playing).
    using QuitQuestion = std::function<bool(const std::string& question)>;
    void setQuitQuestion(QuitQuestion ask) { quitQuestion_ = std::move(ask); }

    // A short notice (a host request on the desktop): a bar over the top of
    // the picture and the window title, for two seconds of play.
    void showNotice(const std::string& text);
    const std::string& currentNotice() const { return notice_; }

    // Draws the running scene and writes the window's picture as a PNG.
    bool saveScreenshot(const std::string& path);

    // Hears every input and frame as the game gets it (e.g. a session recorder).
    void setInputListener(InputListener listener) { inputListener_ = std::move(listener); }

    GLES2Renderer* renderer() { return renderer_.get(); }
    // Seconds of frames run so far (fixed steps in a scripted run).
    double playClock() const { return clock_; }

private:
    bool open();
    WindowPlacement fittingPlacement() const;
    void updateFrameSize();
    void handleEvent(const SDL_Event& event);
    void handleMouse(TouchPhase phase, Point design);
    // The design point of a mouse event: a scripted one's own, else converted.
    Point designPoint(std::uint32_t mouse, int windowX, int windowY);
    void setBackground(bool background);
    void askBeforeQuit();
    bool askInADialog(const std::string& question);
    Size windowPoints() const;
    void tell(InputEvent::Kind kind, Point at = Point());

    DesktopOptions options_;
    std::string settingsFile_;
    std::string error_;
    SeededRandom random_;
    std::unique_ptr<SdlMixerAudio> audio_;
    std::unique_ptr<LoggedAudio> loggedAudio_;  // scripted runs: every sound request as a log line
    SDL_Window* window_ = nullptr;
    ScreenRect windowRect_;  // where startDrawing() opens the window
    std::uint32_t windowFlags_ = 0;
    bool opened_ = false;
    void* glContext_ = nullptr;
    std::unique_ptr<GLES2Renderer> renderer_;
    std::unique_ptr<NoticeOverlay> screen_;  // what the director draws through
    std::unique_ptr<WarmHeap> laterPages_;   // touched after the first frame, handed over at a frame's start
    bool videoStarted_ = false;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool firstFrameShown_ = false;
    bool drawingFailed_ = false;
    double clock_ = 0;
    FrameClock frameClock_;
    // Scripted events carry whole window coordinates; their exact design points
    // wait here in queue order so a replay sees the same points as tobrix-sim.
    // Read as the frame's events are, it keeps its storage when it empties.
    std::vector<Point> scriptedPoints_;
    std::size_t nextScriptedPoint_ = 0;
    std::string notice_;
    double noticeUntil_ = 0;
    QuitQuestion quitQuestion_;
    std::function<void()> beforeEachFrame_;
    InputListener inputListener_;
};

}  // namespace eng
