// Play layer: the end of a game and the capture effect.
#include "Scenes/ZVNGameMainLayer.h"

#include "Managers/ZVNSoundManager.h"
#include "Parts/ZVNCatSprite.h"
#include "Scenes/ZVNGameScene.h"
#include "Utils/ZVNFrameAnimation.h"

#include "engine/ActionComposites.h"
#include "engine/Node.h"

void ZVNGameMainLayer::gameover()
{
    // A game ends once: later triggers (e.g. after a pause and resume during
    // the caught sequence) change nothing.
    if (isGameoverRun_) return;
    isGameoverRun_ = true;

    if (eng::Node* overlay = getChildByTag(kTagGameoverOverlay)) {
        overlay->setVisible(true);
        overlay->setOpacity(0);
        overlay->runAction(eng::FadeIn::create(0.6f));
    }

    isPlaying_ = false;
    if (!isCaught_) {
        if (ZVNGameScene* scene = ZVNGameScene::sharedInstance()) scene->onGameover();
        return;
    }
    playEffect(kSoundEffCat);
    runAction(eng::Sequence::create({
        eng::DelayTime::create(0.12f),
        eng::CallFunc::create([this] { onGameoverAct(); }),
        eng::DelayTime::create(0.5f),
        eng::CallFunc::create([this] { onGameoverEnd(); }),
    }));
}

void ZVNGameMainLayer::onGameoverAct()
{
    ZVNCatSprite* cat = getCat();
    if (eng::Node* picture = getChildByTag(kTagGameoverPicture)) {
        eng::Action* punch = ZVNFrameAnimation::create("ps_game_over%s.png", ZVNFrameAnimation::range(1, 5), 0.12f);
        picture->runAction(eng::Sequence::create({
            punch,
            eng::CallFunc::create([this] { onGameoverPunch(); }),
            eng::ScaleTo::create(0.08f, 1.3f),
            eng::ScaleTo::create(0.08f, 1.0f),
            eng::ScaleTo::create(0.08f, 1.15f),
            eng::ScaleTo::create(0.08f, 1.0f),
        }));
    }
    if (cat) cat->setVisible(false);
}

void ZVNGameMainLayer::onGameoverPunch() { playEffect(kSoundEffPunch); }

void ZVNGameMainLayer::onGameoverEnd()
{
    if (ZVNGameScene* scene = ZVNGameScene::sharedInstance()) scene->onGameover();
}

void ZVNGameMainLayer::showGetItem(const eng::Point& point)
{
    eng::Sprite* effect = eng::Sprite::createWithSpriteFrameName("ps_game_eff_get.png");
    // Without its picture (the cache has logged the name) the effect still runs its
    // course, empty, like every other sprite whose frame is missing.
    if (!effect) effect = eng::Sprite::create();
    if (!effect) return;
    addChild(effect, kZOrderGetItem);
    effect->setPosition(point);
    effect->runAction(eng::Sequence::create({
        eng::MoveBy::create(0.15f, eng::Point(0.f, 30.f)),
        eng::DelayTime::create(0.2f),
        eng::CallFuncN::create([this](eng::Node* node) { onShowGetItemEnd(node); }),
    }));
}

void ZVNGameMainLayer::onShowGetItemEnd(eng::Node* node)
{
    if (node) node->removeFromParent(true);
}
