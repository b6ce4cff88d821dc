// The application object the platform drives.
//
// A game derives from Application and implements the three lifecycle
// callbacks. Exactly one exists; the platform creates it, calls run() (which
// calls applicationDidFinishLaunching), then steps Director::mainLoop each
// frame and forwards going to the background and coming back.
#pragma once

#include "engine/Platform.h"

namespace eng {

class Application {
public:
    // Becomes the shared application; a second one replaces the first (logged).
    Application();
    virtual ~Application();
    // The shared application, or null when none exists.
    static Application* shared();

    // Returns whether launch succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    // The screen is gone (another app, a hidden tab); a game stops its loop and music here.
    virtual void applicationDidEnterBackground() = 0;
    // The screen is back: undo what entering the background did.
    virtual void applicationWillEnterForeground() = 0;

    // Starts the director and calls the launch handler; returns 0 on success,
    // 1 (logged) when the handler reports failure.
    int run();
    // The installed platform's (see Platform::targetPlatform).
    TargetPlatform getTargetPlatform() const;
};

}  // namespace eng
