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
    // The texture of a file found through FileUtils (null and a log line when missing).
    Texture* textureForFile(const std::string& name);
    // Registers a texture whose pixel size is already known (from sheet metadata).
    Texture* textureForFile(const std::string& name, Size knownPixelSize);
    void reset();

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace eng
