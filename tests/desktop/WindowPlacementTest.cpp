// The window a player gets without --size: usable screen areas (panels and
// docks left out) -> the window's position and size, design size 320x480,
// with room for a 8 x 40 frame.
#include "platform/desktop/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

using eng::ScreenRect;

TEST(WindowPlacement, TheLargestHalfStepOfTheDesignSizeThatFitsOpensCentred)
{
    const struct {
        const char* screen;
        ScreenRect usable;
        float scale;
        ScreenRect window;
    } cases[] = {
        // 768 pixels high with a 27-pixel panel: 1.5 x (720 + 40) does not fit in 741.
        {"1366x768, panel on top", {0, 27, 1366, 741}, 1.f, {519, 137, 320, 480}},
        {"1024x768, no panel", {0, 0, 1024, 768}, 1.5f, {268, 4, 480, 720}},
        {"1600x900, panel below", {0, 0, 1600, 860}, 1.5f, {556, 50, 480, 720}},
        {"1920x1080, panel on top", {0, 27, 1920, 1053}, 2.f, {636, 53, 640, 960}},
        // The window tests' Xvfb screen: 960 + 40 fills it exactly.
        {"800x1000", {0, 0, 800, 1000}, 2.f, {76, 0, 640, 960}},
        {"2560x1440", {0, 0, 2560, 1400}, 2.5f, {876, 80, 800, 1200}},
        // A screen on its side: the width decides.
        {"1080x1920 portrait", {0, 0, 1080, 1920}, 3.f, {56, 220, 960, 1440}},
        // A second screen right of the first: centred on that one.
        {"1280x1024 beside a 1920", {1920, 0, 1280, 1024}, 2.f, {2236, 12, 640, 960}},
        {"tiny", {0, 0, 300, 300}, 0.5f, {66, 10, 160, 240}},
        // Not even half fits: half, at the area's top left.
        {"smaller than half", {10, 20, 100, 100}, 0.5f, {10, 20, 160, 240}},
        {"unknown (empty)", {0, 0, 0, 0}, 0.5f, {0, 0, 160, 240}},
    };
    for (const auto& c : cases) {
        const eng::WindowPlacement placement = eng::placeWindow({320, 480}, c.usable);
        EXPECT_EQ(placement.scale, c.scale) << c.screen;
        EXPECT_EQ(placement.window.x, c.window.x) << c.screen;
        EXPECT_EQ(placement.window.y, c.window.y) << c.screen;
        EXPECT_EQ(placement.window.width, c.window.width) << c.screen;
        EXPECT_EQ(placement.window.height, c.window.height) << c.screen;
    }
}

}  // namespace
