// A touch drag: a layer takes the touch when it begins on the treat and
// moves the treat with the finger. The example's finger goes down on the
// treat at (160, 100), moves up in thirty steps and lifts at (160, 380).
#include "Example.h"

#include "engine/Input.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

class DragLayer : public eng::Layer {
public:
    // Engine objects come from factories: made, set up, handed to the pool.
    static DragLayer* create(eng::Sprite* treat) { return eng::create<DragLayer>(&DragLayer::initWith, treat); }
    bool initWith(eng::Sprite* treat)
    {
        if (!Layer::init() || !treat) return false;
        treat_ = treat;
        addChild(treat);
        setTouchEnabled(true);  // touches reach onTouch* while the layer is on stage
        return true;
    }

    // True claims the touch: moved and ended then come to this layer alone.
    bool onTouchBegan(const eng::Touch& touch) override
    {
        return treat_->boundingBox().containsPoint(touch.getLocation());
    }
    void onTouchMoved(const eng::Touch& touch) override
    {
        treat_->setPosition(treat_->getPosition() + (touch.getLocation() - touch.getPreviousLocation()));
    }

private:
    eng::RefPtr<eng::Sprite> treat_;
};

class TouchDrag : public example::Example {
public:
    void init(eng::Scene& scene) override
    {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("game_parts1.plist");
        eng::Sprite* treat = eng::Sprite::createWithSpriteFrameName("ps_game_item01.png");
        treat->setPosition(160, 100);
        scene.addChild(DragLayer::create(treat));
    }
    void frame(int number, eng::HeadlessPlatform& input) override
    {
        // Touches are in design pixels and reach the layer at once.
        if (number == 0) input.touchDown({160, 100});
        if (number >= 1 && number <= 30) input.touchMove({160, 100 + number * (280.f / 30)});
        if (number == 31) input.touchUp({160, 380});
    }
};

}  // namespace

int main(int argc, char** argv)
{
    TouchDrag example;
    return example::run(example, 40, argc, argv);
}
