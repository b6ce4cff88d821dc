// The play layer's nodes, the drifting clouds, the curtain's swings, the depth
// order and sizes of the treats, pausing the scenery, and the background layer.
#include "PlayTestHelpers.h"

#include "Scenes/ZVNGameBgLayer.h"
#include "Utils/ZVNFrameAnimation.h"

#include <cmath>

namespace {

class SceneryTest : public PlayFixture {
protected:
    // The game scene on screen; scenery time counts from here, one frame at a time.
    void show()
    {
        ZVNGameManager::sharedInstance()->setMode(kGameModeEndless);
        scene_ = ZVNGameScene::createSharedInstance();
        ASSERT_TRUE(scene_);
        eng::Director::instance().replaceScene(scene_.get());
        ASSERT_TRUE(play());
        frames_ = 0;
    }
    void until(double seconds)
    {
        while (frames_ * static_cast<double>(platform().dt()) < seconds - 1e-9) {
            step();
            ++frames_;
        }
    }
    eng::Node* node(int tag) { return play()->getChildByTag(tag); }
    int frames_ = 0;
};

struct NodeRow {
    int tag;
    const char* frame;  // shown at set-up; null for nodes without a frame
    float dx, dy;       // offset from the centre (cloud 2 and the pusher: see below)
    bool visible;
};

}  // namespace

TEST_F(SceneryTest, NodesAtTheirTagsDepthsAndPlaces)
{
    show();
    const NodeRow rows[] = {
        {1, "ps_game_bg_sky.png", 0, 0, true},
        {2, "ps_game_bg_cloud01.png", 0, 0, true},
        {3, "ps_game_bg_cloud02.png", 320, 0, true},  // 1.5 × width
        {6, "ps_game_bg_room.png", 0, 0, true},
        {7, "ps_game_curtain01.png", 0, 0, true},
        {10, nullptr, 0, 0, true},
        {200, nullptr, 0, 0, true},
        {201, nullptr, 168, -138, true},  // (328, c.y - 138)
        {5, "ps_game_chicken01.png", 0, 0, false},
        {9, "ps_game_eff_chicken.png", 0, 0, false},
        {4, "ps_game_crow01.png", 0, 0, false},
        {8, "ps_game_eff_crow.png", 0, 0, false},
        {400, "ps_game_fly01.png", 0, 0, false},
        {401, "ps_game_eff_fly.png", 0, 0, false},
        {404, nullptr, 0, 0, true},
        {403, nullptr, 0, 0, false},
    };
    const eng::Point c(160, 240);
    for (const NodeRow& row : rows) {
        SCOPED_TRACE(row.tag);
        eng::Node* n = node(row.tag);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->getZOrder(), row.tag);
        EXPECT_EQ(n->getPosition(), c + eng::Point(row.dx, row.dy));
        EXPECT_EQ(n->isVisible(), row.visible);
        if (row.frame) {
            EXPECT_TRUE(shows(n, row.frame));
        }
    }
    EXPECT_TRUE(dynamic_cast<ZVNCatSprite*>(node(10)));
    EXPECT_TRUE(dynamic_cast<ZVNB2Sprite*>(node(201)));
    EXPECT_EQ(node(201)->getRotation(), -80.f);
    EXPECT_EQ(node(401)->getAnchorPoint(), eng::Point(1, 0));
    for (int tag : {201, 403, 404}) EXPECT_FALSE(dynamic_cast<eng::Sprite*>(node(tag))->getDisplayFrame());
    EXPECT_EQ(play()->getChildrenCount(), 16u);
}

// The loops started at set-up, timed from the first frame on screen (sampled mid-frame-slot):
// body and mouth 7 s in step, foreleg 1 s + 10 s still, hindleg 1 s + 14 s still, fly wings 0.2 s.
TEST_F(SceneryTest, CatAndFlyLoopsRunFromTheFirstFrameOnScreen)
{
    show();
    eng::Node* body = cat()->getChildByTag(ZVNCatSprite::kTagBody);
    eng::Node* mouth = cat()->getChildByTag(ZVNCatSprite::kTagMouth);
    eng::Node* foreleg = cat()->getChildByTag(ZVNCatSprite::kTagForeleg);
    eng::Node* hindleg = cat()->getChildByTag(ZVNCatSprite::kTagHindleg);
    eng::Node* fly = node(ZVNGameMainLayer::kTagFly);
    struct Moment {
        double at;
        eng::Node* part;
        const char* frame;
    };
    const Moment moments[] = {
        {0.05, body, "ps_game_cat_body01.png"},
        {0.05, mouth, "ps_game_cat_mouth01.png"},
        {0.05, foreleg, "ps_game_cat_foreleg01.png"},
        {0.05, hindleg, "ps_game_cat_hindleg01.png"},
        {0.05, fly, "ps_game_fly01.png"},
        {0.15, hindleg, "ps_game_cat_hindleg02.png"},
        {0.15, fly, "ps_game_fly02.png"},
        {0.25, fly, "ps_game_fly01.png"},
        {0.25, hindleg, "ps_game_cat_hindleg02.png"},
        {0.35, hindleg, "ps_game_cat_hindleg02.png"},
        {0.45, hindleg, "ps_game_cat_hindleg01.png"},
        {0.55, foreleg, "ps_game_cat_foreleg06.png"},
        {0.55, hindleg, "ps_game_cat_hindleg01.png"},
        {0.65, hindleg, "ps_game_cat_hindleg01.png"},
        {0.75, hindleg, "ps_game_cat_hindleg02.png"},
        {0.85, hindleg, "ps_game_cat_hindleg02.png"},
        {0.95, foreleg, "ps_game_cat_foreleg10.png"},
        {0.95, hindleg, "ps_game_cat_hindleg01.png"},
        {1.15, fly, "ps_game_fly02.png"},
        {1.95, body, "ps_game_cat_body20.png"},
        {1.95, mouth, "ps_game_cat_mouth20.png"},
        {3.05, body, "ps_game_cat_body20.png"},
        {3.15, body, "ps_game_cat_body19.png"},
        {3.15, mouth, "ps_game_cat_mouth19.png"},
        {4.85, body, "ps_game_cat_body02.png"},
        {4.95, body, "ps_game_cat_body01.png"},
        {5.05, foreleg, "ps_game_cat_foreleg10.png"},
        {6.95, body, "ps_game_cat_body01.png"},
        {6.95, mouth, "ps_game_cat_mouth01.png"},
        {7.15, body, "ps_game_cat_body02.png"},
        {7.15, mouth, "ps_game_cat_mouth02.png"},
        {10.95, foreleg, "ps_game_cat_foreleg10.png"},
        {11.05, foreleg, "ps_game_cat_foreleg01.png"},
        {11.55, foreleg, "ps_game_cat_foreleg06.png"},
        {14.95, hindleg, "ps_game_cat_hindleg01.png"},
        {15.15, hindleg, "ps_game_cat_hindleg02.png"},
        {15.45, hindleg, "ps_game_cat_hindleg01.png"},
    };
    for (const Moment& m : moments) {
        until(m.at);
        SCOPED_TRACE(std::to_string(m.at) + " " + m.frame);
        EXPECT_TRUE(shows(m.part, m.frame));
    }
}

// Frame i shows from i x 0.1 s on. A frame missing from the sheets holds the one before it for
// its slot, missing first frames hold the sprite's own picture, and the length stays n x 0.1 s.
TEST_F(SceneryTest, FrameAnimationKeepsEveryFrameOnItsSlot)
{
    show();
    const char* own = "ps_game_cat_ear05.png";
    struct Case {
        std::vector<std::string> numbers;
        std::vector<const char*> slots;  // the frame shown in the middle of each slot
    };
    const Case cases[] = {
        {{"01", "02", "03"}, {"ps_game_cat_ear01.png", "ps_game_cat_ear02.png", "ps_game_cat_ear03.png"}},
        {{"01", "99", "03", "04"},
         {"ps_game_cat_ear01.png", "ps_game_cat_ear01.png", "ps_game_cat_ear03.png", "ps_game_cat_ear04.png"}},
        {{"98", "99", "02", "99", "03"},
         {own, own, "ps_game_cat_ear02.png", "ps_game_cat_ear02.png", "ps_game_cat_ear03.png"}},
        {{"98", "99"}, {own, own}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.size());
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(own);
        ASSERT_TRUE(sprite);
        play()->addChild(sprite);
        eng::Action* action = ZVNFrameAnimation::create("ps_game_cat_ear%s.png", c.numbers, 0.1f);
        ASSERT_TRUE(action);
        EXPECT_FLOAT_EQ(action->getDuration(), 0.1f * static_cast<float>(c.numbers.size()));
        sprite->runAction(action);
        frames_ = 0;
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            until(0.1 * static_cast<double>(i) + 0.05);
            SCOPED_TRACE(i);
            EXPECT_TRUE(shows(sprite, c.slots[i]));
        }
        until(0.1 * static_cast<double>(c.numbers.size()) + 0.05);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(shows(sprite, c.slots.back()));  // the last frame stays
        sprite->removeFromParent(true);
    }
    // A missing name is looked up (and logged) once per animation, however often it repeats.
    ZVNFrameAnimation::create("ps_game_cat_ear%s.png", {"97", "97", "01", "97"}, 0.1f);
    EXPECT_EQ(logCount("\"ps_game_cat_ear97.png\""), 1u);
}

// Clouds drift left at w/60 px/s, w apart, re-entering at 1.5w.
TEST_F(SceneryTest, CloudsDriftAndWrap)
{
    show();
    eng::Node* cloud1 = node(ZVNGameMainLayer::kTagCloud1);
    eng::Node* cloud2 = node(ZVNGameMainLayer::kTagCloud2);
    struct Moment {
        double at;
        float x1, x2;
    };
    const float speed = 320.f / 60.f;
    const Moment moments[] = {
        {1.0, 160 - speed, 480 - speed},
        {30.0, 0, 320},
        {59.9, -160 + 0.1f * speed, 160 + 0.1f * speed},
        {60.1, 480 - 0.1f * speed, 160 - 0.1f * speed},
        {119.9, 160 + 0.1f * speed, -160 + 0.1f * speed},
        {120.1, 160 - 0.1f * speed, 480 - 0.1f * speed},
        {180.1, 480 - 0.1f * speed, 160 - 0.1f * speed},
    };
    for (const Moment& m : moments) {
        until(m.at);
        SCOPED_TRACE(m.at);
        EXPECT_NEAR(cloud1->getPositionX(), m.x1, 0.2f);
        EXPECT_NEAR(cloud2->getPositionX(), m.x2, 0.2f);
        EXPECT_EQ(cloud1->getPositionY(), 240.f);
        EXPECT_EQ(cloud2->getPositionY(), 240.f);
    }
}

// Swings at 5, 13 and 16 s, then every 24 s; frame 30 between swings.
TEST_F(SceneryTest, CurtainSwingsOnItsCycle)
{
    show();
    eng::Node* curtain = node(ZVNGameMainLayer::kTagCurtain);
    struct Moment {
        double at;
        const char* frame;
    };
    const Moment moments[] = {
        {4.9, "ps_game_curtain01.png"},  {5.45, "ps_game_curtain05.png"},  {8.5, "ps_game_curtain30.png"},
        {12.9, "ps_game_curtain30.png"}, {13.45, "ps_game_curtain05.png"}, {16.45, "ps_game_curtain05.png"},
        {19.5, "ps_game_curtain30.png"}, {28.9, "ps_game_curtain30.png"},  {29.45, "ps_game_curtain05.png"},
        {36.9, "ps_game_curtain30.png"}, {37.45, "ps_game_curtain05.png"}, {40.45, "ps_game_curtain05.png"},
        {43.5, "ps_game_curtain30.png"},
    };
    for (const Moment& m : moments) {
        until(m.at);
        SCOPED_TRACE(m.at);
        EXPECT_TRUE(shows(curtain, m.frame));
    }
}

TEST_F(SceneryTest, PauseFreezesTheSceneryAndStartContinuesIt)
{
    startGame();
    advance(1.0);
    eng::Node* cloud1 = node(ZVNGameMainLayer::kTagCloud1);
    auto* tail = dynamic_cast<eng::Sprite*>(node(ZVNGameMainLayer::kTagTail));
    auto* body = dynamic_cast<eng::Sprite*>(cat()->getChildByTag(ZVNCatSprite::kTagBody));
    play()->pauseGame();
    const float x = cloud1->getPositionX();
    eng::SpriteFrame* tailFrame = tail->getDisplayFrame();
    eng::SpriteFrame* bodyFrame = body->getDisplayFrame();
    advance(3.0);
    EXPECT_EQ(cloud1->getPositionX(), x);
    EXPECT_EQ(tail->getDisplayFrame(), tailFrame);
    EXPECT_EQ(body->getDisplayFrame(), bodyFrame);
    play()->startGame();
    advance(1.0);
    EXPECT_NEAR(cloud1->getPositionX(), x - 320.f / 60.f, 0.2f);
    EXPECT_NE(body->getDisplayFrame(), bodyFrame);
}

// Low treats (below c.y - 140) in front of the tail, the others behind it; equal
// whole-pixel heights share a depth; lower always in front.
TEST_F(SceneryTest, DepthOrderByHeight)
{
    startGame();
    waitForPile();
    ASSERT_EQ(play()->getItems().count(), 9u);
    struct Place {
        float y;
        int z;
    };
    // Given to the treats in a shuffled order; nine treats: fronts 308.., backs 108..
    const Place places[] = {{120.9f, 107}, {50, 308},  {150, 105}, {60.5f, 307}, {100, 108},
                            {60, 307},     {130, 106}, {90, 306},  {120, 107}};
    std::vector<ZVNB2Sprite*> treats;
    for (std::size_t i = 0; i < 9; ++i) {
        treats.push_back(item(i));
        item(i)->setPosition(item(i)->getPositionX(), places[i].y);  // the sort reads the sprites
    }
    play()->onUpdateSort(0);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(places[i].y);
        EXPECT_EQ(treats[i]->getZOrder(), places[i].z);
    }
    for (std::size_t i = 1; i < 9; ++i) EXPECT_LE(item(i - 1)->getPositionY(), item(i)->getPositionY());
}

// Size grows from 1.0 to 1.5 at the capture line (y = 40); above s = 1 it stays 1.0.
TEST_F(SceneryTest, TreatsGrowTowardsTheCaptureLine)
{
    startGame();
    waitForPile();
    struct Case {
        float y;
        float scale;
    };
    const Case cases[] = {{40, 1.5f},  {80, 1.2f},  {90, 1.125f}, {106.66666f, 1.0f},
                          {140, 1.0f}, {240, 1.0f}, {0, 1.8f},    {60, 1.35f}};
    for (std::size_t i = 0; i < std::size(cases); ++i) item(i)->setPosition(item(i)->getPositionX(), cases[i].y);
    play()->onUpdateScale(0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].y);
        EXPECT_NEAR(item(i)->getScale(), cases[i].scale, 1e-5);
    }
    // The bodies keep their size.
    EXPECT_FLOAT_EQ(item(0)->getBody()->GetFixtureList()->GetShape()->m_radius, 0.6f);
}

// Depth and size are refreshed every half second while the game runs.
TEST_F(SceneryTest, SortAndScaleRunEveryHalfSecond)
{
    startGame();
    waitForPile();
    ZVNB2Sprite* treat = parkItem(0, {kParkX, 40});
    advance(0.55);
    EXPECT_NEAR(treat->getScale(), 1.5f, 0.01f);
    EXPECT_EQ(treat->getZOrder(), 308);
}

TEST_F(SceneryTest, BackgroundLayerHoldsNothing)
{
    show();
    ZVNGameBgLayer* bg = ZVNGameBgLayer::create();
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getChildrenCount(), 0u);
    eng::Node* inScene = scene_->getChildByTag(0);
    ASSERT_TRUE(dynamic_cast<ZVNGameBgLayer*>(inScene));
    EXPECT_EQ(inScene->getZOrder(), 0);
}
