// The recording of a game: read back command by command, it is the very
// stream of frames (with their steps) and inputs the recorder was told, and
// ten minutes of play on a browser's clock at any display's rate stay within
// 64 KiB.
#include "GameRecorder.h"
#include "PackedMoves.h"
#include "Script.h"

#include "DisplayFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Kind = eng::InputEvent::Kind;
using tobrix::ScriptCommand;

const tobrix::GameStartInfo kStart{"endless", 42, 7, "{\"\":{}}", "android", 640, 960};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameEvent(const eng::InputEvent& a, const eng::InputEvent& b)
{
    return a.kind == b.kind && sameBits(a.at.x, b.at.x) && sameBits(a.at.y, b.at.y) && sameBits(a.dt, b.dt);
}

// The events a recording replays, as the headless platform would tell them:
// its commands after the `game` line, with frames at the steps in force.
std::vector<eng::InputEvent> replayed(const std::string& recording)
{
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;
    EXPECT_TRUE(tobrix::parseScript(recording, tobrix::Program::Sim, commands, errors)) << errors.front();
    std::vector<eng::InputEvent> events;
    float step = 1.f / 60;
    eng::Point last;
    auto frames = [&](long long n) {
        for (long long i = 0; i < n; ++i) events.push_back({Kind::Frame, {}, step});
    };
    for (const ScriptCommand& c : commands) {
        switch (c.kind) {
            case ScriptCommand::Kind::Step:
                step = static_cast<float>(c.seconds);
                break;
            case ScriptCommand::Kind::Frames:
                frames(c.frames);
                break;
            case ScriptCommand::Kind::Down:
                events.push_back({Kind::Down, last = c.from});
                break;
            case ScriptCommand::Kind::Move:
                events.push_back({Kind::Move, last = c.from});
                break;
            case ScriptCommand::Kind::Up:
                events.push_back({Kind::Up, last = c.from});
                break;
            case ScriptCommand::Kind::Moves: {
                std::int64_t x = 0, y = 0;
                EXPECT_TRUE(tobrix::onMoveGrid(last, x, y));
                for (const tobrix::PackedMove& move : c.moves) {
                    frames(move.frames);
                    x += move.dx;
                    y += move.dy;
                    events.push_back({Kind::Move, last = tobrix::fromMoveGrid(x, y)});
                }
                break;
            }
            case ScriptCommand::Kind::Cancel:
                events.push_back({Kind::Cancel, {}});
                break;
            case ScriptCommand::Kind::Back:
                events.push_back({Kind::Back, {}});
                break;
            case ScriptCommand::Kind::Background:
                events.push_back({Kind::Background, {}});
                break;
            case ScriptCommand::Kind::Foreground:
                events.push_back({Kind::Foreground, {}});
                break;
            default:
                break;
        }
    }
    return events;
}

// Ten minutes at `hertz` frames a second, the steps from FrameClock on frame
// times with a millisecond of jitter and one frame in a thousand dropped: a
// treat dragged for a second out of every two (one move a frame on the grid,
// now and then two moves in a frame or a frame without one), a point at -0
// and one off the grid, a pause in the background and a back key.
std::vector<eng::InputEvent> tenMinutesOfPlay(double hertz)
{
    std::vector<eng::InputEvent> events;
    std::mt19937 random(9);
    testsupport::DisplayFrames display(hertz, random);
    auto runFrame = [&] { events.push_back({Kind::Frame, {}, display.next()}); };
    const int second = static_cast<int>(std::lround(hertz));
    while (display.beat() < 600 * hertz) {
        eng::Point at =
            eng::onTouchGrid({static_cast<float>(40 + random() % 240), static_cast<float>(250 + random() % 150)});
        events.push_back({Kind::Down, at});
        // Slow enough for a sleeping cat at the later levels (about 50 px/s),
        // faster (about 180 px/s) now and then; a finger wavers sideways.
        const double pixelsASecond = random() % 4 == 0 ? 180 : 52;
        double along = 0;
        for (int k = 0; k < second; ++k) {
            if (random() % 20 != 0) runFrame();
            along += pixelsASecond / hertz * (0.75 + 0.5 * (random() % 1000) / 1000.0);
            at = eng::onTouchGrid(
                {at.x + static_cast<float>(static_cast<int>(random() % 5) - 2) / 8, at.y - static_cast<float>(along)});
            along -= std::floor(along * 8) / 8;
            events.push_back({Kind::Move, at});
        }
        events.push_back({Kind::Up, at});
        for (int k = 0; k < second; ++k) runFrame();  // the next treat, the cat, a visitor
    }
    events.push_back({Kind::Down, {0.5f, 3.f}});
    runFrame();
    events.push_back({Kind::Move, {-0.f, 2.5f}});  // on the grid, but -0 must stay -0
    runFrame();
    events.push_back({Kind::Move, {100.3f, 1.f / 3}});
    events.push_back({Kind::Up, {100.3f, 1.f / 3}});
    events.push_back({Kind::Background, {}});
    events.push_back({Kind::Foreground, {}});
    events.push_back({Kind::Back, {}});
    runFrame();
    return events;
}

TEST(GameRecorder, TenMinutesAtAnyDisplaysRateReadBackAsTheEventsInTheirOrderWithin64KiB)
{
    EXPECT_NE(tobrix::gameRecordingHeader(kStart).find("\ngame endless 42 7\n"), std::string::npos);
    std::printf("ten minutes of dragging, recorded:\n");
    for (double hertz : {59.94, 60.0, 75.0, 90.0, 120.0, 144.0, 165.0}) {
        const std::vector<eng::InputEvent> played = tenMinutesOfPlay(hertz);
        tobrix::GameRecorder recorder;
        recorder.gameBegan(kStart);
        for (const eng::InputEvent& event : played) recorder.take(event);
        const std::string inProgress = recorder.recording();
        recorder.gameEnded();
        const std::string& recording = recorder.lastFinishedGame();
        EXPECT_EQ(inProgress, recording) << "the game in progress reads as the finished one";
        ASSERT_EQ(recording.rfind(tobrix::gameRecordingHeader(kStart), 0), 0u);

        const std::vector<eng::InputEvent> back = replayed(recording);
        ASSERT_EQ(back.size(), played.size()) << hertz << " Hz";
        for (std::size_t i = 0; i < back.size(); ++i)
            ASSERT_TRUE(sameEvent(back[i], played[i])) << hertz << " Hz: event " << i << " differs";
        std::size_t stepLines = 0;
        for (std::size_t at = recording.find("\nstep "); at != std::string::npos;
             at = recording.find("\nstep ", at + 1))
            ++stepLines;
        EXPECT_LE(recording.size(), 64u * 1024) << hertz << " Hz";
        std::printf("  %6.2f Hz: %6zu bytes, %4zu step lines\n", hertz, recording.size(), stepLines);
    }
}

TEST(GameRecorder, AGameIsKeptFromItsBeginningToItsEndAndTheNextStartsAfresh)
{
    tobrix::GameRecorder recorder;
    EXPECT_EQ(recorder.recording(), "");
    recorder.take({Kind::Frame, {}, 1.f / 60});  // before any game: not recorded
    recorder.gameBegan(kStart);
    recorder.take({Kind::Frame, {}, 1.f / 60});
    recorder.take({Kind::Back, {}});
    recorder.gameEnded();
    const std::string first = recorder.lastFinishedGame();
    EXPECT_EQ(first, tobrix::gameRecordingHeader(kStart) + "frames 1\nback\n");
    recorder.take({Kind::Frame, {}, 1.f / 60});  // the result screen: not part of the game
    recorder.gameBegan(kStart);
    recorder.take({Kind::Frame, {}, 1.f / 30});
    EXPECT_EQ(recorder.recording(), tobrix::gameRecordingHeader(kStart) + "step 0.0333333351\nframes 1\n");
    EXPECT_EQ(recorder.lastFinishedGame(), first) << "until the game in progress ends";
    recorder.gameBeganUnrecorded();  // a game whose start cannot be told
    recorder.take({Kind::Back, {}});
    recorder.gameEnded();
    EXPECT_EQ(recorder.recording(), first) << "its input goes into no recording";
}

TEST(GameRecorder, AGameThatOutgrowsTheLimitIsDroppedWithALogLine)
{
    tobrix::GameRecorder recorder(1024);
    recorder.gameBegan(kStart);
    for (int i = 0; i < 200; ++i) {
        recorder.take({Kind::Frame, {}, 1.f / 60});
        recorder.take({Kind::Back, {}});
    }
    EXPECT_EQ(recorder.recording(), "");
    recorder.gameEnded();
    EXPECT_EQ(recorder.lastFinishedGame(), "") << "no cut-off recording is kept";
}

}  // namespace
