// Playing real games headless: a game scene on screen, treats placed by hand,
// touches injected in design pixels and fixed frame steps.
#pragma once

#include "GameFixture.h"

#include "Entities/ZVNCommonInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Parts/ZVNCatSprite.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameScene.h"
#include "Utils/ZVNB2dUtils.h"
#include "engine/Engine.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace play_test {

// Puts a treat (or any body-bound sprite) at a point, at rest.
inline void place(ZVNB2Sprite* sprite, eng::Point p)
{
    sprite->setPosition(p);
    if (b2Body* body = sprite->getBody()) {
        body->SetTransform(ZVNB2dUtils::toMeters(p), 0.f);
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body->SetAngularVelocity(0.f);
    }
}

// The body's position in design pixels.
inline eng::Point bodyPixels(const ZVNB2Sprite* sprite)
{
    return sprite->getBody() ? ZVNB2dUtils::toPixels(sprite->getBody()->GetPosition()) : eng::Point(-1, -1);
}

}  // namespace play_test

class PlayFixture : public GameFixture {
protected:
    // A parking spot left of the pile and the ground shapes, below the height limit.
    static constexpr float kParkX = 80.f;
    static constexpr float kParkY = 140.f;

    // A new shared game scene on screen; waits through the lead-in until it plays.
    void startGame(GameMode mode = kGameModeEndless)
    {
        ZVNGameManager::sharedInstance()->setMode(mode);
        scene_ = ZVNGameScene::createSharedInstance();
        ASSERT_TRUE(scene_);
        eng::Director::instance().replaceScene(scene_.get());
        for (int i = 0; i < 600 && scene_->getState() != kGameStatePlaying; ++i) step();
        ASSERT_EQ(scene_->getState(), kGameStatePlaying);
        ASSERT_TRUE(play());
        ASSERT_TRUE(play()->getIsPlaying());
    }

    // Runs frames until the tail cycles have filled the pile (more than six treats) and the tail rests.
    void waitForPile()
    {
        for (int i = 0; i < 1200 && (play()->getIsAddingItems() || play()->getItems().count() <= 6); ++i) step();
        ASSERT_GT(play()->getItems().count(), 6u);
        ASSERT_FALSE(play()->getIsAddingItems());
    }

    ZVNGameMainLayer* play() const { return scene_ ? scene_->getMainLayer() : nullptr; }
    ZVNCatSprite* cat() const { return play() ? play()->getCat() : nullptr; }
    // The play layer's time as the cat keeps it.
    float playTime() const { return static_cast<float>(play()->getTime()); }
    ZVNB2Sprite* item(std::size_t i) const { return play()->getItems().at(i); }

    // Parks treat `i` at the parking spot and returns it.
    ZVNB2Sprite* parkItem(std::size_t i, eng::Point at = eng::Point(kParkX, kParkY))
    {
        ZVNB2Sprite* treat = item(i);
        play_test::place(treat, at);
        return treat;
    }

    // Steps frames until `done()` holds (at most `maxSeconds`); returns the seconds stepped.
    template <class Pred>
    double stepUntil(Pred done, double maxSeconds)
    {
        const int maxFrames = static_cast<int>(maxSeconds / platform().dt()) + 1;
        int frames = 0;
        while (frames < maxFrames && !done()) {
            step();
            ++frames;
        }
        return frames * static_cast<double>(platform().dt());
    }

    // Whether the sprite shows the named frame of the sprite sheets.
    static bool shows(const eng::Node* node, const std::string& frame)
    {
        auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        return sprite && eng::SpriteFrameCache::instance().hasFrame(frame) &&
               sprite->isFrameDisplayed(eng::SpriteFrameCache::instance().spriteFrameByName(frame));
    }

    // Touches down on the treat's centre (plus an offset); true when the play layer took it.
    bool grab(ZVNB2Sprite* treat, eng::Point offset = eng::Point())
    {
        platform().touchDown(play_test::bodyPixels(treat) + offset);
        return play()->getHoldItem() == treat;
    }

    // Moves the finger in a straight line, one move per frame, `pxPerFrame` at most per move.
    void moveFinger(eng::Point from, eng::Point to, float pxPerFrame)
    {
        const float length = from.distance(to);
        const int moves = std::max(1, static_cast<int>(std::ceil(length / pxPerFrame)));
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            platform().touchMove(from + (to - from) * t);
            step();
        }
    }

    // One capture: parks treat 0 on the capture line, touches it there, lets one frame run, lifts.
    void captureOne()
    {
        const eng::Point line(kParkX, static_cast<float>(play()->getCaptureLineY()));
        parkItem(0, line);
        platform().touchDown(line);
        step();
        platform().touchUp(line);
    }

    void setSound(bool on) { ZVNGameManager::sharedInstance()->getCommonEt()->setIsSound(on); }

    eng::RefPtr<ZVNGameScene> scene_;
};
