// Command-line options of tobrix-sim.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "engine/Platform.h"

struct SimOptions {
    std::uint32_t seed = 1;
    std::string dataDir;      // "" : a fresh temporary folder, removed at the end
    std::string resourceDir;  // "" : the source tree's resources
    eng::TargetPlatform target = eng::TargetPlatform::Android;
    eng::Size frame{320, 480};
    bool frameGiven = false;
    float dt = 1.f / 60;
    std::string scriptFile;  // "" or "-" : standard input
    bool help = false;
};

// Fills `options` from argv; false with a message naming the bad argument.
bool parseSimOptions(int argc, const char* const argv[], SimOptions& options, std::string& error);

const char* simUsage();
