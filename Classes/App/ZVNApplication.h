// The application object: launch, going to the background and coming back.
#pragma once

#include "engine/Application.h"

class ZVNApplication : public eng::Application {
public:
    ZVNApplication();
    ~ZVNApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
