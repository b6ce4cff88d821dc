// Textures, sprite frames, the frame cache, sprites and the radial progress sprite.
//
// A texture is known by its file; the engine core reads only its pixel size
// (from the PNG header), the renderer decodes and uploads it when it first
// draws it. A sprite frame is a rectangle of a texture, possibly trimmed and
// stored rotated, as sprite-sheet descriptions give them.
//
// Sizes and offsets of frames are in points (design pixels): texture pixels
// divided by the sheet's scale — the sheet's metadata "scale" when present,
// else the director's content scale factor.
#pragma once

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"

#include <map>
#include <string>

namespace eng {

class Texture : public Ref {
public:
    const std::string& path() const { return path_; }
    // Size in texture pixels; (0, 0) when the file could not be read.
    Size pixelSize() const { return size_; }
    // Opaque handle for the renderer (0 until it uploads the texture).
    unsigned rendererHandle = 0;

private:
    friend class TextureCache;
    Texture(std::string path, Size size) : path_(std::move(path)), size_(size) {}
    std::string path_;
    Size size_;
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

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect, bool rotated, const Point& offsetPoints,
                               const Size& originalSizePoints, float pixelsPerPoint);
    Texture* getTexture() const { return texture_.get(); }
    // Rectangle in the texture, texture pixels, upright size (w, h of the untrimmed-trim).
    const Rect& getPixelRect() const { return pixelRect_; }
    // Stored turned 90° clockwise in the texture.
    bool isRotated() const { return rotated_; }
    // Trimmed size in points.
    Size getTrimmedSize() const;
    // Centre of the trimmed rectangle minus centre of the source image, points, y up.
    const Point& getOffset() const { return offset_; }
    // Untrimmed source size in points (the sprite's content size).
    const Size& getOriginalSize() const { return originalSize_; }
    float getPixelsPerPoint() const { return pixelsPerPoint_; }

private:
    RefPtr<Texture> texture_;
    Rect pixelRect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
    float pixelsPerPoint_ = 1.f;
};

// Named frames from sprite-sheet descriptions: the XML property-list format
// texture packers write for 2-D engines, metadata "format" 0 to 3 (none = 0),
// trimmed and rotated frames, format 3's keys and "aliases". The texture is
// metadata "textureFileName" relative to the description, or the description's
// name with ".png".
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or null and the log line: SpriteFrameCache: frame "NAME" not found
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasFrame(const std::string& name) const;
    std::size_t frameCount() const { return frames_.size(); }
    void reset();

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::string> aliases_;
};

// A sprite shows one sprite frame (or nothing) centred on its anchor.
// Content size is the frame's original (untrimmed) size; anchor (0.5, 0.5).
class Sprite : public Node {
public:
    static Sprite* create();                                   // no frame, zero size
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);  // null when frame is null
    // Null (and the frame cache's log line) when the frame is missing.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    void setDisplayFrame(SpriteFrame* frame);  // null: shows nothing, keeps its size
    SpriteFrame* getDisplayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(DrawList& list, const AffineTransform& world, float alpha) const override;

private:
    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false;
};

// Shows part of a sprite as a pie: `percentage` (0..100) of a full turn,
// starting at twelve o'clock and growing clockwise.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    void setPercentage(float percentage);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    Sprite* getSprite() const { return sprite_.get(); }
    // Tints the inner sprite.
    void setColor(const Color3B& c) override;
    void setOpacity(std::uint8_t o) override;
    void draw(DrawList& list, const AffineTransform& world, float alpha) const override;

private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0.f;
    Type type_ = Type::Radial;
};

}  // namespace eng
