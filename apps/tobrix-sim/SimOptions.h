// Command-line options of tobrix-sim: the shared ones (CommandLine.h) and
// --platform, --dt.
#pragma once

#include "CommandLine.h"

#include "engine/Geometry.h"
#include "engine/Platform.h"

struct SimOptions : tobrix::SharedOptions {
    eng::TargetPlatform target = eng::TargetPlatform::Android;
    eng::Size frame{320, 480};  // --size, else the target's screen
    float dt = 1.f / 60;
    std::string verify;  // --verify FILE: the recorded game to verify
};

// Fills `options` from argv; false with a message naming the bad argument.
// Without --seed the seed is 1.
bool parseSimOptions(int argc, const char* const argv[], SimOptions& options, std::string& error);
