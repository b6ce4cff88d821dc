/*
 * Reads files out of the application package: each call turns its path into an asset name, opens
 * the asset through the host's manager and closes it again before returning.
 */
#include "platform/android/AndroidAssetSource.h"

#if defined(__ANDROID__)
namespace eng {
namespace {

// Asset names are relative: "sd/a.png", never "/sd/a.png" or "./sd/a.png".
std::string assetName(const std::string& path)
{
    // Prefixes are stripped in a loop, so mixed ones go too: "/./sd/a.png" gives "sd/a.png".
    std::size_t start = 0;
    while (start < path.size() && (path[start] == '/' || path.compare(start, 2, "./") == 0)) {
        start += path[start] == '/' ? 1 : 2;
    }
    return path.substr(start);
}

}  // namespace

bool AndroidAssetSource::exists(const std::string& path) const
{
    AAsset* asset = AAssetManager_open(manager_, assetName(path).c_str(), AASSET_MODE_UNKNOWN);
    if (!asset) return false;
    AAsset_close(asset);
    return true;
}

bool AndroidAssetSource::read(const std::string& path, std::string& bytes) const
{
    AAsset* asset = AAssetManager_open(manager_, assetName(path).c_str(), AASSET_MODE_BUFFER);
    if (!asset) return false;
    const off64_t length = AAsset_getLength64(asset);
    bytes.resize(static_cast<std::size_t>(length));
    // An empty asset skips the read and succeeds with empty bytes.
    const int got = length > 0 ? AAsset_read(asset, &bytes[0], bytes.size()) : 0;
    AAsset_close(asset);
    return got == length;
}

}  // namespace eng
#endif
