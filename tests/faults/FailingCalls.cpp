// The program's own close(), fsync() and read(): calls made by the code linked
// into this program reach these first; they hand each call to the next
// definition (the C library's) unless a test asked for it to fail.
#include "FailingCalls.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace faults {

Failures& failures()
{
    static Failures current;
    return current;
}

namespace {

template <class Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The name the descriptor was opened with, "" if unknown.
std::string pathOf(int fd)
{
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isSettingsFile(int fd) { return pathOf(fd).find("settings.json") != std::string::npos; }

// One more call of a flush: the process dies here when it is the chosen one.
void countFlushCall()
{
    static long calls = 0;
    const long at = failures().killAtCall;
    if (at > 0 && ++calls == at) ::raise(SIGKILL);
}

}  // namespace
}  // namespace faults

extern "C" int close(int fd)
{
    static const auto system = faults::next<int (*)(int)>("close");
    if (faults::failures().killAtCall > 0 && faults::isSettingsFile(fd)) faults::countFlushCall();
    const int error = faults::failures().closeOfTemporary;
    if (error != 0 && faults::pathOf(fd).find(".tmp") != std::string::npos) {
        system(fd);  // the descriptor is gone, as after a real failed close
        errno = error;
        return -1;
    }
    return system(fd);
}

extern "C" int fsync(int fd)
{
    static const auto system = faults::next<int (*)(int)>("fsync");
    faults::countFlushCall();
    const faults::Failures& failing = faults::failures();
    struct stat info {};
    const bool isFolder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    const int error = isFolder ? failing.syncOfFolder
                               : (faults::pathOf(fd).find(".tmp-") != std::string::npos ? failing.syncOfTemporary : 0);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return system(fd);
}

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    static const auto system = faults::next<ssize_t (*)(int, void*, size_t)>("read");
    const int error = faults::failures().readOfSettings;
    if (error != 0 && faults::endsWith(faults::pathOf(fd), "/settings.json")) {
        errno = error;
        return -1;
    }
    return system(fd, buffer, size);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t size)
{
    static const auto system = faults::next<ssize_t (*)(int, const void*, size_t)>("write");
    if (faults::failures().killAtCall > 0 && faults::isSettingsFile(fd)) faults::countFlushCall();
    return system(fd, buffer, size);
}

extern "C" int link(const char* from, const char* to)
{
    static const auto system = faults::next<int (*)(const char*, const char*)>("link");
    faults::countFlushCall();
    if (const int error = faults::failures().linkOfSettings) {
        errno = error;
        return -1;
    }
    return system(from, to);
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto system = faults::next<int (*)(const char*, const char*)>("rename");
    faults::countFlushCall();
    return system(from, to);
}
