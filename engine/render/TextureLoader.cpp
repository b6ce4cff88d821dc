#include "render/TextureLoader.h"

#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

#include <algorithm>
#include <chrono>

namespace eng {

namespace {

// Decodes PNG bytes into premultiplied RGBA (no GL, no engine state: runs on any thread).
bool decodePremultiplied(const std::string& bytes, bool unstatedIsPremultiplied, RgbaImage& image, std::string& error,
                         const std::atomic<bool>* stop = nullptr)
{
    if (!decodePng(bytes, image, error, stop)) return false;
    bool premultiplied =
        image.alpha == PngAlpha::Premultiplied || (image.alpha == PngAlpha::Unstated && unstatedIsPremultiplied);
    if (!premultiplied) premultiplyAlpha(image);
    image.alpha = PngAlpha::Premultiplied;
    return true;
}

}  // namespace

TextureLoader::~TextureLoader()
{
    // Decoding ahead is stopped, not finished: a player quitting at the title
    // would otherwise wait for the next screen's sheets.
    for (const auto& stop : stopFlags_) stop->store(true, std::memory_order_relaxed);
    decoding_.clear();  // waits for the workers
    for (const Slot& slot : slots_)
        if (slot.name) glDeleteTextures(1, &slot.name);
    if (white_) glDeleteTextures(1, &white_);
}

bool TextureLoader::loadPremultiplied(const std::string& path, bool unstatedIsPremultiplied, RgbaImage& image,
                                      std::string& error)
{
    std::string bytes;
    if (!FileUtils::instance().readFile(path, bytes)) {
        error = "file not found";
        return false;
    }
    return decodePremultiplied(bytes, unstatedIsPremultiplied, image, error);
}

bool TextureLoader::ownsSlot(const Texture* texture) const
{
    unsigned handle = texture->rendererHandle();
    if (handle == 0 || handle > slots_.size()) return false;
    const Slot& slot = slots_[handle - 1];
    return slot.owner == texture && slot.path == texture->path();
}

bool TextureLoader::isUploaded(const Texture* texture) const
{
    return ownsSlot(texture) && !slots_[texture->rendererHandle() - 1].released;
}

void TextureLoader::decodeAhead(const Texture* texture)
{
    if (!decodeOnWorkers_ || !texture || isUploaded(texture) || decoding_.count(texture->path())) return;
    if (isArriving_ && isArriving_(texture->path())) return;  // decoded when drawn after it has arrived
    const FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(texture->path());
    std::string bytes;
    if (path.empty() || !files.readFile(path, bytes)) return;
    const bool unstated = unstatedIsPremultiplied_;
    decoding_.emplace(texture->path(),
                      std::async(std::launch::async, [bytes = std::move(bytes), unstated, stop = stopFlags_.front()] {
                          Decoded decoded;
                          decoded.ok = decodePremultiplied(bytes, unstated, decoded.image, decoded.error, stop.get());
                          return decoded;
                      }));
}

void TextureLoader::decodeAhead(const DrawList& list)
{
    for (const DrawCommand& command : list.commands())
        if (command.indexCount != 0 && command.texture) decodeAhead(command.texture);
}

void TextureLoader::adoptDecodes(TextureLoader& early)
{
    for (auto& decoding : early.decoding_) decoding_.emplace(decoding.first, std::move(decoding.second));
    early.decoding_.clear();
    // The adopted workers stop with this loader, not with `early`.
    stopFlags_.insert(stopFlags_.end(), early.stopFlags_.begin(), early.stopFlags_.end());
    early.stopFlags_ = {std::make_shared<std::atomic<bool>>(false)};
}

void TextureLoader::uploadAhead(RefPtr<Texture> texture)
{
    if (!texture || isUploaded(texture.get())) return;
    for (const RefPtr<Texture>& queued : uploadQueue_)
        if (queued.get() == texture.get()) return;
    decodeAhead(texture.get());
    uploadQueue_.push_back(std::move(texture));
}

void TextureLoader::uploadOneAhead()
{
    const bool frameUploaded = loadsSinceUploadAhead_ != 0;
    loadsSinceUploadAhead_ = 0;
    uploadQueue_.erase(std::remove_if(uploadQueue_.begin(), uploadQueue_.end(),
                                      [this](const RefPtr<Texture>& t) { return isUploaded(t.get()); }),
                       uploadQueue_.end());
    if (frameUploaded) return;
    for (auto queued = uploadQueue_.begin(); queued != uploadQueue_.end(); ++queued) {
        auto decoding = decoding_.find((*queued)->path());
        // Not decoding (no workers, or the file could not be read): loaded here, reported as a draw would.
        const bool ready = decoding == decoding_.end() ||
                           decoding->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready) continue;
        glTextureFor(queued->get());
        uploadQueue_.erase(queued);
        loadsSinceUploadAhead_ = 0;  // this frame's own upload: the next frame may draw new textures
        return;
    }
}

void TextureLoader::release(const Texture* texture)
{
    // Given back before its turn to upload ahead: it no longer goes up.
    uploadQueue_.erase(std::remove_if(uploadQueue_.begin(), uploadQueue_.end(),
                                      [texture](const RefPtr<Texture>& queued) { return queued.get() == texture; }),
                       uploadQueue_.end());
    if (!texture || !isUploaded(texture)) return;
    Slot& slot = slots_[texture->rendererHandle() - 1];
    if (!slot.name) return;  // could not be loaded: stays reported once
    glDeleteTextures(1, &slot.name);
    slot.name = 0;
    slot.bytes = 0;
    slot.released = true;
}

void TextureLoader::abandonGLObjects()
{
    for (Slot& slot : slots_) {
        if (!slot.name) continue;  // never loaded, or given back already
        slot.name = 0;
        slot.bytes = 0;
        slot.released = true;
    }
    white_ = 0;
}

GLuint TextureLoader::glTextureFor(const Texture* texture)
{
    if (!texture) return whiteTexture();
    if (isUploaded(texture)) return slots_[texture->rendererHandle() - 1].name;
    if (isArriving_ && isArriving_(texture->path())) {
        metArriving_ = true;  // not loaded, not reported: asked again at the next draw
        return 0;
    }
    // First sight of this texture (or a handle another loader gave it).
    ++loadsSinceUploadAhead_;
    Decoded decoded;
    auto started = decoding_.find(texture->path());
    if (started != decoding_.end()) {
        decoded = started->second.get();
        decoding_.erase(started);
    } else {
        decoded.ok = loadPremultiplied(texture->path(), unstatedIsPremultiplied_, decoded.image, decoded.error);
    }
    GLuint name = 0;
    std::size_t bytes = 0;
    if (decoded.ok) {
        name = upload(decoded.image);
        if (name) bytes = decoded.image.pixels.size();
    } else {
        log("TextureLoader: cannot load texture \"%s\": %s", texture->path().c_str(), decoded.error.c_str());
    }
    if (ownsSlot(texture)) {  // released before: loaded again into its own slot
        slots_[texture->rendererHandle() - 1] = Slot{texture, texture->path(), name, bytes};
        return name;
    }
    slots_.push_back(Slot{texture, texture->path(), name, bytes});
    texture->setRendererHandle(static_cast<unsigned>(slots_.size()));
    return name;
}

GLuint TextureLoader::whiteTexture()
{
    if (!white_) {
        RgbaImage image;
        image.width = image.height = 1;
        image.pixels = {255, 255, 255, 255};
        white_ = upload(image);
    }
    return white_;
}

std::size_t TextureLoader::uploadedBytes() const
{
    std::size_t bytes = 0;
    for (const Slot& slot : slots_) bytes += slot.bytes;
    return bytes;
}

std::size_t TextureLoader::uploadedCount() const
{
    std::size_t count = 0;
    for (const Slot& slot : slots_)
        if (slot.name) ++count;
    return count;
}

GLuint TextureLoader::upload(const RgbaImage& image) const
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) {
        log("TextureLoader: glGenTextures failed");
        return 0;
    }
    while (glGetError() != GL_NO_ERROR) {}  // report only what this upload causes
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sheets are not powers of two in general: no mipmaps, clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows go up top row first, so texture coordinate v = 0 is the image's top edge.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("TextureLoader: texture upload of %d x %d failed (GL error 0x%x)", image.width, image.height, error);
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

}  // namespace eng
