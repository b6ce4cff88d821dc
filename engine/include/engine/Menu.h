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

// A tappable node in a Menu; the base of the menu's items.
class MenuItem : public Node {
public:
    // Called with the item that was tapped.
    using Callback = std::function<void(MenuItem*)>;
    // Replaces the callback; an empty one makes taps do nothing.
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // Called with true when a finger goes down on the item, and with false
    // when that press ends without a tap (lifted off the item, cancelled, or
    // the menu left the stage); a press that taps ends in the callback. Lets a
    // screen get ready for what a tap leads to while the finger is down.
    using PressCallback = std::function<void(MenuItem*, bool pressed)>;
    void setPressCallback(PressCallback cb) { pressCallback_ = std::move(cb); }
    // A disabled item cannot be tapped and activate() does nothing; it still shows.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // The menu calls these as a finger comes onto the item and leaves it (or lifts).
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // A finger that went down on the item is on it now.
    bool isSelected() const { return selected_; }
    // Fires the callback, unless the item is disabled or has none; the callback
    // may remove the item or replace its own callback.
    virtual void activate();
    // The item's rectangle in its parent's space.
    Rect rect() const;
    // The menu calls these as a press on the item begins and as it ends without a tap.
    void pressBegan() { tellPress(true); }
    void pressGivenUp() { tellPress(false); }

protected:
    Callback callback_;
    PressCallback pressCallback_;
    bool enabled_ = true;
    bool selected_ = false;

private:
    void tellPress(bool pressed);
};

class MenuItemSprite : public MenuItem {
public:
    // The item takes both sprites as children, sized to `normal`. A null `normal`
    // is logged and gives null; a null `pressed` keeps showing `normal` when pressed.
    static MenuItemSprite* create(Sprite* normal, Sprite* pressed, Callback cb);
    // Null (with the frame cache's log line) when either frame is missing.
    static MenuItemSprite* createWithFrameNames(const std::string& normalFrame, const std::string& pressedFrame,
                                                Callback cb);
    // The set-up step of create(); false for a null `normal`.
    bool initWithSprites(Sprite* normal, Sprite* pressed, Callback cb);
    // The item's child sprites (owned by the item); the pressed one may be null.
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return pressed_; }
    void selected() override;    // shows the pressed sprite (if any) instead of the normal one
    void unselected() override;  // shows the normal sprite again

private:
    Sprite* normal_ = nullptr;  // children of the item
    Sprite* pressed_ = nullptr;
};

class Menu : public Layer {
public:
    // An empty menu; add items with addChild.
    static Menu* create();
    // As createWithItems.
    static Menu* create(std::initializer_list<MenuItem*> items);
    // Adds the items as children; null items are logged and skipped.
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    // A disabled menu claims no touch.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    // Claims a touch that goes down on a tappable item (none while a press is under way) and selects it.
    bool onTouchBegan(const Touch& touch) override;
    // The pressed item shows selected while the finger is on it, unselected while off it.
    void onTouchMoved(const Touch& touch) override;
    // Activates the pressed item when the finger lifts on it.
    void onTouchEnded(const Touch& touch) override;
    // Unselects the pressed item without activating it.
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
