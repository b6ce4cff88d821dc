// Scene: the root of what the director shows; fills the window, anchor ignored.
#pragma once

#include "engine/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    // Content size: the design size; the position is its origin (anchor ignored).
    bool init() override;
};

}  // namespace eng
