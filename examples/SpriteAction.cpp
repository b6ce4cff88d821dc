// A sprite from a sprite sheet with an action: a treat slides to the right
// for a second, then turns a quarter turn. Sixty frames later it rests at
// (240, 240), turned.
#include "Example.h"

#include "engine/ActionComposites.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

class SpriteAction : public example::Example {
public:
    void init(eng::Scene& scene) override
    {
        // A sheet's frames go into the cache once; sprites then take them by name.
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("game_parts1.plist");
        eng::Sprite* treat = eng::Sprite::createWithSpriteFrameName("ps_game_item01.png");
        treat->setPosition(80, 240);
        scene.addChild(treat);  // the scene keeps it

        // One action after the other; each starts where the last one ended.
        treat->runAction(eng::Sequence::create({
            eng::MoveTo::create(1.0f, {240, 240}),
            eng::RotateTo::create(0.5f, 90),
        }));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    SpriteAction example;
    return example::run(example, 120, argc, argv);
}
