// Stored settings: one JSON object of strings in platform().settingsFilePath().
//
// A flush writes <path>.tmp, syncs it, renames it over <path> and syncs the
// folder, so a crash leaves either the old or the new file. A .tmp left by a
// crashed flush is never read; the next flush overwrites it.
#include "engine/UserDefault.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include <picojson.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace eng {
namespace {

bool readWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void syncFolderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes the file through a temporary and a rename; logs and returns false on failure.
bool replaceFileAtomically(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("UserDefault: cannot write \"%s\": %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        log("UserDefault: cannot write \"%s\": %s", temporary.c_str(), std::strerror(error));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        log("UserDefault: cannot replace \"%s\": %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(path);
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
    path_ = hasPlatform() ? platform().settingsFilePath() : std::string();
    if (path_.empty()) {
        log("UserDefault: the platform gives no settings file; settings are kept in memory only");
        return;
    }
    std::string bytes;
    if (!readWholeFile(path_, bytes)) return;  // first start: nothing stored yet

    picojson::value document;
    std::string error = picojson::parse(document, bytes);
    if (!error.empty() || !document.is<picojson::object>()) {
        log("UserDefault: settings file %s is damaged; starting empty", path_.c_str());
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

void UserDefault::flush()
{
    loadIfNeeded();
    if (path_.empty()) return;  // logged when loading
    picojson::object document;
    for (const auto& entry : values_) document.emplace(entry.first, picojson::value(entry.second));
    if (replaceFileAtomically(path_, picojson::value(document).serialize()) && hasPlatform())
        platform().settingsFileReplaced(path_);
}

void UserDefault::reset()
{
    loaded_ = false;
    path_.clear();
    values_.clear();
}

}  // namespace eng
