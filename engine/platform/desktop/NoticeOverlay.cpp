/*
 * Draws the scene's list first and then, while a text is set, a bar and a label collected in a
 * separate draw list. setText() only updates the text and label; the overlay's geometry is rebuilt
 * on each render, so it follows the current design size.
 */
#include "platform/desktop/NoticeOverlay.h"

#include "render/GLES2Renderer.h"

#include "engine/View.h"

#include <algorithm>

namespace eng {
namespace {

constexpr float kBarHeight = 24.f;  // design pixels
constexpr float kTextMargin = 6.f;
constexpr std::uint8_t kBarAlpha = 190;

Vertex corner(float x, float y) { return Vertex{x, y, 0.f, 0.f, 0, 0, 0, kBarAlpha}; }

}  // namespace

NoticeOverlay::NoticeOverlay(GLES2Renderer& scene, std::string fontFile) : scene_(scene), fontFile_(std::move(fontFile))
{}

void NoticeOverlay::setText(const std::string& text)
{
    if (text == text_) return;
    text_ = text;
    // The text is stored before this return, so render() still draws the bar when the font is
    // missing. After one failed load the font is not tried again.
    if (text_.empty() || fontMissing_) return;
    if (!label_) {
        label_ = LabelBMFont::create(text_, fontFile_);
        fontMissing_ = !label_;  // logged by the font loader; the bar still shows
    } else {
        label_->setString(text_);
    }
}

void NoticeOverlay::buildOverlay()
{
    overlay_.clear();
    Size design = View::shared().getDesignResolutionSize();
    // Design y grows upwards: in a 480 high design the bar spans 456 to 480.
    const float top = design.height, bottom = design.height - kBarHeight;
    const Vertex bar[4] = {corner(0, bottom), corner(design.width, bottom), corner(design.width, top), corner(0, top)};
    overlay_.addQuad(nullptr, bar);
    if (!label_) return;
    // Long texts shrink to the bar's width rather than run off the screen.
    Size size = label_->getContentSize();
    float room = design.width - 2 * kTextMargin;
    float scale = size.width > room ? room / size.width : 1.f;
    // The smaller scale wins and never exceeds 1, so short texts are not enlarged. In a 320 wide
    // design the room is 308, so a label 616 wide and 20 high gets 0.5.
    scale = std::min(scale, size.height > 0 ? (kBarHeight - 4) / size.height : 1.f);
    label_->setScale(scale);
    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setPosition(design.width / 2, bottom + kBarHeight / 2);
    label_->visit(overlay_, AffineTransform::identity(), 1.f);
}

void NoticeOverlay::render(const DrawList& list)
{
    scene_.render(list);
    if (text_.empty()) return;
    buildOverlay();
    scene_.renderOverlay(overlay_);
}

}  // namespace eng
