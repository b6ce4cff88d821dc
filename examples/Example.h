// What every example starts from and how it ends: the engine on the headless
// platform, a 320 x 480 window of the same design size, the shipped
// resources (sd art), fixed frames of 1/60 s, and a screenshot of the last
// frame, drawn offscreen. SpriteAction.cpp shows the three blocks in its own
// main (set-up, the frame loop, the screenshot); the others hand them to run():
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

#include <memory>
#include <string>

namespace example {

// The engine set up for an example, from its command line (one argument: the
// PNG to write); the engine is reset when it goes.
class Stage {
public:
    Stage(int argc, char** argv);
    // False (the usage printed) for a bad command line: nothing is set up.
    bool ready() const { return platform_ != nullptr; }
    // The running scene, empty at first.
    eng::Scene& scene() const { return *scene_; }
    // Steps frames and takes touches in design pixels.
    eng::HeadlessPlatform& platform() const { return *platform_; }
    // Writes what the last frame drew to the PNG; false (logged) when it cannot.
    bool screenshot() const;

private:
    std::string picture_;
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    eng::Scene* scene_ = nullptr;  // the director holds it
};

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
