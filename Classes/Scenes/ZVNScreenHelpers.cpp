/*
 * Builds the buttons, menus, sprites and labels of the screens and carries out their scene
 * changes. The factory functions return null on failure and addMenu() skips null items, so a
 * screen can pass makeButton() results on unchecked and lose just the missing button.
 * readyGameWhileHeld() ties a button's press and release to the texture requests in
 * ZVNScreenTextures.
 */
#include "Scenes/ZVNScreenHelpers.h"

#include "Entities/ZVNScoreInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Managers/ZVNSoundManager.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNScreenTextures.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <memory>
#include <utility>

namespace ZVNScreen {

ZVNGameScene* gameSceneOf(const eng::Node* node)
{
    // The search starts at the node itself and climbs through its parents; a null node goes
    // straight to the shared scene.
    for (const eng::Node* n = node; n; n = n->getParent())
        if (auto* scene = dynamic_cast<const ZVNGameScene*>(n)) return const_cast<ZVNGameScene*>(scene);
    return ZVNGameScene::sharedInstance();
}

void playClick() { ZVNMainManager::getSoundManager()->playEff(kSoundEffClick); }

eng::MenuItemSprite* makeButton(const char* normalFrame, const char* pressedFrame, eng::Point anchor,
                                eng::Point position, eng::MenuItem::Callback callback)
{
    eng::MenuItemSprite* button =
        eng::MenuItemSprite::createWithFrameNames(normalFrame, pressedFrame, std::move(callback));
    if (!button) return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    return button;
}

void readyGameWhileHeld(eng::MenuItem* button, std::function<bool()> startsGame)
{
    if (!button) return;
    auto readying = std::make_shared<bool>(false);  // shared: the item calls a copy of its call-back
    button->setPressCallback([startsGame = std::move(startsGame), readying](eng::MenuItem*, bool pressed) {
        // The answer is taken once, at the press, and kept: the release undoes the request even if
        // startsGame() would say no by then. Clearing it with exchange makes a second release do
        // nothing.
        if (pressed) {
            *readying = startsGame();
            if (*readying) ZVNScreenTextures::gameMayStart();
        } else if (std::exchange(*readying, false)) {
            ZVNScreenTextures::gameNotStarted();
        }
    });
}

eng::Menu* addMenu(eng::Node* parent, const std::vector<eng::MenuItem*>& items, eng::Point position)
{
    std::vector<eng::MenuItem*> present;
    present.reserve(items.size());
    for (eng::MenuItem* item : items)
        if (item) present.push_back(item);
    eng::Menu* menu = eng::Menu::createWithItems(present);
    if (!menu) return nullptr;
    menu->setPosition(position);
    parent->addChild(menu);
    return menu;
}

eng::Sprite* addSprite(eng::Node* parent, const char* frame, eng::Point anchor, eng::Point position)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

eng::LabelBMFont* makeLabel(const char* font, float scale, eng::Point anchor, eng::Point position)
{
    // The label starts with empty text and, unlike a sprite from addSprite(), is not attached; the
    // caller adds it to a node.
    eng::LabelBMFont* label = eng::LabelBMFont::create("", font);
    if (!label) return nullptr;
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

std::string scoreText(ZVNScoreInfoEntity* record, double value)
{
    if (!record) return std::string();
    // Narrowing comes before the test, so a positive value too small for a float, such as 1e-50,
    // becomes 0 and gets the placeholder, as zero and negative values do.
    const float shown = static_cast<float>(value);
    return shown > 0 ? record->getFormattedScore(shown, true) : record->getFormattedScoreDef(true);
}

bool replaceScene(eng::Scene* scene)
{
    if (!scene) {
        eng::log("ZVNScreen::replaceScene(): no scene to go to");
        return false;
    }
    eng::Scene* transition = ZVNMainManager::getGameManager()->getTransition(scene);
    // When the manager gives no transition, the scene is swapped in directly.
    eng::Director::instance().replaceScene(transition ? transition : scene);
    return true;
}

}  // namespace ZVNScreen
