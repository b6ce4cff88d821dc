#include "render/TextureLoader.h"

#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "render/ImageFile.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace eng {

namespace {

// Premultiplies `image` unless its file says it is (or says nothing, and that is taken as premultiplied).
void makePremultiplied(RgbaImage& image, bool unstatedIsPremultiplied)
{
    bool premultiplied =
        image.alpha == PngAlpha::Premultiplied || (image.alpha == PngAlpha::Unstated && unstatedIsPremultiplied);
    if (!premultiplied) premultiplyAlpha(image);
    image.alpha = PngAlpha::Premultiplied;
}

// Decodes a PNG or raw RGBA file into premultiplied RGBA (no GL, no engine state: runs on any thread).
bool decodePremultiplied(const std::string& bytes, bool unstatedIsPremultiplied, RgbaImage& image, std::string& error,
                         const std::atomic<bool>* stop = nullptr)
{
    if (!decodeImageFile(bytes, image, error, stop)) return false;
    makePremultiplied(image, unstatedIsPremultiplied);
    return true;
}

void logUploadFailure(int width, int height, GLenum error)
{
    log("TextureLoader: texture upload of %d x %d failed (GL error 0x%x)", width, height, error);
}

}  // namespace

void TextureLoader::bindForUpload(GLuint name) const
{
    if (!checksUploadsLater_)
        while (glGetError() != GL_NO_ERROR) {}  // report only what this upload causes
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

GLuint TextureLoader::checkUpload(GLuint name, const RgbaImage& image)
{
    if (checksUploadsLater_) {
        unchecked_.push_back(Unchecked{name, image.width, image.height});
        return name;
    }
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        logUploadFailure(image.width, image.height, error);
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

void TextureLoader::uploadsChecked(GLenum error)
{
    const std::vector<Unchecked> unchecked = std::exchange(unchecked_, {});
    if (error == GL_NO_ERROR) return;
    while (glGetError() != GL_NO_ERROR) {}  // every flag the failed uploads raised
    std::vector<GLuint> failed;
    for (const Unchecked& upload : unchecked) {
        if (std::find(failed.begin(), failed.end(), upload.name) != failed.end()) continue;  // a band of one
        failed.push_back(upload.name);
        logUploadFailure(upload.width, upload.height, error);
        for (Slot& slot : slots_) {
            if (slot.name != upload.name) continue;
            glDeleteTextures(1, &slot.name);
            slot.name = 0;  // not released: reported, and skipped from now on
            slot.bytes = 0;
        }
        auto unfilled =
            std::find_if(unfilled_.begin(), unfilled_.end(), [&](const Unfilled& u) { return u.name == upload.name; });
        if (unfilled != unfilled_.end()) {
            glDeleteTextures(1, &unfilled->name);
            RefPtr<Texture> texture = unfilled->texture;
            unfilled_.erase(unfilled);
            keepSlot(texture.get(), 0, 0);
        }
    }
}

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
    // Handle 0 means no slot, and the first slot has handle 1. The handle is stored on the texture
    // and may come from another loader, so owner and path must match as well as the range.
    unsigned handle = texture->rendererHandle();
    if (handle == 0 || handle > slots_.size()) return false;
    const Slot& slot = slots_[handle - 1];
    return slot.owner == texture && slot.path == texture->path();
}

bool TextureLoader::isUploaded(const Texture* texture) const
{
    // A slot whose load failed has name 0 but is not released, so it counts as uploaded and the
    // load is neither retried nor logged again.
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
    if (!decodeOnWorkers_ && !readsOnIdleFrames_) return;
    if (!texture || isUploaded(texture) || isUnfilled(texture) || decoding_.count(texture->path())) return;
    if (readsOnIdleFrames()) {
        const std::string& path = texture->path();
        if (!isReadAhead(path) && std::find(toRead_.begin(), toRead_.end(), path) == toRead_.end())
            toRead_.push_back(path);  // read in a frame of its own, decoded in another
        return;
    }
    if (isArriving_ && isArriving_(texture->path())) return;  // decoded when drawn after it has arrived
    const FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(texture->path());
    std::string bytes;
    if (path.empty() || !files.readFile(path, bytes)) return;
    Decoding decoding;
    imageFileSize(bytes, decoding.width, decoding.height);  // left 0 x 0 when its header does not say
    const bool unstated = unstatedIsPremultiplied_;
    decoding.decoded = std::async(std::launch::async, [bytes = std::move(bytes), unstated, stop = stopFlags_.front()] {
        Decoded decoded;
        decoded.ok = decodePremultiplied(bytes, unstated, decoded.image, decoded.error, stop.get());
        return decoded;
    });
    decoding_.emplace(texture->path(), std::move(decoding));
}

void TextureLoader::decodeAhead(const DrawList& list)
{
    if (!decodeOnWorkers_) return;  // each is read at its draw, in this frame anyway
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
    std::unique_ptr<WarmHeap> pages = storagePagesFor(texture.get());
    uploadQueue_.push_back(Ahead{std::move(texture), fill, std::move(pages)});
}

std::unique_ptr<WarmHeap> TextureLoader::storagePagesFor(const Texture* texture) const
{
    auto decoding = decoding_.find(texture->path());
    if (decoding == decoding_.end() || decoding->second.width == 0) return nullptr;
    return std::make_unique<WarmHeap>(WarmHeap::textureStorageBytes(decoding->second.width, decoding->second.height));
}

void TextureLoader::handOverStoragePages(const Texture* texture)
{
    for (Ahead& queued : uploadQueue_)
        if (queued.texture.get() == texture && queued.storagePages) queued.storagePages->handOver();
}

std::size_t TextureLoader::warmStorageBytes() const
{
    std::size_t bytes = 0;
    for (const Ahead& queued : uploadQueue_)
        if (queued.storagePages) bytes += queued.storagePages->heldBytes();
    return bytes;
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
    if (fillBandBytes_ != 0) {
        fillBand();
    } else {
        // The pixels of what was uploaded ahead go in a frame after its storage (a tenth of the cost);
        // one at most waits, since a call makes one storage at most, after this.
        auto fillsAhead =
            std::find_if(unfilled_.begin(), unfilled_.end(), [](const Unfilled& u) { return u.fillAhead; });
        if (fillsAhead != unfilled_.end()) fill(fillsAhead);
    }
    for (auto queued = uploadQueue_.begin(); queued != uploadQueue_.end(); ++queued) {
        if (isArriving_ && isArriving_(queued->texture->path())) continue;  // made once it is there
        if (readsOnIdleFrames() && !read_.count(queued->texture->path())) {
            readStep(queued->texture->path());  // its storage in a frame of its own, after its read
            return;
        }
        auto decoding = decoding_.find(queued->texture->path());
        // Not decoding (no workers, or the file could not be read): loaded here, reported as a draw would.
        const bool ready = decoding == decoding_.end() ||
                           decoding->second.decoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready) continue;
        Ahead ahead = std::move(*queued);
        uploadQueue_.erase(queued);
        if (ahead.storagePages) ahead.storagePages->handOver();
        makeStorage(std::move(ahead.texture), ahead.fill);
        loadsSinceUploadAhead_ = 0;  // this frame's own: the next frame may draw new textures
        return;
    }
    if (readsOnIdleFrames()) readOneQueued();
}

bool TextureLoader::isReadAhead(const std::string& path) const
{
    return read_.count(path) || fileBytes_.count(path) || slicing_.count(path);
}

std::size_t TextureLoader::readAheadBytes() const
{
    std::size_t bytes = 0;
    for (const auto& file : fileBytes_) bytes += file.second.size();
    for (const auto& read : read_) bytes += read.second.image.pixels.size();
    for (const auto& slicing : slicing_) bytes += slicing.second.heldBytes();
    return bytes;
}

bool TextureLoader::readSlice(const std::string& path, std::size_t budget)
{
    auto slicing = slicing_.find(path);
    if (slicing == slicing_.end()) {
        const std::string fullPath = FileUtils::instance().fullPathForFilename(path);
        if (fullPath.empty()) return false;  // reported as missing by the whole read
        slicing = slicing_.emplace(path, SlicedImageRead(fullPath)).first;
    }
    const SlicedImageRead::Step step = slicing->second.step(budget);
    if (step == SlicedImageRead::Step::More) return true;
    if (step != SlicedImageRead::Step::NotSliced) {
        Decoded decoded;
        decoded.ok = step == SlicedImageRead::Step::Done;
        decoded.image = std::move(slicing->second.image());
        decoded.error = slicing->second.error();
        if (decoded.ok) makePremultiplied(decoded.image, unstatedIsPremultiplied_);
        read_.emplace(path, std::move(decoded));  // a failure is reported where it is drawn, as a draw's own
    }
    slicing_.erase(slicing);
    return step != SlicedImageRead::Step::NotSliced;
}

void TextureLoader::readStep(const std::string& path)
{
    if (slicing_.count(path)) {
        readSlice(path, readSliceBytes_);  // begun in slices: goes on in slices
        return;
    }
    if (auto bytes = fileBytes_.find(path); bytes != fileBytes_.end()) {
        Decoded decoded;
        decoded.ok = decodePremultiplied(bytes->second, unstatedIsPremultiplied_, decoded.image, decoded.error);
        fileBytes_.erase(bytes);
        read_.emplace(path, std::move(decoded));  // a failure is reported where it is drawn, as a draw's own
        return;
    }
    toRead_.erase(std::remove(toRead_.begin(), toRead_.end(), path), toRead_.end());
    if (readSliceBytes_ != 0 && readSlice(path, readSliceBytes_)) return;
    std::string bytes;
    if (FileUtils::instance().readFile(path, bytes)) {
        fileBytes_.emplace(path, std::move(bytes));
        return;
    }
    Decoded missing;
    missing.error = "file not found";
    read_.emplace(path, std::move(missing));
}

bool TextureLoader::isLoaded(const std::string& path) const
{
    for (const Slot& slot : slots_)
        if (slot.path == path && !slot.released) return true;
    for (const Unfilled& unfilled : unfilled_)
        if (unfilled.texture->path() == path) return true;
    return false;
}

bool TextureLoader::readOneQueued()
{
    // Read or drawn since it was queued: nothing left to read.
    toRead_.erase(std::remove_if(toRead_.begin(), toRead_.end(),
                                 [this](const std::string& path) { return isReadAhead(path) || isLoaded(path); }),
                  toRead_.end());
    if (!slicing_.empty()) {
        readStep(std::string(slicing_.begin()->first));  // its next slice
        return true;
    }
    if (!fileBytes_.empty()) {
        readStep(std::string(fileBytes_.begin()->first));  // its decode, a frame after its read
        return true;
    }
    auto next = std::find_if(toRead_.begin(), toRead_.end(),
                             [this](const std::string& path) { return !isArriving_ || !isArriving_(path); });
    if (next == toRead_.end()) return false;  // none, or all still arriving: read once they are there
    readStep(std::string(*next));
    return true;
}

void TextureLoader::fillBand()
{
    std::size_t budget = fillBandBytes_;
    std::size_t at = 0;
    while (budget != 0 && at < unfilled_.size()) {
        Unfilled& unfilled = unfilled_[at];
        const std::size_t rowBytes = static_cast<std::size_t>(unfilled.image.width) * 4;
        const int rowsLeft = unfilled.image.height - unfilled.rowsFilled;
        const int rows = static_cast<int>(std::min<std::size_t>(rowsLeft, std::max<std::size_t>(1, budget / rowBytes)));
        budget -= std::min(budget, static_cast<std::size_t>(rows) * rowBytes);
        if (rows == rowsLeft) {
            fill(unfilled_.begin() + static_cast<std::ptrdiff_t>(at));  // the last band: it leaves unfilled_
            continue;
        }
        if (!fillRows(unfilled, unfilled.rowsFilled, unfilled.rowsFilled + rows)) {
            RefPtr<Texture> texture = unfilled.texture;
            unfilled_.erase(unfilled_.begin() + static_cast<std::ptrdiff_t>(at));
            keepSlot(texture.get(), 0, 0);
            continue;
        }
        unfilled.rowsFilled += rows;
        ++at;
    }
}

GLuint TextureLoader::fillRows(Unfilled& unfilled, int from, int to)
{
    bindForUpload(unfilled.name);
    const std::size_t rowBytes = static_cast<std::size_t>(unfilled.image.width) * 4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, unfilled.image.width, to - from, GL_RGBA, GL_UNSIGNED_BYTE,
                    unfilled.image.pixels.data() + static_cast<std::size_t>(from) * rowBytes);
    return checkUpload(unfilled.name, unfilled.image);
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
    const GLuint name = fillRows(unfilled, unfilled.rowsFilled, unfilled.image.height);
    return keepSlot(unfilled.texture.get(), name, name ? unfilled.image.pixels.size() : 0);
}

void TextureLoader::release(const Texture* texture)
{
    if (texture) slicing_.erase(texture->path());  // read in part: dropped, not read on; read whole when drawn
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
    unchecked_.clear();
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
    handOverStoragePages(texture);  // drawn before its turn ahead
    const GLuint name = decoded.ok ? makeTexture(decoded.image, true) : 0;
    return keepSlot(texture, name, name ? decoded.image.pixels.size() : 0);
}

TextureLoader::Decoded TextureLoader::takeDecoded(const Texture* texture)
{
    Decoded decoded;
    auto started = decoding_.find(texture->path());
    if (slicing_.count(texture->path())) readSlice(texture->path(), SIZE_MAX);  // drawn before its last slice
    auto read = read_.find(texture->path());
    if (started != decoding_.end()) {
        decoded = started->second.decoded.get();
        decoding_.erase(started);
    } else if (read != read_.end()) {
        decoded = std::move(read->second);
        read_.erase(read);
    } else if (auto bytes = fileBytes_.find(texture->path()); bytes != fileBytes_.end()) {
        decoded.ok = decodePremultiplied(bytes->second, unstatedIsPremultiplied_, decoded.image, decoded.error);
        fileBytes_.erase(bytes);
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

GLuint TextureLoader::makeTexture(const RgbaImage& image, bool withPixels)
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
