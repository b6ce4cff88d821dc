// The shape every example has: the engine on the headless platform, a
// 320 x 480 window of the same design size, the shipped resources (sd art),
// fixed frames of 1/60 s, and a screenshot at the end, drawn offscreen.
//
//   init(scene)             once: build what the example shows
//   frame(number, input)    before each frame, from 0: touches go here
//   shutdown()              once, after the screenshot, while the engine is up
//
//   int main(int argc, char** argv) { MyExample e; return example::run(e, 60, argc, argv); }
//   ./my_example out.png
#pragma once

#include "platform/headless/HeadlessPlatform.h"

#include "engine/Scene.h"

namespace example {

class Example {
public:
    virtual ~Example() = default;
    virtual void init(eng::Scene& scene) = 0;
    virtual void frame(int /*number*/, eng::HeadlessPlatform& /*input*/) {}
    virtual void shutdown() {}
};

// Runs `frames` frames of the example and writes the screen to the PNG named
// by the one argument; 0 when it was written, 1 when not, 2 for a bad command line.
int run(Example& example, int frames, int argc, char** argv);

}  // namespace example
