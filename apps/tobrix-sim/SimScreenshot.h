// Where `shot FILE` goes. Empty until a renderer is linked in: a source file
// of this folder that draws offscreen sets the handler from a static
// initializer, e.g.
//   static const bool installed = (simScreenshotHandler() = [](const std::string& file) { ... }, true);
// The handler returns false (having logged why) when no PNG was written.
#pragma once

#include <functional>
#include <string>

std::function<bool(const std::string& file)>& simScreenshotHandler();
