// `shot FILE` for tobrix-sim: the running scene drawn offscreen (EGL
// surfaceless, no display needed) by the same renderer as the window.
#include "SimScreenshot.h"

#include "render/OffscreenScreenshots.h"

namespace {

bool shootOffscreen(const std::string& file)
{
    // Made on the first shot; runs that take none never touch EGL. It draws
    // only at shots, so it prepares no screen ahead of the one it shows.
    static eng::OffscreenScreenshots shots;
    shots.setPreparesAhead(false);
    return shots.shoot(file);
}

const bool installed = (simScreenshotHandler() = shootOffscreen, true);

}  // namespace
