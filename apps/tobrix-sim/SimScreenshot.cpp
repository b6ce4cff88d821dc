/*
 * Keeps the handler in a function-local static, built on first use, so another file's static
 * initializer can set it whatever the initialization order.
 */
#include "SimScreenshot.h"

std::function<bool(const std::string& file)>& simScreenshotHandler()
{
    static std::function<bool(const std::string&)> handler;
    return handler;
}
