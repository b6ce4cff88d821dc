/*
 * Sets up the engine for one example, drives its frames and turns the outcome into an exit code. A
 * bad command line leaves platform_ and scene_ null, so run() has to ask ready() before it calls
 * scene() or platform(), which dereference them. After that, each frame passes from the example's
 * input to one platform step.
 */
#include "Example.h"

#include "render/OffscreenScreenshots.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/View.h"

#include <cstdio>
#include <filesystem>

namespace example {

Stage::Stage(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return;
    }
    picture_ = argv[1];
    eng::HeadlessOptions options;
    // A bare name such as out.png has an empty parent path; made absolute first, it yields the
    // working folder.
    options.dataDir = std::filesystem::absolute(picture_).parent_path().string();  // stored settings, if any
    options.frameSize = {320, 480};
    options.echoLog = true;  // the engine's log lines, e.g. a missing file, on stdout
    platform_ = std::make_unique<eng::HeadlessPlatform>(options);

    eng::Director& director = eng::Director::instance();
    director.setOpenGLView(&eng::View::shared());
    eng::View::shared().setDesignResolutionSize(320, 480, eng::ResolutionPolicy::ShowAll);
    eng::FileUtils::instance().setSearchPaths({"sd"});
    scene_ = eng::Scene::create();
    director.runWithScene(scene_);
}

bool Stage::screenshot() const
{
    eng::OffscreenScreenshots shots;
    return shots.shoot(picture_);
}

int run(Example& example, int frames, int argc, char** argv)
{
    Stage stage(argc, argv);
    if (!stage.ready()) return 2;
    example.init(stage.scene());
    for (int number = 0; number < frames; ++number) {
        example.frame(number, stage.platform());
        stage.platform().step();
    }
    const bool written = stage.screenshot();
    example.shutdown();
    return written ? 0 : 1;
}

}  // namespace example
