// A sprite from a sprite sheet with an action: a treat slides to the right
// for a second, then turns a quarter turn. After 120 frames it rests at
// (240, 240), turned. The three blocks of every engine program in view:
// set-up, the frame loop, and the end (here a screenshot).
#include "Example.h"

#include "engine/ActionComposites.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

int main(int argc, char** argv)
{
    // Set-up: the engine on the headless platform, an empty scene running.
    example::Stage stage(argc, argv);
    if (!stage.ready()) return 2;

    // A sheet's frames go into the cache once; sprites then take them by name.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("game_parts1.plist");
    eng::Sprite* treat = eng::Sprite::createWithSpriteFrameName("ps_game_item01.png");
    if (!treat) return 1;  // the cache has logged which frame is missing
    treat->setPosition(80, 240);
    stage.scene().addChild(treat);  // the scene keeps it

    // One action after the other; each starts where the last one ended.
    treat->runAction(eng::Sequence::create({
        eng::MoveTo::create(1.0f, {240, 240}),
        eng::RotateTo::create(0.5f, 90),
    }));

    // The loop: each step runs one frame of 1/60 s (updates, timers,
    // actions, then drawing); a game would read input between frames.
    for (int frame = 0; frame < 120; ++frame) stage.platform().step();

    // The end: the last frame as a PNG; the engine is reset when the stage goes.
    return stage.screenshot() ? 0 : 1;
}
