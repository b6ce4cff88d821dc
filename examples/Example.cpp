/*
 * Drives one example from command line to picture: it sets up a headless platform, view and scene,
 * lets the example build its content, steps the frames and saves a screenshot. The platform lives
 * on the stack of run(), so it outlasts every call into the example.
 */
#include "Example.h"

#include "render/OffscreenScreenshots.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/View.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace example {

int run(Example& example, int frames, int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    const std::string picture = argv[1];
    eng::HeadlessOptions options;
    // Made absolute first, since a bare name such as out.png has an empty parent path.
    options.dataDir = std::filesystem::absolute(picture).parent_path().string();  // stored settings, if any
    options.frameSize = {320, 480};
    options.echoLog = true;  // the engine's log lines, e.g. a missing file, on stdout
    eng::HeadlessPlatform platform(options);

    eng::Director& director = eng::Director::instance();
    director.setOpenGLView(&eng::View::shared());
    eng::View::shared().setDesignResolutionSize(320, 480, eng::ResolutionPolicy::ShowAll);
    eng::FileUtils::instance().setSearchPaths({"sd"});
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);

    example.init(*scene);
    for (int number = 0; number < frames; ++number) {
        // Called before step(), so touches sent for a frame are in place when it runs.
        example.frame(number, platform);
        platform.step();
    }
    eng::OffscreenScreenshots shots;
    const bool written = shots.shoot(picture);
    example.shutdown();
    return written ? 0 : 1;
}

}  // namespace example
