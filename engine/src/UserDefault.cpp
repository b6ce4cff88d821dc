// Stored settings: one JSON object of strings in platform().settingsFilePath().
//
// Reading takes only a regular file of at most 4 MiB (SettingsFiles.h). A
// file that exists but cannot be read is never replaced: flushes then fail
// with a logged line, so the records in it survive. A file that was read but
// cannot be used (damaged, too large, or a document in it the caller refused)
// is kept aside under a new name before a flush replaces it; if no copy can
// be made, the flush replaces nothing.
//
// A flush writes a temporary file of its own beside the file it replaces (the
// target of a symbolic link, if the path is one), locked while in use, with
// the permission bits of the file it replaces; syncs it, renames it over the
// file and syncs the folder, so a crash leaves either the old or the new file.
// The first access removes the temporaries of flushes that were killed.
#include "engine/UserDefault.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include "SettingsFiles.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace eng {
namespace files = settings_files;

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
    keepAside_.clear();
    path_ = hasPlatform() ? platform().settingsFilePath() : std::string();
    if (path_.empty()) {
        log("UserDefault: the platform gives no settings file; settings are kept in memory only");
        return;
    }
    target_ = files::writeTarget(path_);
    if (const int removed = files::removeStaleTemporaries(target_))
        log("UserDefault: removed %d temporary files of flushes that did not finish", removed);

    std::string bytes;
    int error = 0;
    switch (files::readFile(path_, bytes, error)) {
        case files::ReadResult::Missing:
            return;  // first start: nothing stored yet
        case files::ReadResult::Unreadable:
            log("UserDefault: settings file %s cannot be read (%s); starting empty and keeping it", path_.c_str(),
                std::strerror(error));
            keepFile_ = true;
            return;
        case files::ReadResult::NotRegular:
            log("UserDefault: settings file %s is not a regular file; starting empty and keeping it", path_.c_str());
            keepFile_ = true;
            return;
        case files::ReadResult::TooLarge:
            log("UserDefault: settings file %s is larger than %zu bytes; starting empty", path_.c_str(),
                files::kMaxBytes);
            keepAside_ = "larger than the limit";
            return;
        case files::ReadResult::Read:
            break;
    }

    picojson::value document;
    const std::string problem = json::parse(bytes, document);
    if (!problem.empty() || !document.is<picojson::object>()) {
        log("UserDefault: settings file %s is damaged; starting empty", path_.c_str());
        keepAside_ = "damaged";
        return;
    }
    fileRead_ = true;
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

void UserDefault::keepFileAside(const std::string& reason)
{
    loadIfNeeded();
    if (fileRead_ && keepAside_.empty()) keepAside_ = reason;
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
    const std::string bytes = picojson::value(document).serialize();
    if (bytes.size() > files::kMaxBytes) {
        log("UserDefault: not saving: the settings would take %zu bytes, more than the %zu a start reads; %s keeps "
            "its last save",
            bytes.size(), files::kMaxBytes, path_.c_str());
        return false;
    }

    files::Temporary temporary(target_);
    struct stat existing {};
    const std::optional<mode_t> mode =
        ::stat(target_.c_str(), &existing) == 0 ? std::optional<mode_t>(existing.st_mode) : std::nullopt;
    if (const int error = temporary.write(bytes, mode)) {
        log("UserDefault: cannot write \"%s\": %s", temporary.path().c_str(), std::strerror(error));
        return false;
    }
    if (!keepAside_.empty()) {
        std::string aside;
        const int error = files::keepAside(target_, aside);
        if (error == 0) {
            log("UserDefault: the settings file (%s) is kept as %s", keepAside_.c_str(), aside.c_str());
        } else if (error != ENOENT) {  // gone meanwhile: nothing left to keep
            log("UserDefault: not saving: cannot keep the settings file (%s) aside as %s: %s; it stays as it is",
                keepAside_.c_str(), aside.c_str(), std::strerror(error));
            return false;
        }
        keepAside_.clear();
    }
    if (const int error = temporary.replaceTarget()) {
        log("UserDefault: cannot replace \"%s\": %s", target_.c_str(), std::strerror(error));
        return false;
    }
    if (hasPlatform()) platform().settingsFileReplaced(path_);
    const std::string folder = files::folderOf(target_);
    if (const int error = files::syncFolder(folder)) {
        log("UserDefault: the new settings are in place but may not survive a power loss: cannot sync folder "
            "\"%s\": %s",
            folder.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

void UserDefault::reset()
{
    loaded_ = false;
    keepFile_ = false;
    fileRead_ = false;
    keepAside_.clear();
    path_.clear();
    target_.clear();
    values_.clear();
}

long UserDefault::copyAsideNumber(const std::string& name, const std::string& file)
{
    return settings_files::copyNumber(name, file);
}

}  // namespace eng
