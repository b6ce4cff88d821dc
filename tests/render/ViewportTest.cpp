// The design area mapped onto frames of other shapes: exact fit stretches it
// over the whole frame, show all scales it uniformly and leaves black bars.
#include "RenderFixture.h"

#include <cctype>

namespace rendertest {
namespace {

struct ViewCase {
    const char* name;
    float frameWidth, frameHeight;
    eng::ResolutionPolicy policy;
    struct Probe {
        int x, y;  // frame pixels, origin bottom left
        Rgba colour;
    };
    std::vector<Probe> probes;
};

class ViewportTest : public RenderTest, public ::testing::WithParamInterface<ViewCase> {};

// The design area is 32 x 48: a white field with a red 4-point border strip
// along its left edge and a blue one along its top.
TEST_P(ViewportTest, DesignAreaLandsWhereThePolicyPutsIt)
{
    const ViewCase& c = GetParam();
    useView(c.frameWidth, c.frameHeight, 32, 48, c.policy);
    eng::Scene* scene = runNewScene();
    scene->addChild(solidSprite(kWhite, 32, 48, {16, 24}));
    scene->addChild(solidSprite(kRed, 4, 48, {2, 24}), 1);
    scene->addChild(solidSprite(kBlue, 32, 4, {16, 46}), 2);
    // Beyond the design area: must not spill into the bars.
    scene->addChild(solidSprite(kGreen, 8, 8, {-8, 24}), 3);
    eng::RgbaImage image = render();
    ASSERT_EQ(image.width, static_cast<int>(c.frameWidth));
    ASSERT_EQ(image.height, static_cast<int>(c.frameHeight));
    for (const auto& probe : c.probes)
        EXPECT_TRUE(colourNear(pixel(image, probe.x, probe.y), probe.colour))
            << c.name << " at (" << probe.x << ", " << probe.y << ")";
}

using P = ViewCase::Probe;
INSTANTIATE_TEST_SUITE_P(Cases, ViewportTest,
                         ::testing::Values(
                             // Same shape, twice the size: 2 window pixels per design pixel.
                             ViewCase{"exact fit double",
                                      64,
                                      96,
                                      eng::ResolutionPolicy::ExactFit,
                                      {P{3, 48, kRed}, P{10, 48, kWhite}, P{32, 94, kBlue}, P{32, 85, kWhite}}},
                             // Wider frame, exact fit: stretched over all of it, no bars; the
                             // 4-point red strip is 12 window pixels wide.
                             ViewCase{"exact fit wide",
                                      96,
                                      48,
                                      eng::ResolutionPolicy::ExactFit,
                                      {P{1, 24, kRed}, P{10, 24, kRed}, P{13, 24, kWhite}, P{95, 24, kWhite},
                                       P{48, 47, kBlue}}},
                             // Wider frame, show all: 32 x 48 scaled 1x in the middle, bars left and right.
                             ViewCase{"show all wide",
                                      96,
                                      48,
                                      eng::ResolutionPolicy::ShowAll,
                                      {P{10, 24, kBlack}, P{31, 24, kBlack}, P{33, 24, kRed}, P{50, 24, kWhite},
                                       P{48, 47, kBlue}, P{64, 24, kBlack}, P{90, 24, kBlack}}},
                             // Taller frame, show all: scaled 2x (64 x 96), bars above and below.
                             ViewCase{"show all tall",
                                      64,
                                      160,
                                      eng::ResolutionPolicy::ShowAll,
                                      {P{32, 10, kBlack}, P{32, 31, kBlack}, P{32, 40, kWhite}, P{3, 80, kRed},
                                       P{32, 126, kBlue}, P{32, 129, kBlack}, P{32, 150, kBlack}}}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(RenderTest, TouchConversionMatchesWhereTheDesignAreaIsDrawn)
{
    // Show all, 96 x 48 frame: design x = 0 is drawn at window x = 32.
    useView(96, 48, 32, 48, eng::ResolutionPolicy::ShowAll);
    eng::Scene* scene = runNewScene();
    scene->addChild(solidSprite(kRed, 2, 2, {11, 37}));
    eng::RgbaImage image = render();
    // Window pixels have their origin at the top left.
    eng::Point design = eng::View::shared().convertToDesign({43.f, 48.f - 37.f});
    EXPECT_NEAR(design.x, 11.f, 0.01f);
    EXPECT_NEAR(design.y, 37.f, 0.01f);
    EXPECT_TRUE(colourNear(pixel(image, 43, 37), kRed)) << "the sprite is where a touch on it converts to";
}

}  // namespace
}  // namespace rendertest
