// Mouse points in a window to design pixels and back: high-density windows
// (more drawable pixels than window points), exact fit and show all.
#include "platform/desktop/WindowMapping.h"

#include <gtest/gtest.h>

namespace {

using eng::Point;
using eng::ResolutionPolicy;
using eng::Size;

struct MappingCase {
    const char* name;
    Size windowPoints;
    Size drawablePixels;
    ResolutionPolicy policy;
    Point windowPoint;  // origin top left
    Point design;       // origin bottom left
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class WindowMappingTest : public ::testing::TestWithParam<MappingCase> {
protected:
    void SetUp() override
    {
        const MappingCase& c = GetParam();
        eng::View::shared().setFrameSize(c.drawablePixels.width, c.drawablePixels.height);
        eng::View::shared().setDesignResolutionSize(320, 480, c.policy);
    }
    void TearDown() override { eng::View::shared().reset(); }
};

TEST_P(WindowMappingTest, AWindowPointAndItsDesignPointMapOntoEachOther)
{
    const MappingCase& c = GetParam();
    const eng::View& view = eng::View::shared();
    Point design = eng::designFromWindowPoint(view, c.windowPoints, c.windowPoint);
    EXPECT_NEAR(design.x, c.design.x, 1e-3f);
    EXPECT_NEAR(design.y, c.design.y, 1e-3f);
    Point back = eng::windowPointFromDesign(view, c.windowPoints, c.design);
    EXPECT_NEAR(back.x, c.windowPoint.x, 1e-3f);
    EXPECT_NEAR(back.y, c.windowPoint.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowMappingTest,
    ::testing::Values(
        // The default window: 2 points per design pixel, top left is the design area's top.
        MappingCase{"default", {640, 960}, {640, 960}, ResolutionPolicy::ExactFit, {0, 0}, {0, 480}},
        MappingCase{"default centre", {640, 960}, {640, 960}, ResolutionPolicy::ExactFit, {320, 480}, {160, 240}},
        // A density-2 window of the same size has twice the pixels, not twice the points.
        MappingCase{"dense", {640, 960}, {1280, 1920}, ResolutionPolicy::ExactFit, {320, 720}, {160, 120}},
        MappingCase{"dense corner", {640, 960}, {1280, 1920}, ResolutionPolicy::ExactFit, {640, 960}, {320, 0}},
        // Exact fit stretches each axis on its own.
        MappingCase{"stretched", {500, 600}, {500, 600}, ResolutionPolicy::ExactFit, {125, 150}, {80, 360}},
        // Show all in an 800 x 960 window: 2 points per design pixel, 80-point bars left and right.
        MappingCase{"show all", {800, 960}, {800, 960}, ResolutionPolicy::ShowAll, {80, 0}, {0, 480}},
        MappingCase{"show all dense", {800, 960}, {1600, 1920}, ResolutionPolicy::ShowAll, {400, 480}, {160, 240}},
        MappingCase{"show all bar", {800, 960}, {1600, 1920}, ResolutionPolicy::ShowAll, {40, 480}, {-20, 240}},
        // Show all in a tall window: bars above and below.
        MappingCase{"show all tall", {320, 960}, {640, 1920}, ResolutionPolicy::ShowAll, {160, 240}, {160, 480}}),
    [](const ::testing::TestParamInfo<MappingCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
