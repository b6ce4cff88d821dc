// The one application object the platform drives.
#include "engine/Application.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace eng {
namespace {
Application* g_application = nullptr;
}

Application::Application()
{
    // A replacement is reported but still takes effect, so shared() returns the newest object.
    if (g_application) logLine("Application: a second application object replaces the first");
    g_application = this;
}

Application::~Application()
{
    // A replaced object must not clear the pointer, or destroying it would hide its successor.
    if (g_application == this) g_application = nullptr;
}

Application* Application::shared() { return g_application; }

// Runs no frame loop itself: it returns 0 straight after a successful launch and 1 after a failed
// one.
int Application::run()
{
    Director::instance().startAnimation();
    if (!applicationDidFinishLaunching()) {
        logLine("Application::run(): launch failed");
        return 1;
    }
    return 0;
}

TargetPlatform Application::getTargetPlatform() const { return platform().targetPlatform(); }

}  // namespace eng
