// Small pieces every screen and overlay builds with: the click, image
// buttons, menus, score texts and the cross-faded scene change.
#pragma once

#include "engine/Geometry.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

#include <functional>
#include <string>
#include <vector>

class ZVNGameScene;
class ZVNScoreInfoEntity;

namespace ZVNScreen {

// The game scene `node` belongs to, or the shared one when it belongs to none.
// An overlay talks to its own scene: after a restart the shared scene is
// already the next game, which a late tap on the old screen must not restart.
ZVNGameScene* gameSceneOf(const eng::Node* node);

// Effect 0, played before every button acts.
void playClick();

// An image button with its "_u"/"_d" frames, placed in its menu; null when a frame is missing.
eng::MenuItemSprite* makeButton(const char* normalFrame, const char* pressedFrame, eng::Point anchor,
                                eng::Point position, eng::MenuItem::Callback callback);

// While `button` is held down and `startsGame()` says its tap would start a
// game, the game's first sheets are made ready (ZVNScreenTextures); a press
// that ends without a tap gives them back.
void readyGameWhileHeld(eng::MenuItem* button, std::function<bool()> startsGame);

// A menu at `position` holding the items that exist (null entries are skipped), added to `parent`.
eng::Menu* addMenu(eng::Node* parent, const std::vector<eng::MenuItem*>& items, eng::Point position);

// A sprite of the named frame at `position` with `anchor`, added to `parent`; null when the frame is missing.
eng::Sprite* addSprite(eng::Node* parent, const char* frame, eng::Point anchor, eng::Point position);

// A bitmap-font label with anchor and position, scaled by `scale`; null when the font is missing.
eng::LabelBMFont* makeLabel(const char* font, float scale, eng::Point anchor, eng::Point position);

// The value (narrowed to single precision) with its unit when positive, else the record's placeholder.
std::string scoreText(ZVNScoreInfoEntity* record, double value);

// Cross-fades from the running scene into `scene` with the game manager's transition.
// Returns false (and logs) when there is no scene to go to.
bool replaceScene(eng::Scene* scene);

}  // namespace ZVNScreen
