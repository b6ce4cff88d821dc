// Menus of image buttons: press and release inside and outside, the pressed
// image, what blocks a tap, and swallowing ahead of ordinary layers.
#include "TestPlatform.h"

#include "engine/Input.h"
#include "engine/Menu.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using coretest::CoreTest;
using eng::Menu;
using eng::MenuItemSprite;
using eng::Point;

// Presses one 40 by 20 button through the Director's touch dispatcher and checks when its callback
// fires and which of its two images shows. SetUp builds the chain from sprite frames to item, menu
// and running scene; the short helpers then feed touches straight to the dispatcher without
// running frames. The raw pointers own nothing: scene and menu keep the objects alive, so a test
// that detaches the menu must hold its own reference.
class MenuTest : public CoreTest {
protected:
    void SetUp() override
    {
        eng::Texture* texture = coretest::sheetTexture("packed.png", {128, 32});
        // The two images lie side by side on the sheet, at x 0 and x 40, and are registered under
        // the names the button is created from.
        eng::SpriteFrameCache::instance().addSpriteFrame(
            eng::SpriteFrame::create(texture, {0, 0, 40, 20}, false, {0, 0}, {40, 20}, 1.f), "btn_u.png");
        eng::SpriteFrameCache::instance().addSpriteFrame(
            eng::SpriteFrame::create(texture, {40, 0, 40, 20}, false, {0, 0}, {40, 20}, 1.f), "btn_d.png");
        scene = eng::Scene::create();
        item = MenuItemSprite::createWithFrameNames("btn_u.png", "btn_d.png", [this](eng::MenuItem*) { ++taps; });
        // Creation returns null when a frame is missing, so stop here before the pointer is used.
        ASSERT_NE(item, nullptr);
        item->setPosition(100, 200);  // centred anchor: covers x 80..120, y 190..210
        menu = Menu::create({item});
        scene->addChild(menu);
        director().runWithScene(scene);
    }
    void down(Point p) { director().getTouchDispatcher().touchBegan(p); }
    void move(Point p) { director().getTouchDispatcher().touchMoved(p); }
    void up(Point p) { director().getTouchDispatcher().touchEnded(p); }
    // Asks for both conditions, so a button showing both images, or neither, does not pass as
    // pressed.
    bool showsPressed() const { return item->getSelectedImage()->isVisible() && !item->getNormalImage()->isVisible(); }

    eng::Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* item = nullptr;
    int taps = 0;
};

TEST_F(MenuTest, AButtonIsSizedByItsNormalImageAndTheMenuSitsAtTheOrigin)
{
    EXPECT_EQ(item->getContentSize(), eng::Size(40, 20));
    EXPECT_EQ(item->getAnchorPoint(), Point(0.5f, 0.5f));
    // The centred anchor puts the corner at 100 - 20 and 200 - 10. With the menu at the origin
    // these are also the coordinates touches are given in.
    EXPECT_EQ(item->rect(), eng::Rect(80, 190, 40, 20));
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(showsPressed());
}

TEST_F(MenuTest, PressAndReleaseInsideFiresOnceAndShowsThePressedImageMeanwhile)
{
    // Press and lift are one unit inside opposite corners: a tap may wander as long as it ends
    // within the button.
    down({81, 191});
    EXPECT_TRUE(showsPressed());
    EXPECT_EQ(taps, 0) << "fires on release, not on press";
    up({119, 209});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(showsPressed());
}

TEST_F(MenuTest, SlidingOffUnselectsBackOnReselectsAndReleaseOutsideDoesNotFire)
{
    down({100, 200});
    move({150, 200});
    EXPECT_FALSE(showsPressed());
    // The finger never lifted, so the button is still tracked and becomes pressed again on
    // re-entry; only the place of the lift decides whether it fires.
    move({110, 205});
    EXPECT_TRUE(showsPressed());
    move({100, 250});
    up({100, 250});
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(showsPressed());

    down({10, 10});  // a press beside the button is not claimed
    // The lift is over the button, but without a press that began there it must not fire.
    up({100, 200});
    EXPECT_EQ(taps, 0);
}

TEST_F(MenuTest, ACancelledTouchUnselectsWithoutFiring)
{
    down({100, 200});
    director().getTouchDispatcher().touchCancelled();
    EXPECT_FALSE(showsPressed());
    EXPECT_EQ(taps, 0);
}

TEST_F(MenuTest, AMenuTakenOffStageDuringAPressForgetsItAndTakesTapsWhenBack)
{
    // The scene gives up its reference on removal; this one keeps the menu alive until it is added
    // again.
    eng::RefPtr<Menu> keep(menu);
    down({100, 200});
    menu->removeFromParent(false);
    // Leaving the stage clears the pressed look at once, before any lift arrives.
    EXPECT_FALSE(showsPressed());
    up({100, 200});
    EXPECT_EQ(taps, 0) << "the lift no longer reaches a menu off stage";

    scene->addChild(menu);
    down({100, 200});
    EXPECT_TRUE(showsPressed()) << "the press that was cut off does not block the next one";
    up({100, 200});
    EXPECT_EQ(taps, 1);
}

// Each press reports its beginning, then exactly one ending: a tap, or the press callback with
// false. Sliding off and back on reports nothing in between, so that case reads "+t" like a plain
// tap.
TEST_F(MenuTest, APressIsToldWhenItBeginsAndWhenItEndsWithoutATap)
{
    std::string told;  // "+" a press began, "-" it ended without a tap, "t" a tap
    // Replaces the callback from SetUp, so taps stays untouched in this test and the string is the
    // only record.
    item->setCallback([&told](eng::MenuItem*) { told += 't'; });
    // The parameter down is true at the start of a press and hides the fixture's helper of the
    // same name inside this lambda.
    item->setPressCallback([&told, this](eng::MenuItem* pressed, bool down) {
        EXPECT_EQ(pressed, item);
        told += down ? '+' : '-';
    });
    eng::RefPtr<Menu> keep(menu);
    struct Case {
        const char* how;
        std::function<void()> end;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"lifted on the button",
         [&] {
             up({100, 200});
         },
         "+t"},
        {"slid off and back on, lifted on it",
         [&] {
             move({150, 200});
             move({100, 200});
             up({100, 200});
         },
         "+t"},
        {"lifted off the button",
         [&] {
             move({150, 200});
             up({150, 200});
         },
         "+-"},
        {"cancelled", [&] { director().getTouchDispatcher().touchCancelled(); }, "+-"},
        {"its menu left the stage",
         [&] {
             // The removal itself ends the press. The lift afterwards must add no second "-", and
             // the menu is put back so that the next touch finds it.
             menu->removeFromParent(false);
             up({100, 200});
             scene->addChild(menu);
         },
         "+-"},
    };
    for (const Case& c : cases) {
        // Cleared for each way of ending, since all of them share the string and the same button.
        told.clear();
        down({100, 200});
        c.end();
        EXPECT_EQ(told, c.expected) << c.how;
    }
    told.clear();
    down({10, 10});  // beside the button: no press of it
    up({10, 10});
    EXPECT_EQ(told, "");
}

TEST_F(MenuTest, HiddenOrDisabledButtonsMenusAndAncestorsBlockTheTap)
{
    eng::Layer* holder = eng::Layer::create();
    // Moving the menu to another parent needs a reference across the gap: without it, removal
    // could destroy the menu before the holder takes it.
    menu->retain();
    menu->removeFromParent(false);
    holder->addChild(menu);
    menu->release();
    scene->addChild(holder);

    struct Blocker {
        const char* name;
        // The setters speak of visible and enabled, so each lambda passes on the opposite of its
        // argument.
        std::function<void(bool)> set;  // true: block
    };
    const Blocker blockers[] = {
        {"hidden item", [&](bool b) { item->setVisible(!b); }},
        {"disabled item", [&](bool b) { item->setEnabled(!b); }},
        {"hidden menu", [&](bool b) { menu->setVisible(!b); }},
        {"disabled menu", [&](bool b) { menu->setEnabled(!b); }},
        {"hidden ancestor", [&](bool b) { holder->setVisible(!b); }},
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.name);
        taps = 0;
        blocker.set(true);
        down({100, 200});
        up({100, 200});
        EXPECT_EQ(taps, 0);
        // Lifted before the next blocker is tried, so each one is tested alone. The second tap
        // shows that the block, and not a wrong position, stopped the first.
        blocker.set(false);
        down({100, 200});
        up({100, 200});
        EXPECT_EQ(taps, 1) << "the same tap works once the block is lifted";
    }
}

TEST_F(MenuTest, TheMenuTakesTheTouchAheadOfALayerAndSwallowsIt)
{
    // Claims whatever touch reaches it, so its count shows exactly which touches the menu let
    // through.
    struct Greedy : eng::Layer {
        int began = 0;
        bool onTouchBegan(const eng::Touch&) override
        {
            ++began;
            return true;
        }
    };
    // Made by hand with new, init and autorelease; the scene's reference keeps it alive once it is
    // added.
    auto* layer = new Greedy;
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    scene->addChild(layer, 10);  // drawn in front, still behind the menu for touches
    down({100, 200});
    up({100, 200});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(layer->began, 0);
    down({10, 10});  // off the button: the menu lets the layer have it
    up({10, 10});
    EXPECT_EQ(layer->began, 1);
}

TEST_F(MenuTest, TheFrontMostButtonUnderTheFingerIsTheOneTappedAndMenuPositionCounts)
{
    int backTaps = 0;
    auto* back = MenuItemSprite::createWithFrameNames("btn_u.png", "btn_d.png", [&](eng::MenuItem*) { ++backTaps; });
    back->setPosition(110, 200);
    // Order -1 places this button behind the one from SetUp, which matters only where the two
    // overlap.
    menu->addChild(back, -1);
    menu->setPosition(50, 0);  // items now cover x 130..170 (front) and 140..180 (back)
    // x 135 is on the front button only, x 175 on the back one only, and x 155 on both. The shared
    // spot goes to the front button, hence 2 taps against 1, and none of them fires both.
    down({135, 200});
    up({135, 200});
    down({175, 200});
    up({175, 200});
    down({155, 200});
    up({155, 200});
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(backTaps, 1);
}

TEST_F(MenuTest, AMissingFrameGivesNoButton)
{
    // One missing frame is enough to give no button at all, even though the pressed image exists;
    // null images are refused in the same way.
    EXPECT_EQ(MenuItemSprite::createWithFrameNames("nope_u.png", "btn_d.png", nullptr), nullptr);
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
