// Image-button menus: items show their pressed sprite while the finger is on
// them and fire when it lifts inside.
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace eng {

// --- MenuItem ---------------------------------------------------------------------

void MenuItem::activate()
{
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);    // the call-back may remove the item
    Callback callback = callback_;  // and may replace its own call-back
    callback(this);
}

Rect MenuItem::rect() const { return boundingBox(); }

void MenuItem::tellPress(bool pressed)
{
    if (!pressCallback_) return;
    RefPtr<MenuItem> keep(this);              // the call-back may remove the item
    PressCallback callback = pressCallback_;  // and may replace its own call-back
    callback(this, pressed);
}

// --- MenuItemSprite ---------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* pressed, Callback cb)
{
    return eng::create<MenuItemSprite>(&MenuItemSprite::initWithSprites, normal, pressed, std::move(cb));
}

MenuItemSprite* MenuItemSprite::createWithFrameNames(const std::string& normalFrame, const std::string& pressedFrame,
                                                     Callback cb)
{
    Sprite* normal = Sprite::createWithSpriteFrameName(normalFrame);
    Sprite* pressed = Sprite::createWithSpriteFrameName(pressedFrame);
    // Both are checked here because initWithSprites accepts a null pressed sprite, so a missing
    // pressed frame would otherwise give an item without a pressed look.
    if (!normal || !pressed) return nullptr;  // the frame cache has logged the missing frame
    return create(normal, pressed, std::move(cb));
}

bool MenuItemSprite::initWithSprites(Sprite* normal, Sprite* pressed, Callback cb)
{
    if (!Node::init()) return false;
    if (!normal) {
        logLine("MenuItemSprite: normal sprite is null");
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(normal->getContentSize());
    callback_ = std::move(cb);
    // The images fill the item's content box from its bottom-left corner.
    normal_ = normal;
    normal->setAnchorPoint({0, 0});
    normal->setPosition(0, 0);
    addChild(normal);
    if (pressed) {
        pressed_ = pressed;
        pressed->setAnchorPoint({0, 0});
        pressed->setPosition(0, 0);
        pressed->setVisible(false);
        addChild(pressed);
    }
    return true;
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    // With no pressed image the normal one has to stay visible, or the item would vanish while
    // held.
    if (!pressed_) return;
    normal_->setVisible(false);
    pressed_->setVisible(true);
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    if (!pressed_) return;
    normal_->setVisible(true);
    pressed_->setVisible(false);
}

// --- Menu -------------------------------------------------------------------------

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithItems(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items)
{
    return eng::create<Menu>([&items](Menu* menu) {
        if (!menu->init()) return false;
        for (MenuItem* item : items) {
            if (item)
                menu->addChild(item);
            else
                logLine("Menu::create(): null item skipped");
        }
        return true;
    });
}

bool Menu::init()
{
    if (!Layer::init()) return false;
    setPosition(0, 0);
    // Swallowing ends the dispatcher's loop once the menu claims a touch, so handlers sorted after
    // it never see that touch.
    setTouchMode(kMenuTouchPriority, true);
    setTouchEnabled(true);
    return true;
}

// Hidden and disabled items are passed over rather than blocking, so an enabled item beneath one
// of them can still take the touch. Children that are not menu items are ignored.
MenuItem* Menu::itemForTouch(const Touch& touch) const
{
    const Point local = convertToNodeSpace(touch.getLocation());
    const auto& children = getChildren();
    // Front-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

// Claims the touch only when it lands on an item; false lets the dispatcher offer it to the next
// handler. While a press is still held in active_, another one is refused.
bool Menu::onTouchBegan(const Touch& touch)
{
    // A hidden menu, or one under a hidden ancestor, cannot be tapped.
    if (!enabled_ || !isVisibleInTree() || active_) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    // Set before the calls below, so that if one of them takes the menu off stage, onExit finds
    // the item and gives the press up.
    active_ = item;
    item->selected();
    item->pressBegan();
    return true;
}

void Menu::onTouchMoved(const Touch& touch)
{
    if (!active_) return;
    // The comparison is with the item first pressed: sliding onto a neighbour selects nothing, and
    // sliding back selects the first again. An item disabled or hidden during the press no longer
    // matches and is unselected.
    const bool inside = itemForTouch(touch) == active_.get();
    if (inside && !active_->isSelected()) active_->selected();
    if (!inside && active_->isSelected()) active_->unselected();
}

void Menu::onTouchEnded(const Touch& touch)
{
    if (!active_) return;
    // The item leaves active_ before any call on it runs, so a call-back that leads to onExit does
    // not end the same press twice. The local reference keeps the item alive to the end of the
    // method.
    RefPtr<MenuItem> item = std::move(active_);
    item->unselected();
    // The hit test is repeated at the point of lifting, so an item that was disabled, hidden or
    // covered by another enabled item meanwhile gives up its press instead of firing.
    if (itemForTouch(touch) == item.get())
        item->activate();
    else
        item->pressGivenUp();
}

void Menu::onTouchCancelled(const Touch&)
{
    if (!active_) return;
    RefPtr<MenuItem> item = std::move(active_);
    item->unselected();
    item->pressGivenUp();
}

void Menu::onExit()
{
    // Layer::onExit unregisters the touch handler, after which no end or cancel would reach the
    // menu. The press is therefore closed first, without activating the item, so it does not come
    // back on stage still selected.
    if (active_) {
        RefPtr<MenuItem> item = std::move(active_);
        item->unselected();
        item->pressGivenUp();
    }
    Layer::onExit();
}

}  // namespace eng
