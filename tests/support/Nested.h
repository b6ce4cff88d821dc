// Deeply nested text, as a damaged or hostile file may hold.
#pragma once

#include <string>

namespace testsupport {

// `levels` times `open`, then `core`, then `levels` times `close`:
// nested("[", "]", 2) is "[[1]]".
inline std::string nested(const std::string& open, const std::string& close, int levels, const std::string& core = "1")
{
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += core;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

}  // namespace testsupport
