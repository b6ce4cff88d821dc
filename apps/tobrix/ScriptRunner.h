// Plays a parsed script on the desktop platform: input goes through SDL's
// event queue as the mouse's would, time advances by whole frames of the
// game's animation interval, shots write the window's picture.
#pragma once

#include "Script.h"

#include <vector>

namespace eng {
class DesktopPlatform;
}

namespace tobrix {

class ScriptRunner {
public:
    explicit ScriptRunner(eng::DesktopPlatform& platform) : platform_(platform) {}
    // 0 when every command ran (and every shot was written), 1 otherwise.
    int run(const std::vector<ScriptCommand>& commands);

private:
    void runFrames(int count);
    int framesFor(double seconds) const;
    float frameStep() const;
    eng::DesktopPlatform& platform_;
};

}  // namespace tobrix
