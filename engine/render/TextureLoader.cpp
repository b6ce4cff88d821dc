#include "render/TextureLoader.h"

#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "render/ImageFile.h"

#include <algorithm>
#include <chrono>

namespace eng {

namespace {

// Decodes a PNG or raw RGBA file into premultiplied RGBA (no GL, no engine state: runs on any thread).
bool decodePremultiplied(const std::string& bytes, bool unstatedIsPremultiplied, RgbaImage& image, std::string& error,
                         const std::atomic<bool>* stop = nullptr)
{
    if (!decodeImageFile(bytes, image, error, stop)) return false;
    bool premultiplied =
        image.alpha == PngAlpha::Premultiplied || (image.alpha == PngAlpha::Unstated && unstatedIsPremultiplied);
    if (!premultiplied) premultiplyAlpha(image);
    image.alpha = PngAlpha::Premultiplied;
    return true;
}

// Binds `name` for an upload, with GL errors from before it cleared.
void bindForUpload(GLuint name)
{
    while (glGetError() != GL_NO_ERROR) {}  // report only what this upload causes
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// `name` after an upload of `image` into it, or 0 (the texture deleted, the GL error logged).
GLuint checkUpload(GLuint name, const RgbaImage& image)
{
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("TextureLoader: texture upload of %d x %d failed (GL error 0x%x)", image.width, image.height, error);
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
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
    for (const Unfilled& unfilled : unfilled_) glDeleteTextures(1, &unfilled.name);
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

std::vector<TextureLoader::Unfilled>::iterator TextureLoader::unfilledOf(const Texture* texture)
{
    return std::find_if(unfilled_.begin(), unfilled_.end(),
                        [texture](const Unfilled& unfilled) { return unfilled.texture.get() == texture; });
}

bool TextureLoader::isUnfilled(const Texture* texture) { return unfilledOf(texture) != unfilled_.end(); }

bool TextureLoader::isQueued(const Texture* texture) const
{
    for (const Ahead& queued : uploadQueue_)
        if (queued.texture.get() == texture) return true;
    return false;
}

void TextureLoader::decodeAhead(const Texture* texture)
{
    if (!decodeOnWorkers_ || !texture || isUploaded(texture) || isUnfilled(texture) || decoding_.count(texture->path()))
        return;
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

void TextureLoader::queueAhead(RefPtr<Texture> texture, bool fill)
{
    if (!texture || isUploaded(texture.get()) || isUnfilled(texture.get()) || isQueued(texture.get())) return;
    decodeAhead(texture.get());
    uploadQueue_.push_back(Ahead{std::move(texture), fill});
}

void TextureLoader::uploadAhead(RefPtr<Texture> texture) { queueAhead(std::move(texture), true); }

void TextureLoader::storageAhead(RefPtr<Texture> texture) { queueAhead(std::move(texture), false); }

void TextureLoader::uploadOneAhead()
{
    const bool frameUploaded = loadsSinceUploadAhead_ != 0;
    loadsSinceUploadAhead_ = 0;
    uploadQueue_.erase(std::remove_if(uploadQueue_.begin(), uploadQueue_.end(),
                                      [this](const Ahead& a) { return isUploaded(a.texture.get()); }),
                       uploadQueue_.end());
    if (frameUploaded) return;
    // The pixels of what was uploaded ahead go in a frame after its storage (a tenth of the cost);
    // one at most waits, since a call makes one storage at most, after this.
    auto fillsAhead = std::find_if(unfilled_.begin(), unfilled_.end(), [](const Unfilled& u) { return u.fillAhead; });
    if (fillsAhead != unfilled_.end()) fill(fillsAhead);
    for (auto queued = uploadQueue_.begin(); queued != uploadQueue_.end(); ++queued) {
        if (isArriving_ && isArriving_(queued->texture->path())) continue;  // made once it is there
        auto decoding = decoding_.find(queued->texture->path());
        // Not decoding (no workers, or the file could not be read): loaded here, reported as a draw would.
        const bool ready = decoding == decoding_.end() ||
                           decoding->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready) continue;
        Ahead ahead = std::move(*queued);
        uploadQueue_.erase(queued);
        makeStorage(std::move(ahead.texture), ahead.fill);
        loadsSinceUploadAhead_ = 0;  // this frame's own: the next frame may draw new textures
        return;
    }
}

void TextureLoader::makeStorage(RefPtr<Texture> texture, bool fillAhead)
{
    Decoded decoded = takeDecoded(texture.get());
    const GLuint name = decoded.ok ? makeTexture(decoded.image, false) : 0;
    if (!name) {
        keepSlot(texture.get(), 0, 0);  // reported once, as a draw would have
        return;
    }
    unfilled_.push_back(Unfilled{std::move(texture), name, std::move(decoded.image), fillAhead});
}

GLuint TextureLoader::fill(std::vector<Unfilled>::iterator at)
{
    Unfilled unfilled = std::move(*at);
    unfilled_.erase(at);
    bindForUpload(unfilled.name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, unfilled.image.width, unfilled.image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    unfilled.image.pixels.data());
    const GLuint name = checkUpload(unfilled.name, unfilled.image);
    return keepSlot(unfilled.texture.get(), name, name ? unfilled.image.pixels.size() : 0);
}

void TextureLoader::release(const Texture* texture)
{
    // Given back before its turn to upload ahead: it no longer goes up.
    uploadQueue_.erase(std::remove_if(uploadQueue_.begin(), uploadQueue_.end(),
                                      [texture](const Ahead& queued) { return queued.texture.get() == texture; }),
                       uploadQueue_.end());
    if (auto unfilled = unfilledOf(texture); unfilled != unfilled_.end()) {
        glDeleteTextures(1, &unfilled->name);
        unfilled_.erase(unfilled);
        return;
    }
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
    unfilled_.clear();  // read from their files again when drawn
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
    if (auto unfilled = unfilledOf(texture); unfilled != unfilled_.end()) return fill(unfilled);
    Decoded decoded = takeDecoded(texture);
    const GLuint name = decoded.ok ? makeTexture(decoded.image, true) : 0;
    return keepSlot(texture, name, name ? decoded.image.pixels.size() : 0);
}

TextureLoader::Decoded TextureLoader::takeDecoded(const Texture* texture)
{
    Decoded decoded;
    auto started = decoding_.find(texture->path());
    if (started != decoding_.end()) {
        decoded = started->second.get();
        decoding_.erase(started);
    } else {
        decoded.ok = loadPremultiplied(texture->path(), unstatedIsPremultiplied_, decoded.image, decoded.error);
    }
    if (!decoded.ok)
        log("TextureLoader: cannot load texture \"%s\": %s", texture->path().c_str(), decoded.error.c_str());
    return decoded;
}

GLuint TextureLoader::keepSlot(const Texture* texture, GLuint name, std::size_t bytes)
{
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
        white_ = makeTexture(image, true);
    }
    return white_;
}

std::size_t TextureLoader::uploadedBytes() const
{
    std::size_t bytes = 0;
    for (const Slot& slot : slots_) bytes += slot.bytes;
    for (const Unfilled& unfilled : unfilled_) bytes += unfilled.image.pixels.size();
    return bytes;
}

std::size_t TextureLoader::uploadedCount() const
{
    std::size_t count = unfilled_.size();
    for (const Slot& slot : slots_)
        if (slot.name) ++count;
    return count;
}

GLuint TextureLoader::makeTexture(const RgbaImage& image, bool withPixels) const
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) {
        log("TextureLoader: glGenTextures failed");
        return 0;
    }
    bindForUpload(name);
    // Sheets are not powers of two in general: no mipmaps, clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows go up top row first, so texture coordinate v = 0 is the image's top edge.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 withPixels ? image.pixels.data() : nullptr);
    return checkUpload(name, image);
}

}  // namespace eng
