// The play layer: owns the physics world, the pile of treats and the scenery;
// grabs, drags and captures treats, keeps score and level, refills the pile
// through the cat's tail, runs the visitors and the game-over sequence.
#pragma once

#include "Entities/ZVNSpeedSamples.h"
#include "Parts/ZVNB2Sprite.h"
#include "Rules/Levels.h"
#include "engine/Actions.h"
#include "engine/Containers.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

class b2World;
class b2Body;
class ZVNCatSprite;

// A new layer is paused by init(); startGame() begins play and also ends a pauseGame(). The touch
// handlers record the held treat, the finger and the speed samples, and update() acts on them: it
// steps the world, advances the clock, then drags or captures, and last tests for a catch. Delays
// are measured in play time, so a pause does not use them up.
class ZVNGameMainLayer : public eng::Layer {
public:
    // Child tags (z-order equals the tag for every tagged child).
    enum {
        kTagSky = 1,
        kTagCloud1 = 2,
        kTagCloud2 = 3,
        kTagCrow = 4,
        kTagChicken = 5,
        kTagRoom = 6,
        kTagCurtain = 7,
        kTagCrowEffect = 8,
        kTagChickenEffect = 9,
        kTagCat = 10,
        kTagTail = 200,
        kTagTailPusher = 201,
        kTagFly = 400,
        kTagFlyEffect = 401,
        kTagGameoverOverlay = 403,
        kTagGameoverPicture = 404,
    };
    // Treats lie in front of the cat (10) and behind the tail (200); the capture effect lies above
    // the fly (400, 401) and below the game-over overlay (403).
    enum { kZOrderItem = 100, kZOrderGetItem = 402 };

    static ZVNGameMainLayer* create();
    bool init() override;
    ZVNGameMainLayer();
    // Defined in the .cpp, where b2World is a complete type: unique_ptr cannot delete a class that
    // is only forward-declared.
    ~ZVNGameMainLayer() override;

    // --- game control (called by the game scene) ------------------------
    void startGame();
    // Stops the timers and actions but leaves isPlaying_ set, which is how startGame() knows to
    // resume and not start over.
    void pauseGame();
    void stopGame();

    virtual double getScore();
    virtual void setScore(double score);
    virtual double getTime();
    virtual void setTime(double time);
    virtual float getTimeMax();
    virtual void setTimeMax(float t);
    virtual float getTimeNow();
    virtual void setTimeNow(float t);

    // --- read-only state (runner's state line, tests) ------------------
    int getLevel() const;
    bool getIsPlaying() const;
    bool getIsCaught() const;
    bool getIsTouching() const;
    bool getIsAddingItems() const;
    bool getIsBirdAppearing() const;
    bool getIsFlyAppearing() const;
    bool getIsGameoverRun() const;
    int getCapturedCount() const;
    double getCaptureLineY() const;
    const eng::RefVector<ZVNB2Sprite>& getItems() const;
    // Null when no treat is held, which includes the time after a capture while the finger is
    // still down.
    ZVNB2Sprite* getHoldItem() const;
    ZVNCatSprite* getCat() const;
    b2World* getWorld() const;
    const std::vector<std::string>& getItemNames() const;
    const std::vector<int>& getBirdOrder() const;
    int getBirdIndex() const;
    const ZVNSpeedSamples& getSpeedEntities() const;
    // Current level parameters.
    ZVNLevelParams getLevelParams() const;

    // --- engine overrides ------------------------------------------------
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onTouchCancelled(const eng::Touch& touch) override;

    // --- treat supply -----------------------------------------------------
    void addItems();
    void createItems(int n);
    void onUpdateSort(float dt);
    void onUpdateScale(float dt);
    static bool sortItemY(ZVNB2Sprite* a, ZVNB2Sprite* b);

    // --- levels and the drag-speed test ----------------------------------
    void updateLevel(GameLevel level);
    void updateCatStatus();

    // --- animations and scenery ------------------------------------------
    void initAction();
    void initPhysics();
    void onCloudAct(eng::Node* node);
    void onCatTailOutAct();
    void onCatTailInAct();
    void onCatTailAddAct();

    // --- game over --------------------------------------------------------
    void gameover();
    void onGameoverAct();
    void onGameoverPunch();
    void onGameoverEnd();
    void showGetItem(const eng::Point& point);
    void onShowGetItemEnd(eng::Node* node);

    // --- visitors ---------------------------------------------------------
    void onAppearBird(float dt);
    void onAppearFly(float dt);
    void appearCrow();
    void appearChicken();
    void appearFly();
    void onAppearCrowAct1(eng::Node* node);
    void onAppearCrowAct2(eng::Node* node);
    void onAppearCrowAct3(eng::Node* node);
    void onAppearCrowAct4(eng::Node* node);
    void onAppearCrowAct5(eng::Node* node);
    void onAppearChickenAct1(eng::Node* node);
    void onAppearChickenAct2(eng::Node* node);
    void onAppearChickenAct3(eng::Node* node);
    void onAppearFlyAct1(eng::Node* node);
    void onAppearFlyAct2(eng::Node* node);
    void onAppearFlyAct3(eng::Node* node);

private:
    bool isSoundOn() const;
    void playEffect(int id) const;
    bool sceneIsReady() const;
    void buildNodes();
    void addNode(eng::Node* node, int tag, const eng::Point& position);
    void pauseSelfAndChildren();
    void resumeSelfAndChildren();
    // Ends the hold: removes the treat with its body, counts it, raises the level if due and
    // refills a low pile.
    void captureHeldItem();
    void dragHeldItem();
    void checkCatch();
    void levelForCaptures();
    void setLevelParams(const ZVNLevelParams& params);
    void scheduleNextBird();
    void scheduleNextFly();
    void setNodeFrame(int tag, const char* frameName);
    void showNode(int tag, bool shown);
    void buildVisitorActions();
    eng::Action* buildCrowScene(int variant);
    eng::Action* buildChickenScene(int variant);
    eng::Action* buildFlyScene(int variant);
    void releaseHold();

    // Owns every body. Sprites and groundBody_ only borrow theirs, so those pointers must be
    // cleared before the world is reset.
    std::unique_ptr<b2World> world_;
    b2Body* groundBody_ = nullptr;
    bool isPlaying_ = false;
    // Set only when the cat ends the game in checkCatch(), before gameover() is called; running
    // out of time leaves it false.
    bool isCaught_ = false;
    // Goes true with a successful grab and false on release. It can outlast holdItem_, so the
    // catch test asks for both.
    bool isTouching_ = false;
    bool isBirdAppearing_ = false;
    bool isFlyAppearing_ = false;
    // Set once gameover() has run: a later startGame only resumes.
    bool isGameoverRun_ = false;
    int level_ = 0;
    double speedLimit_ = 0, preAwakeSpeed_ = 0, awakeSpeed_ = 0;
    double preAwakeDuration_ = 0, awakeDuration_ = 0, awakeDelay_ = 0, catchDelay_ = 0;
    // They start at 0, for which rules::booksVisit() books nothing, and the level 1 row leaves
    // them as they were. The table first gives bird values at level 2 (20 and 1) and fly values at
    // level 6 (10 and 1).
    double birdInterval_ = 0, flyInterval_ = 0, birdFirstDelay_ = 0, flyFirstDelay_ = 0;
    double captureLineY_ = 0;
    bool isAddingItems_ = false;
    // The source of both score and level; captureHeldItem() raises it by one for each treat.
    int capturedCount_ = 0;
    int itemNameIndex_ = -1;
    std::vector<std::string> itemNames_;
    // Play time, narrowed to float, from which the tail pusher's lifetime is counted.
    float itemsAddedTime_ = 0.f;
    int birdIndex_ = -1;
    std::vector<int> birdOrder_;
    // A second owning reference to a treat that is also in items_ and among the children; all
    // three must let go before the sprite is freed.
    eng::RefPtr<ZVNB2Sprite> holdItem_;
    // Meaningful only while holdItem_ is set; a capture or release puts it back to the default
    // point.
    eng::Point touchPoint_;
    eng::Point touchOffset_;
    // The treats that can be grabbed. A count of 6 or fewer, at the start or after a capture,
    // calls addItems().
    eng::RefVector<ZVNB2Sprite> items_;
    // Finger positions with their play times for the current touch; emptied at each grab.
    ZVNSpeedSamples speedEntities_;
    eng::RefPtr<eng::Action> tailWaitAction_;
    eng::RefPtr<eng::Action> tailInAction_;
    eng::RefPtr<eng::Action> tailOutAction_;
    eng::RefPtr<eng::Action> flyAction_;
    eng::RefPtr<eng::Action> tailAddAction_;
    double score_ = 0;
    // Seconds of play, advanced in update() only while isPlaying_ is set and the scene is past its
    // ready state. Kept in double and narrowed to float for the speed samples.
    double time_ = 0;
    float timeMax_ = 60.f;
    float timeNow_ = 60.f;
    // The visitors' scenes, one per variant, built at set-up and re-run at each visit.
    eng::RefVector<eng::Action> crowScenes_;
    eng::RefVector<eng::Action> chickenScenes_;
    eng::RefVector<eng::Action> flyScenes_;
    // Where the fly starts for each variant, and whether it is mirrored.
    eng::Point flyStarts_[3];
};
