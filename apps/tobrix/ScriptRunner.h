// Plays a parsed script on the desktop platform: input goes through SDL's
// event queue as the mouse's would, time advances by whole frames of the
// game's animation interval, shots write the window's picture.
#pragma once

#include "Script.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class DesktopPlatform;
}

namespace tobrix {

class ScriptRunner {
public:
    // `hashLine` answers the hash command (the game's worldHashLine; the
    // player's library does not link the game).
    ScriptRunner(eng::DesktopPlatform& platform, std::function<std::string()> hashLine)
        : platform_(platform), hashLine_(std::move(hashLine))
    {}
    // 0 when every command ran (and every shot was written), 1 otherwise.
    int run(const std::vector<ScriptCommand>& commands);
    // Hears the commands that belong to a recording of the run besides its
    // input (`hash`), e.g. the session recorder's command().
    void setCommandListener(std::function<void(const std::string&)> listener) { onCommand_ = std::move(listener); }

private:
    void runFrames(int count);
    int framesFor(double seconds) const;
    float frameStep() const;
    eng::DesktopPlatform& platform_;
    std::function<std::string()> hashLine_;
    std::function<void(const std::string&)> onCommand_;
};

}  // namespace tobrix
