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

}  // namespace testsupport
