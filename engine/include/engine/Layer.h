// Layer: a full-window node that may take single touches and the back key.
#pragma once

#include "engine/Node.h"

#include <memory>

namespace eng {

class TouchHandler;
class Touch;

class Layer : public Node {
public:
    static Layer* create();
    // Content size: the design size of the view.
    bool init() override;
    // Out of line: Adapter is complete only in Layer.cpp, and subclasses'
    // constructors must not need its destructor.
    Layer();
    ~Layer() override;

    // While on stage and enabled, the layer receives touches through its
    // onTouch* handlers, registered with the given priority and swallowing.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Default: priority 0, swallowing. Takes effect at once on a layer on stage.
    void setTouchMode(int priority, bool swallows);
    // While on stage and enabled, the layer receives the back key.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Registers for touches and the back key as enabled, after the base's onEnter.
    void onEnter() override;
    // Unregisters (a claimed touch is not told), then the base's onExit.
    void onExit() override;

    // Touch handlers, in design pixels. Only a touch whose began handler
    // returned true reaches moved, ended and cancelled; the base claims none.
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    // The hardware back key.
    virtual void keyBackClicked();

private:
    void registerInput();
    void unregisterInput();
    class Adapter;
    std::unique_ptr<Adapter> adapter_;  // forwards dispatcher calls to this layer
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool registered_ = false;
    int touchPriority_ = 0;
    bool touchSwallows_ = true;
};

}  // namespace eng
