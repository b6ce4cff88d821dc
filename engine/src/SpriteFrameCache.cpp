// The frame cache: named frames, read from sprite-sheet descriptions in the
// XML property-list format texture packers write, metadata "format" 0 to 3
// (no metadata: 0).
//
// Every size and offset in a description is in texture pixels; frames keep
// their pixel rectangle and get offsets and source sizes in points, divided by
// the sheet's scale (metadata "scale", else the content scale factor).
#include "engine/SpriteFrameCache.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GeometryText.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"

namespace eng {
namespace {

// One frame as a description gives it, in texture pixels.
struct FrameRecord {
    Rect rect;  // position in the texture, upright size of the trimmed image
    bool rotated = false;
    Point offset;     // centre of the trimmed rect minus centre of the source, y up
    Size sourceSize;  // untrimmed size
    std::vector<std::string> aliases;
};

FrameRecord readFormat0(const Value& d)
{
    FrameRecord f;
    f.rect = Rect(d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(), d["height"].asFloat());
    f.offset = Point(d["offsetX"].asFloat(), d["offsetY"].asFloat());
    f.sourceSize = Size(d["originalWidth"].asFloat(), d["originalHeight"].asFloat());
    return f;
}

FrameRecord readFormat1Or2(const Value& d)
{
    FrameRecord f;
    f.rect = rectFromString(d["frame"].asString());
    f.rotated = d["rotated"].asBool();
    f.offset = pointFromString(d["offset"].asString());
    f.sourceSize = sizeFromString(d["sourceSize"].asString());
    return f;
}

FrameRecord readFormat3(const Value& d)
{
    FrameRecord f;
    Rect textureRect = rectFromString(d["textureRect"].asString());
    // The texture rectangle's origin places the frame; its trimmed size is spriteSize.
    Size trimmed = d.has("spriteSize") ? sizeFromString(d["spriteSize"].asString()) : textureRect.size;
    f.rect = Rect(textureRect.origin.x, textureRect.origin.y, trimmed.width, trimmed.height);
    f.rotated = d["textureRotated"].asBool();
    f.offset = pointFromString(d["spriteOffset"].asString());
    f.sourceSize = sizeFromString(d["spriteSourceSize"].asString());
    for (const Value& alias : d["aliases"].asArray()) f.aliases.push_back(alias.asString());
    return f;
}

// "a/b/sheet.plist" -> "a/b/sheet.png"
std::string defaultTextureName(const std::string& plist)
{
    std::size_t slash = plist.find_last_of('/');
    std::size_t dot = plist.find_last_of('.');
    std::string stem =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? plist : plist.substr(0, dot);
    return stem + ".png";
}

// `plist` is where the description was found, so that the texture is taken
// from beside it even when an earlier search folder has a file of that name.
std::string textureNameFor(const std::string& plist, const Value& metadata)
{
    std::string name = metadata["textureFileName"].asString();
    if (name.empty()) name = metadata["realTextureFileName"].asString();
    if (name.empty()) return defaultTextureName(plist);
    if (name.front() == '/') return name;
    return directoryOf(plist) + name;
}

float sheetScale(const Value& metadata)
{
    float scale = metadata.has("scale") ? metadata["scale"].asFloat() : 0.f;
    if (scale > 0) return scale;
    float content = Director::instance().getContentScaleFactor();
    return content > 0 ? content : 1.f;
}

}  // namespace

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { addSpriteFramesWithFile(plist, ""); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    Value::Dictionary root = plist::readDictionaryFile(plist);  // logs when missing or broken
    if (root.empty()) return;
    Value description = Value::fromDictionary(std::move(root));
    const Value& metadata = description["metadata"];
    const Value& frames = description["frames"];
    if (!frames.isDictionary()) {
        log("SpriteFrameCache: \"%s\" has no frames", plist.c_str());
        return;
    }
    int format = metadata.has("format") ? metadata["format"].asInt() : 0;
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: \"%s\" has unsupported format %d", plist.c_str(), format);
        return;
    }

    std::string found = FileUtils::instance().fullPathForFilename(plist);
    if (found.empty()) found = plist;
    std::string textureName = textureFile.empty() ? textureNameFor(found, metadata) : textureFile;
    Size knownSize = metadata.has("size") ? sizeFromString(metadata["size"].asString()) : Size();
    Texture* texture = TextureCache::instance().textureForFile(textureName, knownSize);
    if (!texture) {
        log("SpriteFrameCache: no texture for \"%s\"; its frames are not added", plist.c_str());
        return;
    }

    const float scale = sheetScale(metadata);
    for (const auto& entry : frames.asDictionary()) {
        const Value& d = entry.second;
        FrameRecord f = format == 0 ? readFormat0(d) : format == 3 ? readFormat3(d) : readFormat1Or2(d);
        SpriteFrame* frame =
            SpriteFrame::create(texture, f.rect, f.rotated, Point(f.offset.x / scale, f.offset.y / scale),
                                Size(f.sourceSize.width / scale, f.sourceSize.height / scale), scale);
        frames_[entry.first] = frame;
        for (const std::string& alias : f.aliases) aliases_[alias] = entry.first;
    }
}

SpriteFrameCache& SpriteFrameCache::instance()
{
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) return;
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const
{
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        auto alias = aliases_.find(name);
        if (alias != aliases_.end()) found = frames_.find(alias->second);
    }
    if (found == frames_.end()) {
        log("SpriteFrameCache: frame \"%.*s\" not found", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return found->second.get();
}

bool SpriteFrameCache::hasFrame(std::string_view name) const
{
    if (frames_.find(name) != frames_.end()) return true;
    auto alias = aliases_.find(name);
    return alias != aliases_.end() && frames_.find(alias->second) != frames_.end();
}

void SpriteFrameCache::reset()
{
    frames_.clear();
    aliases_.clear();
}

}  // namespace eng
