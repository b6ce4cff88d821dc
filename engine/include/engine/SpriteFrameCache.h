// The named sprite frames of every loaded sprite sheet.
#pragma once

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

#include <map>
#include <string>
#include <string_view>

namespace eng {

// Named frames from sprite-sheet descriptions: the XML property-list format
// texture packers write for 2-D engines, metadata "format" 0 to 3 (none = 0),
// trimmed and rotated frames, format 3's keys and "aliases". The texture is
// metadata "textureFileName" relative to the description, or the description's
// name with ".png".
class SpriteFrameCache {
public:
    // The process-wide cache; reset() by eng::resetEngine().
    static SpriteFrameCache& instance();
    // Adds every frame of the description, replacing frames of the same name. A
    // missing or broken description, an unknown format or a missing texture is
    // logged and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture named by the caller instead of the description.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Holds the frame under the name, replacing one of that name; null is ignored.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or null and the log line: SpriteFrameCache: frame "NAME" not found
    // (looked up without building a string).
    SpriteFrame* spriteFrameByName(std::string_view name) const;
    // Whether the name (or an alias) is known, without a log line.
    bool hasFrame(std::string_view name) const;
    std::size_t frameCount() const { return frames_.size(); }
    // Drops every frame and alias (sprites keep the frames they show).
    void reset();

private:
    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> frames_;
    std::map<std::string, std::string, std::less<>> aliases_;
};

}  // namespace eng
