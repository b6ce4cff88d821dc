// The renderer as the director sees it in the page: the GLES2 renderer, with
// the time each frame's render() takes, which is the frame's WebGL
// submission (every WebGL call of the frame and the work between them).
// Timed on the page's clock (performance.now(), 100 µs steps in a browser
// that is not cross-origin isolated): a mean over many frames is what counts.
#pragma once

#include "engine/Renderer.h"

#include <emscripten/emscripten.h>

namespace eng {

class TimedRenderer final : public Renderer {
public:
    explicit TimedRenderer(Renderer& renderer) : renderer_(renderer) {}

    void render(const DrawList& list) override
    {
        const double start = emscripten_get_now();
        renderer_.render(list);
        lastMs_ = emscripten_get_now() - start;
    }

    // Milliseconds of the last render() since the last call; 0 when none ran.
    double takeLastMs()
    {
        const double ms = lastMs_;
        lastMs_ = 0;
        return ms;
    }

private:
    Renderer& renderer_;
    double lastMs_ = 0;
};

}  // namespace eng
