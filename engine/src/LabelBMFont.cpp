// Bitmap-font labels: UTF-8 text laid out line by line from each line's top.
#include "engine/LabelBMFont.h"
#include "engine/BMFont.h"
#include "engine/DrawList.h"

#include "FrameQuad.h"

#include <algorithm>

namespace eng {
namespace {

// Next code point of UTF-8 text; malformed bytes are skipped one at a time.
bool nextCodepoint(const std::string& s, std::size_t& i, std::uint32_t& cp)
{
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte tell how many continuation bytes follow. A stray
        // continuation byte matches none of the patterns and gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The last byte of the sequence, at i + extra, must lie inside the text. A two-byte lead
        // at the very end has i + 1 equal to the size and is skipped, so the loop below never
        // reads past the end.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i;
            continue;
        }
        // The lead byte gives the top bits and each continuation byte adds six more. For C3 A9 the
        // lead leaves 3, and 3 * 64 + 0x29 gives 0xE9.
        std::uint32_t value = extra == 0   ? lead
                              : extra == 1 ? (lead & 0x1F)
                              : extra == 2 ? (lead & 0x0F)
                                           : (lead & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            value = (value << 6) | (cont & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is dropped, so the byte that broke the sequence gets its own
            // chance as the start of a character.
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        cp = value;
        return true;
    }
    return false;
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile)
{
    return eng::create<LabelBMFont>(&LabelBMFont::initWithString, text, fntFile);
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile)
{
    if (!Node::init()) return false;
    font_ = BMFont::fontForFile(fntFile);  // logs when missing
    if (!font_) return false;
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text)
{
    // Unchanged text keeps its placed quads, which makes setting the same string every frame
    // cheap.
    if (text == text_) return;
    text_ = text;
    layout();
}

// Rebuilds the quads and the content size from the text. Must run after each change of text_,
// because draw() uses only the stored quads.
void LabelBMFont::layout()
{
    placed_.clear();
    if (!font_) return;
    const float lineHeight = font_->lineHeight();
    const float pixelsPerPoint = font_->pixelsPerPoint();

    // A trailing newline counts as a further line, and empty text still has the height of one
    // line.
    std::size_t lines = 1;
    for (char c : text_)
        if (c == '\n') ++lines;
    const float height = lineHeight * static_cast<float>(lines);

    // The y axis points up, so the first line's top is at the full height and later lines go down.
    // With a line height of 20, "A\nB" is 40 high and its lines have their tops at 40 and 20.
    float width = 0, penX = 0, lineTop = height;
    std::uint32_t previous = 0;
    std::size_t i = 0;
    std::uint32_t cp = 0;
    while (nextCodepoint(text_, i, cp)) {
        if (cp == '\n') {
            width = std::max(width, penX);
            penX = 0;
            lineTop -= lineHeight;
            // No kerning is applied across a line break.
            previous = 0;
            continue;
        }
        const BMFontGlyph* g = font_->glyph(cp);
        // A character the font lacks takes no room and leaves previous alone, so the glyphs on
        // either side of it are kerned as neighbours.
        if (!g) continue;
        if (previous) penX += font_->kerning(previous, cp);
        const float w = g->pixelRect.size.width / pixelsPerPoint, h = g->pixelRect.size.height / pixelsPerPoint;
        // A glyph without an image, such as a space, gets no quad but still moves the pen below.
        if (w > 0 && h > 0) {
            const float left = penX + g->xOffset, top = lineTop - g->yOffset;
            placed_.push_back(PlacedGlyph{Rect(left, top - h, w, h), g->pixelRect, g->page});
        }
        penX += g->xAdvance;
        previous = cp;
    }
    // The last line has no newline after it to record its width, so it is counted here.
    width = std::max(width, penX);
    setContentSize(Size(width, height));
}

void LabelBMFont::draw(DrawList& list, const AffineTransform& world, float alpha) const
{
    if (!font_) return;
    const VertexTint tint = vertexTint(getColor(), getOpacity(), alpha);
    if (tint.a == 0) return;  // a faded-out label changes no pixel (see FrameQuad.h)
    for (const PlacedGlyph& g : placed_) {
        const Texture* page = font_->page(g.page);
        if (!page) continue;
        const Size pixels = page->pixelSize();
        // A page that reports no size is divided by 1 instead of 0.
        const float tw = pixels.width > 0 ? pixels.width : 1.f, th = pixels.height > 0 ? pixels.height : 1.f;
        const float u0 = g.pixelRect.minX() / tw, u1 = g.pixelRect.maxX() / tw;
        const float v0 = g.pixelRect.minY() / th, v1 = g.pixelRect.maxY() / th;  // v = 0 at the page's top
        const Rect& q = g.quad;
        // The corners run from bottom left counter-clockwise. The quad's lower edge takes v1,
        // because v grows downwards on the page while y grows upwards in the label.
        Vertex corners[4] = {
            makeVertex(world.apply({q.minX(), q.minY()}), u0, v1, tint),
            makeVertex(world.apply({q.maxX(), q.minY()}), u1, v1, tint),
            makeVertex(world.apply({q.maxX(), q.maxY()}), u1, v0, tint),
            makeVertex(world.apply({q.minX(), q.maxY()}), u0, v0, tint),
        };
        list.addQuad(page, corners);
    }
}

}  // namespace eng
