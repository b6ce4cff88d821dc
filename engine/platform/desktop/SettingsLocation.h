// Where the desktop player keeps its stored settings: the user's data
// folder, $XDG_DATA_HOME/tobrix, or ~/.local/share/tobrix when that variable
// is unset, empty or not absolute (relative values are to be ignored).
#pragma once

#include <string>

namespace eng {

// Folder for the given environment values (null: unset); "" when neither
// gives an absolute folder.
std::string desktopDataFolder(const char* xdgDataHome, const char* home);

// desktopDataFolder from this process's environment (home from the password
// database when $HOME is unset) with "/settings.json" appended.
std::string desktopSettingsFile();

// Creates the folder and its parents; false (and a log line) when it cannot.
bool makeFolders(const std::string& folder);

}  // namespace eng
