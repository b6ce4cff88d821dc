// The program that opens links, run for real: stand-in programs record the
// arguments they got or fail in set ways, so no browser opens.
#include "UrlOpener.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using testsupport::linesOf;
using testsupport::readFile;

// Runs tobrix::UrlOpener with small shell scripts from a temporary folder and checks what they
// receive and what gets logged. A test writes a script with program(), gives its path and a
// logInto() callback to an opener, then calls open() and collect(true). That last call waits for
// the script to end; without it, the script's output and the log line about its failure might not
// be there yet.
class UrlOpenerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works in a folder that
    // was not made.
    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    // An executable shell script in the test's folder.
    std::string program(const std::string& name, const std::string& body)
    {
        const fs::path path = folder_.write(name, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    // The returned function refers to the caller's vector, which must outlive the opener. The
    // tests declare the log before the opener, so it is destroyed after it.
    tobrix::UrlOpener::Log logInto(std::vector<std::string>& lines)
    {
        return [&lines](const std::string& line) { lines.push_back(line); };
    }

    testsupport::TempFolder folder_{"tobrix-opener"};
};

TEST_F(UrlOpenerTest, TheUrlReachesTheProgramAsOneArgumentUntouched)
{
    const std::string arguments = (folder_ / "arguments").string();
    // The script writes its argument count, then each argument on a line of its own. A URL split
    // at one space would give 2 and two lines instead of 1 and the URL. The > empties the file
    // first, so the second URL does not see the first one's lines.
    const std::string recorder = program("recorder", "printf '%s\\n' \"$#\" \"$@\" > '" + arguments + "'\n");
    const std::string urls[] = {
        "https://twitter.example/intent/tweet?text=a%20b%23c",
        // Nothing here reaches a shell: no file appears, no word splits.
        "https://x.example/?q=a b;touch '" + (folder_ / "ran").string() + "';$(id)`id`\"&x=1|y>z",
    };
    for (const std::string& url : urls) {
        std::vector<std::string> log;
        tobrix::UrlOpener opener(recorder, logInto(log));
        ASSERT_TRUE(opener.open(url));
        opener.collect(true);
        EXPECT_EQ(opener.running(), 0u);
        EXPECT_EQ(linesOf(readFile(arguments)), (std::vector<std::string>{"1", url}));
        EXPECT_EQ(log, std::vector<std::string>{"opener: " + recorder + " opens " + url}) << "a success says no more";
        // The second URL carries a touch command for this file; it would exist if a shell had read
        // the URL.
        EXPECT_FALSE(fs::exists(folder_ / "ran")) << url;
    }
}

TEST_F(UrlOpenerTest, EveryWayOfFailingIsLogged)
{
    const std::string url = "https://play.example/store/apps/developer?id=tobrix";
    // A program that cannot be run is known at once, so open() returns false. The two scripts do
    // start, so open() returns true and their failure is reported only once they have ended.
    const struct {
        std::string program;
        bool started;
        std::string says;
    } cases[] = {
        {(folder_ / "no-such-opener").string(), false,
         "opener: cannot run " + (folder_ / "no-such-opener").string() +
             " (No such file or directory); nothing opened " + url},
        {"tobrix-no-such-opener-on-the-path", false,
         "opener: cannot run tobrix-no-such-opener-on-the-path (No such file or directory); nothing opened " + url},
        {program("fails", "exit 4\n"), true,
         "opener: " + (folder_ / "fails").string() + " failed for " + url + " (exit status 4)"},
        {program("killed", "kill -9 $$\n"), true,
         "opener: " + (folder_ / "killed").string() + " was stopped by signal 9 for " + url},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        tobrix::UrlOpener opener(c.program, logInto(log));
        EXPECT_EQ(opener.open(url), c.started) << c.program;
        opener.collect(true);
        ASSERT_FALSE(log.empty());
        // Only the last line is compared, because a program that started has already logged its
        // "opens" line.
        EXPECT_EQ(log.back(), c.says);
    }
}

TEST_F(UrlOpenerTest, TheGameGoesOnWhileTheProgramRuns)
{
    // The stand-in runs until the test writes a line into its pipe.
    const std::string pipe = (folder_ / "pipe").string();
    // Opening a named pipe for reading blocks until someone opens it for writing. This holds the
    // script still for as long as the test needs, without timed sleeps.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::vector<std::string> log;
    tobrix::UrlOpener opener(program("waits", "read line < '" + pipe + "'\nexit 3\n"), logInto(log));
    ASSERT_TRUE(opener.open("https://example.org/"));
    opener.collect();
    EXPECT_EQ(opener.running(), 1u) << "open() and collect() must not wait for the program";
    EXPECT_EQ(log.size(), 1u);
    // The temporary stream closes at the end of this statement, which sends the line and frees the
    // script. It must come before collect(true), which would otherwise wait for a script that is
    // itself waiting. The script then exits with 3 because a success would add no log line to
    // check.
    std::ofstream(pipe) << "go\n";
    opener.collect(true);
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_EQ(log.back(),
              "opener: " + (folder_ / "waits").string() + " failed for https://example.org/ (exit status 3)");
}

}  // namespace
