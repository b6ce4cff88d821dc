// Scenes built from tiny PNGs written on the spot, drawn offscreen with the
// real renderer and read back pixel by pixel.
#pragma once

#include "TempFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/OffscreenScreenshots.h"
#include "render/PngImage.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rendertest {

struct Rgba {
    std::uint8_t r, g, b, a;
};

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frame (window pixels) and design resolution; the default is 1:1.
    void useView(float frameWidth, float frameHeight, float designWidth, float designHeight,
                 eng::ResolutionPolicy policy);

    // Writes a PNG of the given pixels (top row first) into the test's folder.
    std::string writePng(const std::string& name, int width, int height, const std::vector<Rgba>& pixels,
                         eng::PngAlpha alpha = eng::PngAlpha::Premultiplied);
    // A whole-texture sprite frame of a PNG, one texture pixel per point.
    eng::SpriteFrame* frameOf(const std::string& pngPath);
    // A file that exists (so the engine knows its size, 2 x 2) but is no PNG,
    // made known to the texture cache; null when it could not be.
    eng::Texture* writeBrokenTexture();
    // A sprite of `width` x `height` points in one colour, centred at `centre`.
    eng::Sprite* solidSprite(Rgba colour, float width, float height, eng::Point centre);

    // A new scene made the running one.
    eng::Scene* runNewScene();
    // The running scene drawn now.
    eng::RgbaImage render();
    std::size_t lastDrawCalls();

    // Pixel at frame pixel (x, y), origin at the bottom left like the view.
    static Rgba pixel(const eng::RgbaImage& image, int x, int yUp);

    testsupport::TempFolder folder_{"tobrix-render"};
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    eng::OffscreenScreenshots shots_;
    int pngCount_ = 0;
};

// EXPECT that a pixel matches within `tolerance` per channel (alpha ignored:
// the frame is opaque).
::testing::AssertionResult colourNear(const Rgba& actual, const Rgba& expected, int tolerance = 2);

}  // namespace rendertest
