// The platform's floor for tobrix-sim's first `shot`: an OpenGL ES 2.0
// context on Mesa's surfaceless EGL (the same OffscreenContext), cleared,
// read back and written as a PNG of the frame size. bench/first-frame.sh
// times it beside `tobrix-sim` taking one shot.
//
//   offscreen_floor FILE [WIDTHxHEIGHT]     # default 320x480, tobrix-sim's frame
#include "render/OffscreenContext.h"

#include <GLES2/gl2.h>

#include <cstdio>

int main(int argc, char** argv)
{
    int width = 320, height = 480;
    if (argc < 2 || (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2)) {
        std::fprintf(stderr, "usage: offscreen_floor FILE [WIDTHxHEIGHT]\n");
        return 2;
    }
    eng::OffscreenContext context(width, height);
    if (!context.isValid()) {
        std::fprintf(stderr, "offscreen_floor: %s\n", context.error().c_str());
        return 1;
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    return context.savePng(argv[1]) ? 0 : 1;
}
