// `shot FILE` for tobrix-sim: the running scene drawn offscreen (EGL
// surfaceless, no display needed) by the same renderer as the window.
#include "SimScreenshot.h"

#include "render/OffscreenScreenshots.h"

namespace {

bool shootOffscreen(const std::string& file)
{
    // Made on the first shot; runs that take none never touch EGL.
    static eng::OffscreenScreenshots shots;
    return shots.shoot(file);
}

const bool installed = (simScreenshotHandler() = shootOffscreen, true);

}  // namespace
