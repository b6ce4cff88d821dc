// Layer: a full-window node that takes touches and the back key while on stage.
#include "engine/Layer.h"
#include "engine/Director.h"
#include "engine/Input.h"

namespace eng {

// Forwards dispatcher calls to the layer. Each call holds a reference so that
// a handler that drops the layer's scene (a scene change from a button) does
// not free the layer while its handler still runs.
class Layer::Adapter : public TouchHandler, public BackKeyHandler {
public:
    explicit Adapter(Layer& layer) : layer_(layer) {}
    bool touchBegan(const Touch& touch) override
    {
        RefPtr<Layer> keep(&layer_);
        return layer_.onTouchBegan(touch);
    }
    void touchMoved(const Touch& touch) override
    {
        RefPtr<Layer> keep(&layer_);
        layer_.onTouchMoved(touch);
    }
    void touchEnded(const Touch& touch) override
    {
        RefPtr<Layer> keep(&layer_);
        layer_.onTouchEnded(touch);
    }
    void touchCancelled(const Touch& touch) override
    {
        RefPtr<Layer> keep(&layer_);
        layer_.onTouchCancelled(touch);
    }
    void backKeyPressed() override
    {
        RefPtr<Layer> keep(&layer_);
        layer_.keyBackClicked();
    }

private:
    Layer& layer_;
};

Layer* Layer::create() { return eng::create<Layer>(); }

bool Layer::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

Layer::Layer() = default;

Layer::~Layer() { unregisterInput(); }

void Layer::setTouchEnabled(bool enabled)
{
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (isRunning()) registerInput();
}

void Layer::setTouchMode(int priority, bool swallows)
{
    if (touchPriority_ == priority && touchSwallows_ == swallows) return;
    touchPriority_ = priority;
    touchSwallows_ = swallows;
    if (isRunning() && touchEnabled_) {
        // Re-register so the dispatcher sorts the handler by its new priority.
        Director::instance().getTouchDispatcher().removeHandler(adapter_.get());
        registerInput();
    }
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (isRunning()) registerInput();
}

void Layer::onEnter()
{
    Node::onEnter();
    registerInput();
}

void Layer::onExit()
{
    unregisterInput();
    Node::onExit();
}

// Brings the dispatchers in line with the enabled flags; leaves a handler that
// is already registered where it is, so its order among equals is kept.
void Layer::registerInput()
{
    if (!adapter_) adapter_ = std::make_unique<Adapter>(*this);
    TouchDispatcher& touches = Director::instance().getTouchDispatcher();
    KeypadDispatcher& keys = Director::instance().getKeypadDispatcher();
    const bool hadTouch = touches.hasHandler(adapter_.get());
    if (touchEnabled_ && !hadTouch) touches.addHandler(adapter_.get(), touchPriority_, touchSwallows_);
    if (!touchEnabled_ && hadTouch) touches.removeHandler(adapter_.get());
    // registered_ tracks the back-key handler (the keypad dispatcher has no look-up).
    if (keypadEnabled_ && !registered_) keys.addHandler(adapter_.get());
    if (!keypadEnabled_ && registered_) keys.removeHandler(adapter_.get());
    registered_ = keypadEnabled_;
}

void Layer::unregisterInput()
{
    if (!adapter_) return;
    Director::instance().getTouchDispatcher().removeHandler(adapter_.get());
    Director::instance().getKeypadDispatcher().removeHandler(adapter_.get());
    registered_ = false;
}

bool Layer::onTouchBegan(const Touch&) { return false; }
void Layer::onTouchMoved(const Touch&) {}
void Layer::onTouchEnded(const Touch&) {}
void Layer::onTouchCancelled(const Touch&) {}
void Layer::keyBackClicked() {}

}  // namespace eng
