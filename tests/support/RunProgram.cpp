/*
 * Builds shell command lines and runs them with std::system, which blocks until the shell ends.
 */
#include "RunProgram.h"

#include <cstdlib>
#include <sys/wait.h>

namespace testsupport {

int runProgram(const std::string& command, const std::filesystem::path& log)
{
    // The braces make the redirection cover a whole "cd x && y" list, not only its last command.
    const std::string full = "{ " + command + "; } >'" + log.string() + "' 2>&1";
    const int status = std::system(full.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool onPath(const std::string& program)
{
    const std::string command = "command -v '" + program + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// -a picks a free display number, so parallel runs don't collide.
std::string xvfbRun(const std::string& size) { return "xvfb-run -a -s '-noreset -screen 0 " + size + "x24'"; }

}  // namespace testsupport
