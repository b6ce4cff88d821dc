// Recording a session as a script: every input reads back as the event the
// game got (the very float of each point), frames are counted between inputs,
// and the options line names what makes the same game.
#include "ScriptRecorder.h"
#include "Script.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Kind = eng::InputEvent::Kind;
using tobrix::ScriptCommand;

// The command the recorded line of `event` reads back as.
ScriptCommand readBack(const eng::InputEvent& event)
{
    ScriptCommand command;
    std::string error;
    EXPECT_TRUE(tobrix::parseScriptLine(tobrix::recordedLine(event), tobrix::Program::Sim, command, error))
        << tobrix::recordedLine(event) << ": " << error;
    return command;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(ScriptRecorder, EveryPointReadsBackAsTheSameFloat)
{
    // Points a mouse converted to design pixels gives: not short decimals.
    const eng::Point points[] = {{160, 138},         {0.1f, 479.9f},      {1.f / 3, 2.f / 3},     {-0.f, 1e-7f},
                                 {319.99997f, 40.f}, {123.456789f, 1e6f}, {-12.5f, 0.000123457f}, {3.4e38f, -3.4e38f}};
    for (Kind kind : {Kind::Down, Kind::Move, Kind::Up}) {
        for (const eng::Point& p : points) {
            const ScriptCommand command = readBack({kind, p});
            EXPECT_TRUE(sameBits(command.from.x, p.x) && sameBits(command.from.y, p.y))
                << tobrix::recordedLine({kind, p});
        }
    }
}

TEST(ScriptRecorder, EachEventIsTheCommandThatReplaysIt)
{
    const struct {
        Kind event;
        ScriptCommand::Kind command;
    } cases[] = {
        {Kind::Down, ScriptCommand::Kind::Down},
        {Kind::Move, ScriptCommand::Kind::Move},
        {Kind::Up, ScriptCommand::Kind::Up},
        {Kind::Cancel, ScriptCommand::Kind::Cancel},
        {Kind::Back, ScriptCommand::Kind::Back},
        {Kind::Background, ScriptCommand::Kind::Background},
        {Kind::Foreground, ScriptCommand::Kind::Foreground},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readBack({c.event, {1, 2}}).kind, c.command) << tobrix::recordedLine({c.event, {}});
    EXPECT_EQ(tobrix::recordedLine({Kind::Frame, {}}), "") << "frames are counted, not written one by one";
}

TEST(ScriptRecorder, TheOptionsLineNamesSeedPlatformSizeAndAStepOtherThanTheDefault)
{
    const struct {
        tobrix::RecordedOptions options;
        const char* line;
    } cases[] = {
        {{7, "linux", 640, 960, 1.f / 60}, "options --seed 7 --platform linux --size 640x960"},
        {{4294967295u, "ipad", 768, 1024, 1.f / 30},
         "options --seed 4294967295 --platform ipad --size 768x1024 --dt 0.0333333351"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = testsupport::linesOf(tobrix::recordingHeader(c.options));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("# ", 0), 0u) << "a comment says what the file is";
        EXPECT_EQ(lines[1], c.line);
        ScriptCommand command;
        std::string error;
        ASSERT_TRUE(tobrix::parseScriptLine(lines[1], tobrix::Program::Sim, command, error)) << error;
        EXPECT_EQ(command.kind, ScriptCommand::Kind::Options);
        EXPECT_EQ(command.options.at(1), std::to_string(c.options.seed));
    }
}

TEST(ScriptRecorder, FramesBetweenInputsBecomeOneFramesLineAndTheLastOnesAreWrittenAtTheEnd)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string path = (folder / "session.sim").string();
    tobrix::ScriptRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, {3, "android", 320, 480, 1.f / 60}, error)) << error;
    recorder.take({Kind::Down, {160, 138}});  // before any frame: no "frames 0"
    recorder.take({Kind::Frame, {}});
    recorder.take({Kind::Up, {160, 138}});
    for (int i = 0; i < 30; ++i) recorder.take({Kind::Frame, {}});
    recorder.take({Kind::Back, {}});
    recorder.take({Kind::Background, {}});  // two inputs in one frame: nothing between them
    recorder.command("state");
    recorder.take({Kind::Frame, {}});
    recorder.take({Kind::Frame, {}});
    // Written as it goes: a session that ends badly keeps what led up to it.
    EXPECT_NE(testsupport::readFile(path).find("background\nstate\n"), std::string::npos);
    ASSERT_TRUE(recorder.close(error)) << error;
    EXPECT_EQ(testsupport::readFile(path), tobrix::recordingHeader({3, "android", 320, 480, 1.f / 60}) +
                                               "down 160 138\nframes 1\nup 160 138\nframes 30\nback\nbackground\n"
                                               "state\nframes 2\n");
}

TEST(ScriptRecorder, AnUnwritableFileIsRefusedWithItsReason)
{
    tobrix::ScriptRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.open("/nonexistent-folder/session.sim", {}, error));
    EXPECT_NE(error.find("/nonexistent-folder/session.sim"), std::string::npos) << error;
    EXPECT_FALSE(recorder.isOpen());
    recorder.take({Kind::Down, {1, 2}});  // nothing to write into: ignored
    EXPECT_TRUE(recorder.close(error));
}
