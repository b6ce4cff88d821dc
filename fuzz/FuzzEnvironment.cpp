/*
 * Serves resources to the engine from memory and builds the image headers put among them.
 */
#include "FuzzEnvironment.h"

#include <memory>

namespace fuzz {

FuzzPlatform::FuzzPlatform() { eng::setPlatform(this); }

FuzzPlatform::~FuzzPlatform() { eng::setPlatform(nullptr); }

bool MemoryFiles::read(const std::string& path, std::string& bytes) const
{
    auto found = files_.find(path);
    if (found == files_.end()) return false;
    bytes = found->second;
    return true;
}

void serveFromMemory(std::map<std::string, std::string> files)
{
    std::map<std::string, std::string> rooted;
    for (auto& [name, bytes] : files) rooted.emplace("mem/" + name, std::move(bytes));
    eng::FileUtils& lookup = eng::FileUtils::instance();
    lookup.setResourceRoot("mem");
    lookup.setFileSource(std::make_unique<MemoryFiles>(std::move(rooted)));
}

std::string pngHeader(std::uint32_t width, std::uint32_t height)
{
    // The length is given because the literal holds zero bytes, and a plain C string would end at
    // the first.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (std::uint32_t v : {width, height}) {
        // Most significant byte first, as PNG stores integers: 256 becomes 00 00 01 00.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
    }
    bytes.append("\x08\x06\0\0\0", 5);  // 8-bit RGBA, no interlace
    return bytes;
}

}  // namespace fuzz
