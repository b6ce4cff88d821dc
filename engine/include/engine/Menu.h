// Menus of image buttons.
//
// A MenuItemSprite shows its normal sprite, or its pressed sprite while a
// finger that went down on it stays on it, and fires its callback when the
// finger lifts inside it. A Menu registers for touches (kMenuTouchPriority,
// swallowing) while on stage and routes them to its items. An item that is
// invisible or disabled, or whose menu or any ancestor is invisible, cannot be
// tapped. A menu's origin sits at its position (its anchor is ignored).
#pragma once

#include "engine/Input.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Fires the callback, unless the item is disabled or has none; the callback
    // may remove the item or replace its own callback.
    virtual void activate();
    // The item's rectangle in its parent's space.
    Rect rect() const;

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
public:
    // The item takes both sprites as children, sized to `normal`. A null `normal`
    // is logged and gives null; a null `pressed` keeps showing `normal` when pressed.
    static MenuItemSprite* create(Sprite* normal, Sprite* pressed, Callback cb);
    // Null (with the frame cache's log line) when either frame is missing.
    static MenuItemSprite* createWithFrameNames(const std::string& normalFrame, const std::string& pressedFrame,
                                                Callback cb);
    bool initWithSprites(Sprite* normal, Sprite* pressed, Callback cb);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return pressed_; }
    void selected() override;
    void unselected() override;

private:
    Sprite* normal_ = nullptr;  // children of the item
    Sprite* pressed_ = nullptr;
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    // Adds the items as children; null items are logged and skipped.
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    // A disabled menu claims no touch.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    // Leaving the stage drops a press in progress (its touch no longer comes
    // here): the item shows its normal image again and does not fire.
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch& touch) const;
    RefPtr<MenuItem> active_;
    bool enabled_ = true;
};

}  // namespace eng
