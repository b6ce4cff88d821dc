// Textures and the texture cache.
//
// A texture is known by its file; the engine core reads only its pixel size
// (from the PNG header), the renderer decodes and uploads it when it first
// draws it. Textures are made by the cache only, one per file.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

class Texture : public Ref {
public:
    const std::string& path() const { return path_; }
    // Size in texture pixels; (0, 0) when the file could not be read.
    Size pixelSize() const { return size_; }
    // The renderer's bookkeeping (0 until a renderer sets it); the engine never reads it.
    // Setting it changes nothing about the texture, hence const.
    unsigned rendererHandle() const { return rendererHandle_; }
    void setRendererHandle(unsigned handle) const { rendererHandle_ = handle; }

private:
    friend class TextureCache;
    Texture(std::string path, Size size) : path_(std::move(path)), size_(size) {}
    std::string path_;
    Size size_;
    mutable unsigned rendererHandle_ = 0;
};

class TextureCache {
public:
    static TextureCache& instance();
    // The texture of a file found through FileUtils, one per full path, held by
    // the cache; null and a log line when missing. A file that is not a readable
    // PNG gives a texture of size (0, 0) and a log line.
    Texture* textureForFile(const std::string& name);
    // The same, taking the pixel size as given (from sheet metadata) instead of
    // reading it; a size of 0 reads it after all.
    Texture* textureForFile(const std::string& name, Size knownPixelSize);
    // Asks the renderer to decode a texture before it is first drawn (the
    // sheets of a screen to come); the renderer takes the requests after its
    // next frame and decodes them on worker threads. Without a renderer the
    // requests wait and cost nothing; a missing file is logged and not
    // requested. A texture asked for again before the renderer takes the
    // requests is asked for once.
    void requestDecodeAhead(const std::string& name);
    std::vector<RefPtr<Texture>> takeDecodeAheadRequests();
    // Asks the renderer to decode and upload a texture a screen draws only a
    // moment after it appears, so that its GL storage is not made in the same
    // frame as the textures drawn at once: the renderer uploads one such
    // texture after a frame that uploaded none, once it is decoded. Taken
    // like the decode-ahead requests; asked for again, asked for once.
    void requestUploadAhead(const std::string& name);
    std::vector<RefPtr<Texture>> takeUploadAheadRequests();
    // Asks the renderer to make a texture's GL storage ahead of its first draw
    // and to fill it with its pixels only there: making a big texture's
    // storage (fresh memory for the driver) costs many times what filling it
    // does, so a screen that may come next (a button held down) has that part
    // done in the frames before it. Taken like the upload-ahead requests, after
    // those of the same frame (what a screen will draw goes first), and made in
    // turn with them; given back (requestRelease), the storage goes.
    void requestStorageAhead(const std::string& name);
    std::vector<RefPtr<Texture>> takeStorageAheadRequests();
    // Asks the renderer to free the GPU copy of a texture no screen on stage
    // draws any longer (taken after its next frame, before the decode-ahead
    // requests). A texture drawn again is decoded and uploaded again; one
    // waiting to be uploaded ahead is not uploaded.
    void requestRelease(const std::string& name);
    std::vector<RefPtr<Texture>> takeReleaseRequests();
    // Drops the cache's references and the pending requests (objects that
    // hold a texture keep it).
    void reset();

private:
    std::map<std::string, RefPtr<Texture>> textures_;
    std::vector<RefPtr<Texture>> decodeAhead_;
    std::vector<RefPtr<Texture>> uploadAhead_;
    std::vector<RefPtr<Texture>> storageAhead_;
    std::vector<RefPtr<Texture>> release_;
};

}  // namespace eng
