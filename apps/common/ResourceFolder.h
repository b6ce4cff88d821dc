// Finds the game's resources folder (the one holding sd/): the folder given
// on the command line, else resources/ next to the executable, else where
// `cmake --install` puts them beside it (share/tobrix/resources), else the
// source tree's.
#pragma once

#include <string>
#include <vector>

namespace tobrix {

// True when `folder` holds the game's sd/ art folder.
bool isResourceFolder(const std::string& folder);

// The first usable folder; "" with `error` naming every place looked at.
// A folder given explicitly is the only candidate.
std::string findResourceFolder(const std::string& given, const std::vector<std::string>& defaults, std::string& error);

// Folder of the running executable ("" when it cannot be told).
std::string executableFolder();

// The folders tried when none is given, in order: resources/ next to the
// executable, the installed resources relative to it, the source tree's
// (`sourceTree`, "" for none). Empty entries are skipped by findResourceFolder.
std::vector<std::string> defaultResourceFolders(const std::string& sourceTree);

}  // namespace tobrix
