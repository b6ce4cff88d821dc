/*
 * Builds the JSON text for the state command by reading the live scene and the game manager.
 * describeState names the running scene, looks through a cross-fade to the scene coming in, and
 * adds game details when that is a game scene. The manager part is added whatever scene is
 * running. Helpers return picojson values, with null standing for an object that does not exist.
 */
#include "SimState.h"

#include <picojson.h>

#include "Entities/ZVNCommonInfoEntity.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Parts/ZVNB2Sprite.h"
#include "Parts/ZVNCatSprite.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNHowtoScene.h"
#include "Scenes/ZVNModeScene.h"
#include "Scenes/ZVNTopScene.h"
#include "engine/Director.h"
#include "engine/TransitionCrossFade.h"

namespace {

using picojson::object;
using picojson::value;

// The first matching cast wins, so a class derived from one listed here must be tested before its
// base. A null scene gives "none".
const char* sceneKind(eng::Scene* scene)
{
    if (!scene) return "none";
    if (dynamic_cast<ZVNTopScene*>(scene)) return "title";
    if (dynamic_cast<ZVNModeScene*>(scene)) return "mode";
    if (dynamic_cast<ZVNHowtoScene*>(scene)) return "howto";
    if (dynamic_cast<ZVNGameScene*>(scene)) return "game";
    if (dynamic_cast<eng::TransitionCrossFade*>(scene)) return "transition";
    return "other";
}

// The switch has no default, so a compiler can warn about a new enumerator; a value outside the
// enum falls through to "unknown".
const char* stateName(GameState state)
{
    switch (state) {
        case kGameStateReady:
            return "ready";
        case kGameStatePlaying:
            return "playing";
        case kGameStatePaused:
            return "paused";
        case kGameStateOver:
            return "over";
    }
    return "unknown";
}

const char* catName(CatState state)
{
    switch (state) {
        case kCatStateNone:
            return "none";
        case kCatStateSleep:
            return "sleep";
        case kCatStatePreAwake:
            return "preawake";
        case kCatStateAwake:
            return "awake";
    }
    return "unknown";
}

// Converts to double first. picojson's value can be built from a bool or a double among others, so
// passing it an int directly would be ambiguous.
value number(double v) { return value(v); }

value describeGame(ZVNGameScene* scene)
{
    object game;
    game["state"] = value(stateName(scene->getState()));
    // The mode comes from the shared manager, not from the scene.
    game["mode"] = number(ZVNGameManager::sharedInstance()->getMode());
    ZVNGameMainLayer* play = scene->getMainLayer();
    // Without a main layer the result holds state, mode and a null "play"; score, items and the
    // other play keys are left out.
    if (!play) {
        game["play"] = value();
        return value(game);
    }
    game["score"] = number(play->getScore());
    game["time"] = number(play->getTime());
    game["level"] = number(play->getLevel());
    ZVNCatSprite* cat = play->getCat();
    // A missing cat becomes JSON null, which differs from the "none" of an existing cat in that
    // state.
    game["cat"] = cat ? value(catName(cat->getState())) : value();
    game["isPlaying"] = value(play->getIsPlaying());
    game["isCaught"] = value(play->getIsCaught());

    picojson::array items;
    // Starts as JSON null and stays so when no item is held.
    value hold;
    std::size_t index = 0;
    for (const auto& item : play->getItems()) {
        object position;
        position["x"] = number(item->getPositionX());
        position["y"] = number(item->getPositionY());
        items.push_back(value(position));
        // Compares addresses, so two treats at the same position are still told apart. If the
        // third item is held, hold becomes 2, its index in the items array.
        if (item.get() == play->getHoldItem()) hold = number(static_cast<double>(index));
        // Must advance once per item pushed, or hold would point at the wrong entry.
        ++index;
    }
    game["items"] = value(items);
    game["hold"] = hold;
    return value(game);
}

value describeRecord(ZVNScoreInfoEntity* record)
{
    // A mode without a record shows as null, so its key is still present in the manager object.
    if (!record) return value();
    object r;
    r["playCount"] = number(record->getPlayCount());
    r["highScore"] = number(record->getHighScore());
    r["totalScore"] = number(record->getTotalScore());
    r["submittedScore"] = number(record->getSubmittedScore());
    r["lastScore"] = number(record->getLastScore());
    return value(r);
}

value describeManager()
{
    ZVNGameManager* manager = ZVNGameManager::sharedInstance();
    object m;
    m["mode"] = number(manager->getMode());
    m["endless"] = describeRecord(manager->getScoreEt(kGameModeEndless));
    m["short"] = describeRecord(manager->getScoreEt(kGameModeShort));
    // Unlike the score records, a missing common entity leaves the "common" key out altogether.
    if (ZVNCommonInfoEntity* common = manager->getCommonEt()) {
        object c;
        c["isSound"] = value(common->getIsSound());
        c["isExplain"] = value(common->getIsExplain());
        c["isSnsPosted"] = value(common->getIsSnsPosted());
        c["isReview"] = value(common->getIsReview());
        c["isUpdate1_2_0"] = value(common->getIsUpdate1_2_0());
        c["isExplainBeforeGame"] = value(common->getIsExplainBeforeGame());
        m["common"] = value(c);
    }
    m["isAnimating"] = value(manager->getIsAnimating());
    m["stoppedControl"] = number(manager->getStoppedControl());
    return value(m);
}

}  // namespace

std::string describeState()
{
    eng::Scene* running = eng::Director::instance().getRunningScene();
    object state;
    state["scene"] = value(sceneKind(running));
    eng::Scene* shown = running;
    // During a cross-fade the running scene is the transition itself, so the incoming scene is
    // described in its place. For a fade into a game, "scene" is "transition", "to" is "game" and
    // the "game" object is present.
    if (auto* fade = dynamic_cast<eng::TransitionCrossFade*>(running)) {
        state["to"] = value(sceneKind(fade->getInScene()));
        shown = fade->getInScene();
    }
    // dynamic_cast gives null for a null pointer, so having no scene, or no incoming one, just
    // skips this part.
    if (auto* game = dynamic_cast<ZVNGameScene*>(shown)) state["game"] = describeGame(game);
    state["manager"] = describeManager();
    // picojson objects are std::map, so keys come out in alphabetical order whatever the order of
    // assignment: "game" comes before "manager" and "scene".
    return value(state).serialize();
}
