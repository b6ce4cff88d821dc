// Running a program as a test does: through the shell, its output into a file.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Runs the shell command with stdout and stderr into `log`; its exit status,
// or -1 when it did not exit (killed by a signal, no shell).
int runProgram(const std::string& command, const std::filesystem::path& log);

// Whether the shell finds `program` on the PATH.
bool onPath(const std::string& program);

// The shell words that run a command under a private Xvfb with a screen of
// `size` ("800x1000"). The server does not reset when its last client goes:
// a reset signals xvfb-run, and a signal that lands while it removes its
// temporary folder fails the run (status 5) though the command succeeded.
std::string xvfbRun(const std::string& size);

}  // namespace testsupport
