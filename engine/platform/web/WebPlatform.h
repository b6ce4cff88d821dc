// The web platform: the game in a browser page, built with emscripten.
//
// The canvas is a WebGL 1 (OpenGL ES 2.0) context drawn by the GLES2
// renderer. It is sized to the largest box of the design area's shape that
// fits the window (black bars beside it, never stretched), in device pixels,
// and re-fitted when the window changes. The first finger (or the mouse) is
// the touch, Escape the back key, the page being hidden the application going
// to the background. Sound goes through Web Audio (WebAudio), the stored
// settings file is kept in the browser's localStorage, and message boxes are
// small dialogs in the page. The browser's animation frames drive the loop, each
// frame's step timed from the frame's start as the browser stamps it.
// A lost WebGL context is claimed (so the browser may give it back): the game
// goes to the background as with a hidden page until the context is
// restored, when the renderer makes its GL objects again and the game goes
// on; the page says so if it does not come back soon.
//
//   eng::WebPlatform* platform = new eng::WebPlatform();  // lives as long as the page
//   if (!platform->isOpen()) return 1;                     // the page says why
//   new ZVNApplication(); platform->start();               // launch, then frames
#pragma once

#include "platform/web/TimedRenderer.h"
#include "platform/web/WebAudio.h"

#include "engine/FrameClock.h"
#include "engine/Geometry.h"
#include "engine/InputEvent.h"
#include "engine/Platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class GLES2Renderer;

class WebPlatform : public Platform {
public:
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // The WebGL context and the renderer are ready (else the page shows why).
    bool isOpen() const { return renderer_ != nullptr; }

    // Platform
    TargetPlatform targetPlatform() const override { return TargetPlatform::Android; }
    std::uint32_t random32() override { return random_.next(); }
    SeededRandom* seededRandom() override { return &random_; }
    std::string settingsFilePath() const override;
    void settingsFileReplaced(const std::string& path) override;
    AudioBackend& audio() override { return audio_; }
    void writeLog(const std::string& line) override;
    void showMessageBox(const std::string& text, const std::string& title) override;

    // Launches the application and hands the frames to the browser.
    void start();

    // Called back from the page.
    void answerQuitQuestion(bool quit);
    // A phone held sideways shows the page's notice: the game waits as in the background.
    void setHeldSideways(bool sideways);
    // The pictures of the page's later download (the play screen's sheets) are all there.
    void dataArrived();
    // Milliseconds of C++ work (input is not counted) of the recent frames, oldest first.
    std::vector<double> recentFrameTimes() const { return recent(frameTimes_); }
    // Of that, the milliseconds of each frame's WebGL submission (the renderer's render()).
    std::vector<double> recentSubmitTimes() const { return recent(submitTimes_); }
    // Frames run since the page started.
    std::size_t framesRun() const { return nextFrameTime_; }
    // Hears every input and frame as the game gets it (the page's game recorder).
    void setInputListener(InputListener listener) { inputListener_ = std::move(listener); }

private:
    bool openCanvas();
    void fitCanvas();
    // One animation frame, begun at the browser's `frameStartMs`.
    void frame(double frameStartMs);
    static int frameThunk(double frameStartMs, void* loop);
    void stopFrames();
    // Why the game is away from the player: each reason alone sends it to
    // the background, and it comes back when none is left.
    enum AwayReason : unsigned { kPageHidden = 1u, kHeldSideways = 2u, kContextLost = 4u, kWaitingForData = 8u };
    void setAway(AwayReason reason, bool away);
    void setBackground(bool background);
    void waitForData();
    void loseContext();
    void restoreContext();
    void touch(int phase, Point cssPoint);
    Point designFromCss(Point cssPoint) const;
    void tell(InputEvent::Kind kind, Point at = Point(), float dt = 0);
    std::vector<double> recent(const std::vector<double>& ring) const;

    friend struct WebInput;

    SeededRandom random_;
    WebAudio audio_;
    std::unique_ptr<GLES2Renderer> renderer_;
    std::unique_ptr<TimedRenderer> timedRenderer_;  // the director's: renderer_, timed
    int context_ = 0;
    int activeTouch_ = -1;  // identifier of the finger that is the touch; -1 none
    bool mouseDown_ = false;
    bool inBackground_ = false;
    unsigned away_ = 0;  // AwayReason bits
    bool quitting_ = false;
    bool firstFrameShown_ = false;
    double lastFrame_ = 0;  // the last frame's start, in the page's milliseconds
    FrameClock clock_;
    InputListener inputListener_;
    std::vector<double> frameTimes_;   // ring of kFrameTimes
    std::vector<double> submitTimes_;  // the same frames' submissions
    std::size_t nextFrameTime_ = 0;
};

}  // namespace eng
