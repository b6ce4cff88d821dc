// The window's renderer: the running scene through the GLES2 renderer, then,
// while a host request is being shown, a notice over it: a dark bar across
// the top of the design area with one line of text in the game's small font.
#pragma once

#include "engine/LabelBMFont.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"

#include <string>

namespace eng {

class GLES2Renderer;

class NoticeOverlay : public Renderer {
public:
    // `fontFile` is looked up through FileUtils the first time text is shown.
    NoticeOverlay(GLES2Renderer& scene, std::string fontFile);

    // "" hides the notice.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }

    void render(const DrawList& list) override;

private:
    void buildOverlay();
    GLES2Renderer& scene_;
    std::string fontFile_;
    std::string text_;
    RefPtr<LabelBMFont> label_;
    bool fontMissing_ = false;
    DrawList overlay_;
};

}  // namespace eng
