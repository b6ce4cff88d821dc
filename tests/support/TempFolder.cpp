/*
 * Creates a uniquely named folder on construction and removes it on destruction unless it is kept.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>

namespace testsupport {

TempFolder::TempFolder(const std::string& prefix)
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so the pattern is the real path only once it succeeds.
    if (!ec && mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload reports failure without throwing from the destructor.
    if (made() && !kept_) std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::write(const std::string& name, const std::string& text) const
{
    const std::filesystem::path file = *this / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

}  // namespace testsupport
