/*
 * Makes a uniquely named folder, writes files into it and deletes the whole tree on destruction
 * unless kept; an empty path_ marks a failed creation, after which writing and removal do nothing.
 */
#include "platform/headless/TempFolder.h"

#include <cstdlib>
#include <fstream>

namespace eng {

TempFolder::TempFolder(const std::string& prefix)
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    if (!ec && mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (made() && !kept_) std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::write(const std::string& name, const std::string& text) const
{
    if (!made()) return {};
    const std::filesystem::path file = *this / name;
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a late write error, such as a full disk, shows in the stream
    // state tested next.
    out.close();
    return out ? file : std::filesystem::path();
}

}  // namespace eng
