// Stored settings: one JSON object of strings in platform().settingsFilePath().
//
// Reading opens the path without blocking and takes only a regular file of a
// sane size. A file that exists but cannot be read is never replaced: flushes
// then fail with a logged line, so the records in it survive. A file that was
// read but is damaged is kept aside as <path>.bad when the first flush
// replaces it.
//
// A flush writes a temporary file of its own (created exclusively beside the
// settings, so two processes never share one), syncs it, renames it over
// <path> and syncs the folder, so a crash leaves either the old or the new
// file. A temporary left by a crashed flush is never read.
#include "engine/UserDefault.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

// Far above any real settings file (a few hundred bytes).
constexpr off_t kMaxSettingsBytes = 4 * 1024 * 1024;

enum class ReadResult { Read, Missing, Unreadable, NotRegular, TooLarge };

ReadResult readSettingsFile(const std::string& path, std::string& bytes, int& error)
{
    // Non-blocking, so a pipe or a device at the path cannot hold the launch.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    ReadResult result = ReadResult::Read;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result = ReadResult::NotRegular;
    } else if (info.st_size > kMaxSettingsBytes) {
        result = ReadResult::TooLarge;
    } else {
        bytes.clear();
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = errno;
                result = ReadResult::Unreadable;
                break;
            }
            if (n == 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
            if (bytes.size() > static_cast<std::size_t>(kMaxSettingsBytes)) {
                result = ReadResult::TooLarge;  // grew while being read
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Makes the rename itself durable.
void syncFolderOf(const std::string& path)
{
    const std::string folder = folderOf(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        log("UserDefault: cannot open folder \"%s\" to sync it: %s", folder.c_str(), std::strerror(errno));
        return;
    }
    if (::fsync(fd) != 0) log("UserDefault: cannot sync folder \"%s\": %s", folder.c_str(), std::strerror(errno));
    ::close(fd);
}

// A new file beside `path` that no other flush, in this process or another,
// writes to: created exclusively under a name made of the process id and a
// counter. Returns its descriptor, or -1 with errno set.
int createTemporaryBeside(const std::string& path, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the new contents to a temporary file and syncs it; logs and returns
// false on failure (the temporary is then removed).
bool writeTemporary(const std::string& path, const std::string& bytes, std::string& temporary)
{
    const int fd = createTemporaryBeside(path, temporary);
    if (fd < 0) {
        log("UserDefault: cannot write \"%s\": %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        log("UserDefault: cannot write \"%s\": %s", temporary.c_str(), std::strerror(error));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

UserDefault& UserDefault::instance()
{
    static UserDefault settings;
    return settings;
}

void UserDefault::loadIfNeeded()
{
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    keepFile_ = false;
    damaged_ = false;
    path_ = hasPlatform() ? platform().settingsFilePath() : std::string();
    if (path_.empty()) {
        log("UserDefault: the platform gives no settings file; settings are kept in memory only");
        return;
    }
    std::string bytes;
    int error = 0;
    switch (readSettingsFile(path_, bytes, error)) {
        case ReadResult::Missing:
            return;  // first start: nothing stored yet
        case ReadResult::Unreadable:
            log("UserDefault: settings file %s cannot be read (%s); starting empty and keeping it", path_.c_str(),
                std::strerror(error));
            keepFile_ = true;
            return;
        case ReadResult::NotRegular:
            log("UserDefault: settings file %s is not a regular file; starting empty and keeping it", path_.c_str());
            keepFile_ = true;
            return;
        case ReadResult::TooLarge:
            log("UserDefault: settings file %s is larger than %lld bytes; starting empty", path_.c_str(),
                static_cast<long long>(kMaxSettingsBytes));
            damaged_ = true;
            return;
        case ReadResult::Read:
            break;
    }

    picojson::value document;
    const std::string problem = json::parse(bytes, document);
    if (!problem.empty() || !document.is<picojson::object>()) {
        log("UserDefault: settings file %s is damaged; starting empty", path_.c_str());
        damaged_ = true;
        return;
    }
    for (const auto& member : document.get<picojson::object>())
        if (member.second.is<std::string>()) values_[member.first] = member.second.get<std::string>();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& fallback)
{
    loadIfNeeded();
    auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    loadIfNeeded();
    values_[key] = value;
}

bool UserDefault::flush()
{
    loadIfNeeded();
    if (path_.empty()) return false;  // logged when loading
    if (keepFile_) {
        log("UserDefault: not saving: settings file %s could not be read and is kept as it is", path_.c_str());
        return false;
    }
    picojson::object document;
    for (const auto& entry : values_) document.emplace(entry.first, picojson::value(entry.second));

    std::string temporary;
    if (!writeTemporary(path_, picojson::value(document).serialize(), temporary)) return false;
    if (damaged_) {
        const std::string aside = path_ + ".bad";
        if (::rename(path_.c_str(), aside.c_str()) == 0) {
            log("UserDefault: the damaged settings file is kept as %s", aside.c_str());
        } else if (errno != ENOENT) {  // gone meanwhile: nothing left to keep
            log("UserDefault: not saving: cannot keep the damaged %s as %s: %s", path_.c_str(), aside.c_str(),
                std::strerror(errno));
            ::unlink(temporary.c_str());
            return false;
        }
        damaged_ = false;
    }
    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        log("UserDefault: cannot replace \"%s\": %s", path_.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(path_);
    if (hasPlatform()) platform().settingsFileReplaced(path_);
    return true;
}

void UserDefault::reset()
{
    loaded_ = false;
    keepFile_ = false;
    damaged_ = false;
    path_.clear();
    values_.clear();
}

}  // namespace eng
