// Bitmap-font labels.
#pragma once

#include "engine/BMFont.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

#include <string>
#include <vector>

namespace eng {

// A line (or lines, split at "\n") of text in a bitmap font. The content size
// spans the laid-out text; the anchor places it. Characters missing from the
// font are skipped.
class LabelBMFont : public Node {
public:
    // Null (and BMFont's log line) when the font is missing or unusable.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    // The set-up step of create(); false when the font cannot be loaded.
    bool initWithString(const std::string& text, const std::string& fntFile);
    // Lays the text out again (the content size follows); the same text does nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The font, shared through BMFont's cache; never null after a successful set-up.
    BMFont* getFont() const { return font_.get(); }

    struct PlacedGlyph {
        Rect quad;       // in the label's local space, points
        Rect pixelRect;  // in the page texture
        int page;
    };
    // The laid-out glyphs, in text order, without the characters the font lacks.
    const std::vector<PlacedGlyph>& glyphs() const { return placed_; }

    // One quad per placed glyph, from the font's page textures; nothing when fully transparent.
    void draw(DrawList& list, const AffineTransform& world, float alpha) const override;

private:
    void layout();
    std::string text_;
    RefPtr<BMFont> font_;
    std::vector<PlacedGlyph> placed_;
};

}  // namespace eng
