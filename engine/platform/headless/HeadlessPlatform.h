// The headless platform: the machine every test and tobrix-sim runs on.
//
// Frames advance by a fixed step (1/60 s unless set); touches and the back key
// are injected in design pixels; going to the background and coming back are
// forwarded to the application; the random source is a seeded uniform 32-bit
// generator; stored settings live in a folder of the caller's; the log, sound
// requests and message boxes are recorded so a test can read them. Nothing
// here reads the wall clock.
//
//   eng::HeadlessPlatform platform({/*seed*/ 7, /*dataDir*/ dir});
//   ... create the Application, platform.launch() ...
//   platform.tap({160, 240});
//   platform.step(60);
//   EXPECT_TRUE(platform.logContains("..."));
#pragma once

#include "engine/Audio.h"
#include "engine/BoundedRecord.h"
#include "engine/Geometry.h"
#include "engine/InputEvent.h"
#include "engine/Platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Records every request; keeps just enough state to answer isBackgroundMusicPlaying.
class RecordingAudio : public AudioBackend {
public:
    // One entry per call, e.g. "playEffect game_get.mp3", "playBackgroundMusic game_bgm.mp3 loop".
    // File names are given without their folder.
    // The newest `limit` of them (the platform's recordLimit); droppedCalls() counts the older ones.
    const std::vector<std::string>& calls() const { return calls_.entries(); }
    std::size_t droppedCalls() const { return calls_.dropped(); }
    void setRecordLimit(std::size_t limit) { calls_.setLimit(limit); }
    // Room for `count` calls of the usual length, recorded without allocating.
    void reserveCalls(std::size_t count);
    void clearCalls() { calls_.clear(); }
    std::size_t count(const std::string& call) const;
    std::function<void(const std::string&)> onCall;  // e.g. the runner's printer

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return volume_; }
    const std::string& currentMusic() const { return music_; }

private:
    // Records "<what> <file name>[ loop]", built in a reused buffer.
    void record(const char* what, const std::string& path = {}, bool loop = false);
    BoundedRecord<std::string> calls_;
    std::string call_;  // the call being recorded
    std::string music_;
    bool playing_ = false, paused_ = false;
    float volume_ = 1.f;
    unsigned nextEffect_ = 1;
};

struct HeadlessOptions {
    std::uint32_t seed = 1;
    std::string dataDir;       // folder for the stored settings; required
    std::string resourceRoot;  // "" : the source tree's resources/ folder
    TargetPlatform target = TargetPlatform::Android;
    Size frameSize{320, 480};                // window pixels
    float dt = 1.f / 60;                     // fixed frame step
    bool echoLog = false;                    // also print log lines to stdout
    std::size_t recordLimit = kRecordLimit;  // entries each record keeps (log, sounds, message boxes)
    // Entries the log and the sound record have room for from the start, so
    // that a game records them without allocating (see BoundedRecord.h).
    std::size_t recordReserve = 1024;
};

class HeadlessPlatform : public Platform {
public:
    // Installs itself as the platform, sets the view's frame size and the resource root.
    explicit HeadlessPlatform(HeadlessOptions options);
    ~HeadlessPlatform() override;  // uninstalls and resets the engine

    // Platform
    TargetPlatform targetPlatform() const override { return options_.target; }
    std::uint32_t random32() override { return random_.next(); }
    SeededRandom* seededRandom() override { return &random_; }
    std::string settingsFilePath() const override;
    AudioBackend& audio() override { return audio_; }
    void writeLog(const std::string& line) override;
    void showMessageBox(const std::string& text, const std::string& title) override;

    // Runs Application::shared()->run() (the application must exist).
    void launch();

    // Time
    void step(int frames = 1);
    // As many fixed steps as it takes to cover `seconds` (rounded up).
    void advance(double seconds);
    float dt() const { return options_.dt; }
    void setDt(float dt) { options_.dt = dt; }
    double elapsed() const { return elapsed_; }

    // Input, design pixels. tap: down, one frame, up. drag: down at `from`,
    // one move per frame along the straight line over `seconds`, up at `to`.
    void touchDown(Point p);
    void touchMove(Point p);
    void touchUp(Point p);
    void touchCancel();
    void tap(Point p);
    void drag(Point from, Point to, double seconds);
    void backKey();

    // Lifecycle, forwarded to the application.
    void enterBackground();
    void enterForeground();

    // Records. They keep their newest options().recordLimit entries (BoundedRecord.h),
    // so memory stays flat over any number of games; dropped*() count the rest.
    const std::vector<std::string>& logLines() const { return log_.entries(); }
    std::size_t droppedLogLines() const { return log_.dropped(); }
    bool logContains(const std::string& text) const;
    std::size_t logCount(const std::string& text) const;
    void clearLog() { log_.clear(); }
    RecordingAudio& recordedAudio() { return audio_; }
    const std::vector<std::pair<std::string, std::string>>& messageBoxes() const { return messageBoxes_.entries(); }
    std::function<void(const std::string&)> onLog;  // e.g. the runner's printer
    // Hears every input and frame as the game gets it (e.g. a session recorder).
    InputListener onInput;

    void reseed(std::uint32_t seed) { random_.reseed(seed); }
    const HeadlessOptions& options() const { return options_; }

private:
    void tell(InputEvent::Kind kind, Point at = Point());

    HeadlessOptions options_;
    SeededRandom random_;
    RecordingAudio audio_;
    BoundedRecord<std::string> log_;
    BoundedRecord<std::pair<std::string, std::string>> messageBoxes_;
    double elapsed_ = 0;
};

// The source tree's resources/ folder (compiled in), for tests.
std::string defaultResourceRoot();

}  // namespace eng
