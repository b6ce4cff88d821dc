// Textures whose files a platform is still fetching (TextureLoader's arriving
// check): drawn as nothing, neither reported nor given a slot, the frame
// noted; once the file is there the next draw loads it, decoded ahead or not.
#include "RenderFixture.h"

#include "engine/Texture.h"

#include <fstream>
#include <set>

namespace rendertest {
namespace {

// Runs the same steps twice, without and then with a decode requested ahead. An empty file stands
// at the path for two frames, then real pixels replace it and the very next frame must show them.
TEST_F(RenderTest, ATextureStillArrivingDrawsNothingUntilItsFileIsThere)
{
    // One design point is one pixel here. The 4 x 4 texture scaled by 4 and centred at (10, 10)
    // covers 2 to 18 on both axes, so the pixel read at (10, 10) lies well inside it.
    useView(20, 20, 20, 20, eng::ResolutionPolicy::ExactFit);
    for (bool decodeAhead : {false, true}) {
        SCOPED_TRACE(decodeAhead ? "decoded ahead" : "drawn at once");
        // As a page names a later file at launch: an empty stand-in, its size from the sheet.
        const std::string path = folder_.path() + (decodeAhead ? "/later-ahead.png" : "/later.png");
        std::ofstream(path).close();
        // The size is passed in because the empty file has none to read.
        eng::Texture* texture = eng::TextureCache::instance().textureForFile(path, {4, 4});
        ASSERT_NE(texture, nullptr);
        std::set<std::string> arriving{path};
        eng::Scene* scene = runNewScene();
        render();  // the renderer is made with the first frame
        ASSERT_NE(shots_.renderer(), nullptr);
        eng::TextureLoader& loader = shots_.renderer()->textures();
        // The set is captured by reference, so clearing it later changes the loader's answer
        // without setting a new check.
        loader.setArrivingCheck([&arriving](const std::string& p) { return arriving.count(p) != 0; });
        const std::size_t uploaded = loader.uploadedCount();

        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(path));
        sprite->setScale(4);
        sprite->setPosition(10, 10);
        scene->addChild(sprite);
        if (decodeAhead) eng::TextureCache::instance().requestDecodeAhead(path);
        // Two frames, so that the note is expected again after a second draw and not only after
        // the first.
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_TRUE(colourNear(pixel(render(), 10, 10), kBlack)) << "frame " << frame;
            EXPECT_TRUE(loader.takeMetArrivingFile());
        }
        EXPECT_EQ(loader.uploadedCount(), uploaded);

        const std::string png = writePng("arrived.png", 4, 4, std::vector<Rgba>(16, kGreen));
        std::ifstream from(png, std::ios::binary);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path stops counting as arriving.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << from.rdbuf();
        arriving.clear();
        EXPECT_TRUE(colourNear(pixel(render(), 10, 10), kGreen));
        EXPECT_FALSE(loader.takeMetArrivingFile());
        EXPECT_EQ(loader.uploadedCount(), uploaded + 1);
        // The check refers to this pass's local set, so it is removed before the set goes out of
        // scope.
        loader.setArrivingCheck({});
    }
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

TEST_F(RenderTest, ATextureStillArrivingIsMadeAheadOnlyOnceItsFileIsThere)
{
    useView(20, 20, 20, 20, eng::ResolutionPolicy::ExactFit);
    // Both requests go through one pointer to member, so upload and storage ahead must meet the
    // same expectations.
    for (auto request : {&eng::TextureCache::requestUploadAhead, &eng::TextureCache::requestStorageAhead}) {
        const bool upload = request == &eng::TextureCache::requestUploadAhead;
        SCOPED_TRACE(upload ? "uploaded ahead" : "storage made ahead");
        const std::string path = folder_.path() + (upload ? "/later-upload.png" : "/later-storage.png");
        std::ofstream(path).close();
        eng::Texture* texture = eng::TextureCache::instance().textureForFile(path, {4, 4});
        ASSERT_NE(texture, nullptr);
        std::set<std::string> arriving{path};
        eng::Scene* scene = runNewScene();
        render();
        ASSERT_NE(shots_.renderer(), nullptr);
        eng::TextureLoader& loader = shots_.renderer()->textures();
        loader.setArrivingCheck([&arriving](const std::string& p) { return arriving.count(p) != 0; });
        const std::size_t uploaded = loader.uploadedCount();
        (eng::TextureCache::instance().*request)(path);
        // No sprite is in the scene yet, so an upload counted here could only come from the
        // request.
        render();
        render();
        EXPECT_EQ(loader.uploadedCount(), uploaded) << "the stand-in is not taken for the picture";

        const std::string png = writePng("arrived.png", 4, 4, std::vector<Rgba>(16, kGreen));
        std::ifstream from(png, std::ios::binary);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << from.rdbuf();
        arriving.clear();
        // The request is not repeated: the one made while the file was arriving must still be
        // waiting, and this frame carries it out.
        render();
        EXPECT_EQ(loader.uploadedCount(), uploaded + 1) << "made once it is there";
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(path));
        sprite->setScale(4);
        sprite->setPosition(10, 10);
        scene->addChild(sprite);
        // Storage alone would raise the count too, so the green pixel shows that the picture
        // itself got in.
        EXPECT_TRUE(colourNear(pixel(render(), 10, 10), kGreen));
        loader.setArrivingCheck({});
    }
    // Checked after the loop, so it covers both requests.
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

}  // namespace
}  // namespace rendertest
