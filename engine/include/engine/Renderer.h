// The interface that turns a frame's draw list into pixels.
#pragma once

#include "engine/DrawList.h"

namespace eng {

// Turns a frame's DrawList into pixels. Implemented by the GLES2 renderer.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Viewport and design-to-window mapping come from the director's view.
    virtual void render(const DrawList& list) = 0;
};

}  // namespace eng
