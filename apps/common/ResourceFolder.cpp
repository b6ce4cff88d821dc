/*
 * Locates the game's resources by testing candidate folders for an sd/ directory. An explicit
 * folder goes through findResourceFolder alone; otherwise the candidates come from
 * defaultResourceFolders, which builds them around executableFolder, and the first that passes
 * wins.
 */
#include "ResourceFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

// Where the installed resources lie seen from the installed programs' folder
// (set by the build from GNUInstallDirs: ../share/tobrix/resources).
#ifndef TOBRIX_INSTALLED_RESOURCES
#define TOBRIX_INSTALLED_RESOURCES "../share/tobrix/resources"
#endif

namespace tobrix {

bool isResourceFolder(const std::string& folder)
{
    struct stat info {};
    // Without the empty test, "" would become "/sd" and look at the filesystem root.
    return !folder.empty() && stat((folder + "/sd").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string findResourceFolder(const std::string& given, const std::vector<std::string>& defaults, std::string& error)
{
    if (!given.empty()) {
        if (isResourceFolder(given)) return given;
        error = "no game resources in " + given + " (it should hold the sd/ folder)";
        return "";
    }
    // Collects the rejected folders for the error text, joined with ", ".
    std::string looked;
    for (const std::string& folder : defaults) {
        if (folder.empty()) continue;
        if (isResourceFolder(folder)) return folder;
        looked += (looked.empty() ? "" : ", ") + folder;
    }
    error = "no game resources found (looked in " + (looked.empty() ? std::string("no folder") : looked) +
            "); pass --resources DIR with the folder that holds sd/";
    return "";
}

std::string executableFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string full(path, static_cast<std::size_t>(length));
    std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? "" : full.substr(0, slash);
}

std::vector<std::string> defaultResourceFolders(const std::string& sourceTree)
{
    const std::string folder = executableFolder();
    // With no executable folder, the relative entries would turn into absolute ones such as
    // "/resources", so only the source tree is offered.
    if (folder.empty()) return {sourceTree};
    return {folder + "/resources", folder + "/" + TOBRIX_INSTALLED_RESOURCES, sourceTree};
}

}  // namespace tobrix
