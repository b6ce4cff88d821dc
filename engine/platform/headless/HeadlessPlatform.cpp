// The headless platform: fixed frame steps, injected input, recorded output.
#include "platform/headless/HeadlessPlatform.h"

#include "engine/Application.h"
#include "engine/BoundedRecord.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/FramePlan.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/View.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#ifndef TOBRIX_SOURCE_RESOURCES
// Used only when the build defines no folder. The path is relative, so it is looked up from the
// process's working directory.
#define TOBRIX_SOURCE_RESOURCES "resources"
#endif

namespace eng {
namespace {

// The result is a view into `path` and must not outlive it. "sounds/game_get.mp3" gives
// "game_get.mp3"; a path without a slash comes back whole.
std::string_view bareName(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

// The length of a reserved record entry: longer than any line a game logs
// but its first (which is reserved for by then).
constexpr std::size_t kReservedEntryLength = 95;

}  // namespace

std::string defaultResourceRoot() { return TOBRIX_SOURCE_RESOURCES; }

// --- RecordingAudio -----------------------------------------------------------

std::size_t RecordingAudio::count(const std::string& call) const
{
    // Compares whole entries, so "playEffect a.mp3" does not count "playEffect a.mp3 loop".
    // Entries already dropped from the record are not counted.
    return static_cast<std::size_t>(std::count(calls().begin(), calls().end(), call));
}

void RecordingAudio::reserveCalls(std::size_t count)
{
    calls_.reserve(count, std::string(kReservedEntryLength, ' '));
    // The build buffer gets the same capacity as the reserved entries, so putting together a call
    // of up to 95 characters does not allocate either.
    call_.reserve(kReservedEntryLength);
}

void RecordingAudio::record(const char* what, const std::string& path, bool loop)
{
    call_.assign(what);
    if (!path.empty()) call_.append(" ").append(bareName(path));
    if (loop) call_.append(" loop");
    // The entry is stored before the listener runs, and the listener is handed the stored entry,
    // not the reused buffer.
    const std::string& call = calls_.append(call_);
    if (onCall) onCall(call);
}

void RecordingAudio::preloadBackgroundMusic(const std::string& path) { record("preloadBackgroundMusic", path); }

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    // Stopping does not clear this name, so currentMusic() still names the last music started.
    music_ = bareName(path);
    playing_ = true;
    paused_ = false;
    record("playBackgroundMusic", path, loop);
}

void RecordingAudio::stopBackgroundMusic(bool releaseData)
{
    playing_ = false;
    paused_ = false;
    record(releaseData ? "stopBackgroundMusic release" : "stopBackgroundMusic");
}

void RecordingAudio::pauseBackgroundMusic()
{
    // With nothing playing the pause flag stays off, but the request is recorded all the same.
    if (playing_) paused_ = true;
    record("pauseBackgroundMusic");
}

void RecordingAudio::resumeBackgroundMusic()
{
    // Lifts a pause only: after a stop, playing_ is still false and resuming does not start the
    // music again.
    paused_ = false;
    record("resumeBackgroundMusic");
}

void RecordingAudio::setEffectsVolume(float volume)
{
    volume_ = volume;
    // std::to_string writes six decimals, so a volume of 0.5 is recorded as "setEffectsVolume
    // 0.500000".
    record(("setEffectsVolume " + std::to_string(volume)).c_str());
}

void RecordingAudio::preloadEffect(const std::string& path) { record("preloadEffect", path); }

unsigned RecordingAudio::playEffect(const std::string& path, bool loop)
{
    record("playEffect", path, loop);
    // The first effect gets 1 and each later one the next number, whether or not the file was
    // preloaded.
    return nextEffect_++;
}

void RecordingAudio::unloadEffect(const std::string& path) { record("unloadEffect", path); }

// --- HeadlessPlatform ---------------------------------------------------------

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      log_(options_.recordLimit),
      messageBoxes_(options_.recordLimit)
{
    setPlatform(this);
    // The log and the message boxes got their limit when constructed; the sound record is
    // default-constructed and gets it here.
    audio_.setRecordLimit(options_.recordLimit);
    audio_.reserveCalls(options_.recordReserve);
    log_.reserve(options_.recordReserve, std::string(kReservedEntryLength, ' '));
    View::shared().setFrameSize(options_.frameSize.width, options_.frameSize.height);
    FileUtils::instance().setResourceRoot(options_.resourceRoot.empty() ? defaultResourceRoot()
                                                                        : options_.resourceRoot);
    if (options_.dataDir.empty()) log("HeadlessPlatform: no data folder given; settings are not stored");
}

HeadlessPlatform::~HeadlessPlatform()
{
    // The engine is reset while this platform is still installed and its members are alive;
    // uninstalling comes after.
    resetEngine();
    setPlatform(nullptr);
}

std::string HeadlessPlatform::settingsFilePath() const
{
    // An empty folder gives an empty path, and returning here also keeps back() off an empty
    // string. "/tmp/run" and "/tmp/run/" both lead to "/tmp/run/settings.json".
    if (options_.dataDir.empty()) return {};
    const std::string& dir = options_.dataDir;
    return dir.back() == '/' ? dir + "settings.json" : dir + "/settings.json";
}

void HeadlessPlatform::writeLog(const std::string& line)
{
    log_.append(line);
    if (options_.echoLog) std::printf("%s\n", line.c_str());
    if (onLog) onLog(line);
}

void HeadlessPlatform::showMessageBox(const std::string& text, const std::string& title)
{
    // The text is the pair's first and the title its second.
    messageBoxes_.append(std::make_pair(text, title));
}

void HeadlessPlatform::launch()
{
    Application* app = Application::shared();
    if (!app) {
        log("HeadlessPlatform: no application to launch");
        return;
    }
    app->run();
}

void HeadlessPlatform::step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // The listener hears of the frame before the game runs it, so a recording keeps the order
        // in which the game got its events. A count of zero or less runs nothing.
        if (onInput) onInput(InputEvent{InputEvent::Kind::Frame, Point(), options_.dt});
        Director::instance().mainLoop(options_.dt);
        elapsed_ += options_.dt;
    }
}

void HeadlessPlatform::tell(InputEvent::Kind kind, Point at)
{
    if (onInput) onInput(InputEvent{kind, at});
}

// At 1/60 s a frame, 0.51 s is 30.6 frames, so 31 are run.
void HeadlessPlatform::advance(double seconds) { step(framesCovering(seconds, options_.dt)); }

void HeadlessPlatform::touchDown(Point p)
{
    tell(InputEvent::Kind::Down, p);
    Director::instance().getTouchDispatcher().touchBegan(p);
}

void HeadlessPlatform::touchMove(Point p)
{
    tell(InputEvent::Kind::Move, p);
    Director::instance().getTouchDispatcher().touchMoved(p);
}

void HeadlessPlatform::touchUp(Point p)
{
    tell(InputEvent::Kind::Up, p);
    Director::instance().getTouchDispatcher().touchEnded(p);
}

void HeadlessPlatform::touchCancel()
{
    tell(InputEvent::Kind::Cancel);
    Director::instance().getTouchDispatcher().touchCancelled();
}

void HeadlessPlatform::tap(Point p)
{
    touchDown(p);
    // The frame in between lets the game update once with the finger down.
    step(1);
    touchUp(p);
}

void HeadlessPlatform::drag(Point from, Point to, double seconds)
{
    const DragPath path(from, to, seconds, options_.dt);
    touchDown(from);
    // Each move follows a frame, so the first comes one frame after the down. The up follows the
    // last move with no frame between them.
    for (int k = 1; k <= path.moveCount(); ++k) {
        step(1);
        touchMove(path.pointAt(k));
    }
    touchUp(to);
}

void HeadlessPlatform::backKey()
{
    tell(InputEvent::Kind::Back);
    Director::instance().getKeypadDispatcher().backKeyPressed();
}

void HeadlessPlatform::enterBackground()
{
    tell(InputEvent::Kind::Background);
    // Without an application only the listener is told. step() does not look at this state, so
    // frames stepped in the background still run.
    if (Application* app = Application::shared()) app->applicationDidEnterBackground();
}

void HeadlessPlatform::enterForeground()
{
    tell(InputEvent::Kind::Foreground);
    if (Application* app = Application::shared()) app->applicationWillEnterForeground();
}

bool HeadlessPlatform::logContains(const std::string& text) const { return logCount(text) != 0; }

std::size_t HeadlessPlatform::logCount(const std::string& text) const
{
    const std::vector<std::string>& lines = log_.entries();
    // A line counts once however often it holds `text`, and an empty `text` matches every line
    // kept.
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

}  // namespace eng
