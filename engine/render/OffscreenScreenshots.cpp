#include "render/OffscreenScreenshots.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/View.h"
#include "render/WarmHeap.h"

#include <cmath>

namespace eng {

OffscreenScreenshots::OffscreenScreenshots() = default;

OffscreenScreenshots::~OffscreenScreenshots()
{
    // The renderer's GL objects go while its context is still current.
    if (context_ && context_->makeCurrent()) renderer_.reset();
}

void OffscreenScreenshots::setPreparesAhead(bool prepares)
{
    preparesAhead_ = prepares;
    if (renderer_) renderer_->setPreparesAhead(prepares);
}

bool OffscreenScreenshots::renderFrame()
{
    if (failed_) return false;
    Size frame = View::shared().getFrameSize();
    int width = static_cast<int>(std::lround(frame.width));
    int height = static_cast<int>(std::lround(frame.height));
    if (width <= 0 || height <= 0) {
        log("OffscreenScreenshots: the view has no frame size");
        return false;
    }
    Director& director = Director::instance();
    director.buildDrawList();
    if (!context_) {
        // The first shot's textures decode, and the pages of their storage are
        // faulted in, while the context and the renderer are made.
        WarmHeap firstFrame(WarmHeap::kFirstFrameBytes);
        TextureLoader early;
        early.decodeAhead(director.lastDrawList());
        context_ = std::make_unique<OffscreenContext>(width, height);
        if (!context_->isValid()) {
            failed_ = true;  // logged by the context; no retry every shot
            return false;
        }
        renderer_ = std::make_unique<GLES2Renderer>();
        renderer_->setPreparesAhead(preparesAhead_);
        renderer_->textures().adoptDecodes(early);
        firstFrame.handOver();
    }
    if (!context_->resize(width, height) || !renderer_->isReady()) return false;
    renderer_->render(director.lastDrawList());
    return true;
}

bool OffscreenScreenshots::shoot(const std::string& path) { return renderFrame() && context_->savePng(path); }

bool OffscreenScreenshots::capture(RgbaImage& image) { return renderFrame() && context_->readPixels(image); }

}  // namespace eng
