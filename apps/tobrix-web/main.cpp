// tobrix-web: the game in a browser page. The platform and the application
// live as long as the page; the browser's animation frames run the game.
#include "SimState.h"
#include "platform/web/WebPlatform.h"

#include "App/ZVNApplication.h"

#include "engine/FileUtils.h"

#include <emscripten/emscripten.h>

#include <string>

int main()
{
    auto* platform = new eng::WebPlatform();  // the page shows why when it cannot draw
    if (!platform->isOpen()) return 1;
    eng::FileUtils::instance().setResourceRoot("/resources");
    new ZVNApplication();
    platform->start();
    return 0;
}

// The running scene and the game's records as tobrix-sim's `state` line
// prints them (JSON), for tests and the curious.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tobrix_web_state()
{
    static std::string text;
    text = describeState();
    return text.c_str();
}
