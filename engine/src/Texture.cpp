// The texture cache. Only the pixel size is read here, from the file's header;
// the renderer decodes pixels when it first draws a texture.
#include "engine/Texture.h"
#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"
#include "engine/Log.h"

#include <utility>

namespace eng {
namespace {

// Each texture once: requests wait without bound when no renderer takes them.
void addRequest(std::vector<RefPtr<Texture>>& requests, Texture* texture)
{
    // Compares pointers, which is enough because the cache keeps one Texture per resolved path.
    for (const RefPtr<Texture>& request : requests)
        if (request.get() == texture) return;
    requests.emplace_back(texture);
}

}  // namespace

TextureCache& TextureCache::instance()
{
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::textureForFile(const std::string& name) { return textureForFile(name, Size()); }

// Keyed by the resolved path, so different names for one file share a texture. `knownPixelSize`
// counts only on the first load; a cached texture keeps the size it has.
Texture* TextureCache::textureForFile(const std::string& name, Size knownPixelSize)
{
    std::string path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: texture \"%s\" not found", name.c_str());
        return nullptr;
    }
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second.get();

    Size size = knownPixelSize;
    // A size with either side not positive, such as 64 by 0, is dropped whole and the header is
    // read instead.
    if (size.width <= 0 || size.height <= 0) {
        std::string bytes;
        std::uint32_t width = 0, height = 0;
        size = Size();
        if (FileUtils::instance().readFile(path, bytes) && readImageHeader(bytes, width, height))
            size = Size(static_cast<float>(width), static_cast<float>(height));
        else
            log("TextureCache: \"%s\" is not a readable PNG file", path.c_str());
    }
    RefPtr<Texture> texture = adopt(new Texture(path, size));
    // Cached even when the header could not be read, with an empty size, so later calls return it
    // without reading or logging again.
    textures_.emplace(path, texture);
    // The caller borrows the pointer: the cache holds a reference until reset(), so keep a RefPtr
    // to outlive that.
    return texture.get();
}

// Creates the texture entry if needed; a name that is not found queues nothing.
void TextureCache::requestDecodeAhead(const std::string& name)
{
    if (Texture* texture = textureForFile(name)) addRequest(decodeAhead_, texture);
}

// Hands over the whole list and leaves an empty one, so each request is delivered once. The
// RefPtrs keep the textures alive for the taker, even across a reset().
std::vector<RefPtr<Texture>> TextureCache::takeDecodeAheadRequests() { return std::exchange(decodeAhead_, {}); }

void TextureCache::requestUploadAhead(const std::string& name)
{
    if (Texture* texture = textureForFile(name)) addRequest(uploadAhead_, texture);
}

std::vector<RefPtr<Texture>> TextureCache::takeUploadAheadRequests() { return std::exchange(uploadAhead_, {}); }

void TextureCache::requestStorageAhead(const std::string& name)
{
    if (Texture* texture = textureForFile(name)) addRequest(storageAhead_, texture);
}

std::vector<RefPtr<Texture>> TextureCache::takeStorageAheadRequests() { return std::exchange(storageAhead_, {}); }

// Only queues the request: the texture stays cached, and a name not yet cached is added first.
void TextureCache::requestRelease(const std::string& name)
{
    if (Texture* texture = textureForFile(name)) addRequest(release_, texture);
}

std::vector<RefPtr<Texture>> TextureCache::takeReleaseRequests() { return std::exchange(release_, {}); }

// Pending requests go too, since they hold references that would otherwise keep old textures
// alive.
void TextureCache::reset()
{
    decodeAhead_.clear();
    uploadAhead_.clear();
    storageAhead_.clear();
    release_.clear();
    textures_.clear();
}

}  // namespace eng
