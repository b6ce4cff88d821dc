/*
 * Chooses the settings path from the environment and, on request, creates folders.
 * desktopDataFolder() depends only on its arguments, while desktopSettingsFile() does the lookups
 * and creates nothing.
 */
#include "platform/desktop/SettingsLocation.h"

#include "engine/Log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

// Stops at one character, so "/" is not emptied.
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string desktopDataFolder(const char* xdgDataHome, const char* home)
{
    if (isAbsolute(xdgDataHome)) return withoutTrailingSlash(xdgDataHome) + "/tobrix";
    if (isAbsolute(home)) return withoutTrailingSlash(home) + "/.local/share/tobrix";
    return "";
}

std::string desktopSettingsFile()
{
    const char* home = std::getenv("HOME");
    if (!isAbsolute(home)) {
        // A user without a password entry leaves home as it was, and desktopDataFolder() then
        // rejects it.
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
    }
    std::string folder = desktopDataFolder(std::getenv("XDG_DATA_HOME"), home);
    if (folder.empty()) folder = ".";  // no home at all: beside the working folder
    return folder + "/settings.json";
}

bool makeFolders(const std::string& folder)
{
    if (folder.empty()) return false;
    for (std::size_t slash = 0;;) {
        // Searching from index 1 skips the leading slash, which would give an empty prefix. "/a/b"
        // creates "/a", then "/a/b".
        slash = folder.find('/', slash + 1);
        std::string prefix = folder.substr(0, slash);  // the whole folder once no slash is left
        // Parents usually exist already, so EEXIST counts as success; new folders are open to
        // their owner only.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            log("Settings: cannot create folder %s (%s)", prefix.c_str(), std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

}  // namespace eng
