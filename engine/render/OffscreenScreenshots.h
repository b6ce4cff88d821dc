// Screenshots of the running scene with no window: an OffscreenContext of
// the view's frame size and a GLES2Renderer, created on the first shot.
//
//   eng::OffscreenScreenshots shots;
//   shots.shoot("title.png");   // renders the running scene now, writes the PNG
//
// Rendering happens only when a shot is taken, so headless runs cost nothing
// per frame. Failures log a line and return false.
#pragma once

#include "render/GLES2Renderer.h"
#include "render/OffscreenContext.h"

#include <memory>
#include <string>

namespace eng {

class OffscreenScreenshots {
public:
    OffscreenScreenshots();
    ~OffscreenScreenshots();
    OffscreenScreenshots(const OffscreenScreenshots&) = delete;
    OffscreenScreenshots& operator=(const OffscreenScreenshots&) = delete;

    // Draws the director's running scene and writes it to `path`.
    bool shoot(const std::string& path);
    // Draws the running scene and reads the pixels back, top row first.
    bool capture(RgbaImage& image);

    // GLES2Renderer::setPreparesAhead for the renderer, now or when it is made.
    void setPreparesAhead(bool prepares);

    // Null until the first shot or when no context could be made.
    GLES2Renderer* renderer() { return renderer_.get(); }

private:
    bool renderFrame();
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<GLES2Renderer> renderer_;
    bool failed_ = false;
    bool preparesAhead_ = true;
};

}  // namespace eng
