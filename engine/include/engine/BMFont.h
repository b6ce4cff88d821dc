// Bitmap fonts.
//
// Fonts are the text form of the common bitmap-font format (.fnt with its page
// images), read as generators write them: fields in any order, extra spaces,
// quoted values, float values, missing count lines, CRLF line ends. Glyph
// metrics are texture pixels divided by the content scale factor.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

struct BMFontGlyph {
    Rect pixelRect;  // in the page texture, texture pixels
    // Metrics in points (the file's pixels / pixelsPerPoint()).
    float xOffset = 0;  // from the pen to the glyph's left
    float yOffset = 0;  // from the line's top down to the glyph's top
    float xAdvance = 0;
    int page = 0;
};

class BMFont : public Ref {
public:
    // Parsed font, cached by file; null (and a log line) when missing or unusable
    // (no common line or characters, missing or unnumbered pages, a page image not found).
    static BMFont* fontForFile(const std::string& fnt);
    // An auto-released font from .fnt text, uncached; pages are looked up beside
    // `fntPath`. Null (and a log line) when unusable.
    static BMFont* parse(const std::string& text, const std::string& fntPath);
    // Drops the cached fonts (labels keep the fonts they use).
    static void resetCache();

    // Texture pixels per point of the metrics (the content scale factor at parse time).
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // From one line's top to the next, points.
    float lineHeight() const { return lineHeight_; }
    // From the line's top to the baseline, points.
    float base() const { return base_; }
    // Null for a character the font lacks.
    const BMFontGlyph* glyph(std::uint32_t codepoint) const;
    // Extra advance between the pair, points; 0 when the font gives none.
    float kerning(std::uint32_t first, std::uint32_t second) const;
    // Null outside 0..pages-1.
    Texture* page(int index) const;

private:
    float lineHeight_ = 0, base_ = 0;
    float pixelsPerPoint_ = 1;
    std::map<std::uint32_t, BMFontGlyph> glyphs_;
    std::map<std::uint64_t, float> kernings_;
    std::vector<RefPtr<Texture>> pages_;
    friend class BMFontParser;
};

}  // namespace eng
