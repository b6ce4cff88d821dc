// Frame animations built from a name pattern with one "%s" slot and a list of
// two-digit frame numbers ("01", "02", ...; numbers may repeat).
#pragma once

#include "engine/Actions.h"

#include <string>
#include <vector>

class ZVNFrameAnimation {
public:
    // Frame numbers from `from` to `to` inclusive, rising or falling, as two-digit texts.
    static std::vector<std::string> range(int from, int to);
    // `count` copies of one frame number.
    static std::vector<std::string> repeat(int number, int count);
    // Appends `more` to `numbers` and returns it, for building lists piece by piece.
    static std::vector<std::string>& append(std::vector<std::string>& numbers, const std::vector<std::string>& more);

    // The frame name of one number: the pattern with its slot filled.
    static std::string frameName(const std::string& pattern, const std::string& number);

    // Plays the frames once, `delay` seconds each, leaving the last frame shown.
    // Frame i shows from i × delay on. A frame missing from the cache holds the
    // one before it for its slot (missing first frames hold what the sprite
    // showed), so the action still lasts numbers.size() × delay and every frame
    // that exists shows at its own time.
    static eng::Action* create(const std::string& pattern, const std::vector<std::string>& numbers, float delay);
};
