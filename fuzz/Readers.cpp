/*
 * Feeds raw bytes to the engine's and the game's loaders and counts what comes out. Each reader
 * calls fuzzPlatform() first, so that a platform is installed before engine code runs. Sheets,
 * fonts and shapes are then served from memory under a file name and loaded by that name, while
 * saved records go through the settings file on disk. These readers work on singletons that
 * outlive the call, so they finish with resetEngine() or resetGame() to keep one input from
 * affecting the next.
 */
#include "Readers.h"

#include "FuzzEnvironment.h"

#include "App/GameReset.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Utils/GB2ShapeCache.h"
#include "engine/Engine.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fuzz {
namespace {

// Counts the value itself plus everything nested in it. The three conversions run on each value
// whatever its type, so mismatched ones are exercised too. Values at depth 65 are counted but not
// entered, which bounds the recursion.
std::size_t walk(const eng::Value& value, int depth)
{
    (void)value.asString();
    (void)value.asInt();
    (void)value.asFloat();
    std::size_t count = 1;
    if (depth > 64) return count;
    for (const auto& item : value.asArray()) count += walk(item, depth + 1);
    for (const auto& entry : value.asDictionary()) count += walk(entry.second, depth + 1);
    return count;
}

// What the shape loader promises of every body made from what it loaded: a
// finite, non-negative mass and inertia, and a finite place. Box2D's own
// checks are compiled out of some builds; this one is not, so a shape file
// that breaks the promise is a finding in every build.
void requireSoundBodies(const b2World& world, const char* when)
{
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const float mass = body->GetMass();
        const float inertia = body->GetInertia();
        const bool sound = std::isfinite(mass) && mass >= 0.f && std::isfinite(inertia) && inertia >= 0.f &&
                           body->GetPosition().IsValid() && std::isfinite(body->GetAngle());
        if (!sound) {
            std::fprintf(stderr, "shape file: a body %s has mass %g, inertia %g, at (%g, %g)\n", when,
                         static_cast<double>(mass), static_cast<double>(inertia),
                         static_cast<double>(body->GetPosition().x), static_cast<double>(body->GetPosition().y));
            std::abort();
        }
    }
}

FuzzPlatform& fuzzPlatform()
{
    // Built on the first call and kept until exit, so the constructor installs it once and all
    // inputs share one temporary folder.
    static FuzzPlatform platform;
    return platform;
}

}  // namespace

std::size_t readPropertyList(const std::string& bytes)
{
    fuzzPlatform();
    // The root dictionary is not counted: {a: 1, b: [2, 3]} walks to 5 values and gives 4.
    return walk(eng::Value::fromDictionary(eng::plist::parseDictionary(bytes, "fuzz input")), 0) - 1;
}

std::size_t readSpriteSheet(const std::string& bytes)
{
    fuzzPlatform();
    // The first byte is taken off as the scale choice, and substr(1) would throw on an empty
    // string.
    if (bytes.empty()) return 0;
    std::map<std::string, std::string> files{{"sheet.plist", bytes.substr(1)}};
    // Textures of the names our sheets use; one that is no PNG.
    for (const char* name : {"sheet.png", "cmm_parts1.png", "game_parts1.png", "game_parts2.png", "game_parts3.png",
                             "other_parts1.png", "packed.png", "real_name.png", "legacy.png", "atlas3.png"})
        files.emplace(name, pngHeader(256, 128));
    files.emplace("notpng.png", "not a png");
    serveFromMemory(std::move(files));
    // An odd byte picks 2, an even one 1. Where char is signed, 0x81 leaves a remainder of -1,
    // which still counts as odd.
    eng::Director::instance().setContentScaleFactor(bytes[0] % 2 ? 2.f : 1.f);

    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("sheet.plist");
    frames.addSpriteFramesWithFile("sheet.plist", "sheet.png");  // again: frames replaced, aliases kept
    const std::size_t count = frames.frameCount();
    // Frames our seeds name, drawn flipped as the game draws some.
    for (const char* name : {"box.png", "trim.png", "turned.png", "hero.png", "cmm_btn_start.png"}) {
        if (!frames.hasFrame(name)) continue;
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name);
        sprite->setFlipX(true);
        eng::DrawList list;
        sprite->draw(list, eng::AffineTransform::identity(), 1.f);
    }
    eng::resetEngine();
    return count;
}

std::size_t readBitmapFont(const std::string& bytes)
{
    fuzzPlatform();
    std::map<std::string, std::string> files{{"font.fnt", bytes}};
    for (const char* name : {"font.png", "fnt_score.png", "fnt_total_score.png", "fnt_version.png", "digits.png"})
        files.emplace(name, pngHeader(64, 64));
    serveFromMemory(std::move(files));

    std::size_t quads = 0;
    if (eng::LabelBMFont* label = eng::LabelBMFont::create("0123 456,789\nAVx", "font.fnt")) {
        label->setString("-12.5 0.1");
        eng::DrawList list;
        label->draw(list, eng::AffineTransform::identity(), 1.f);
        // The text was replaced before drawing, so this counts the quads of the second string
        // only, at four vertices each.
        quads = list.vertices().size() / 4;
    }
    eng::resetEngine();
    return quads;
}

std::size_t readShapeFile(const std::string& bytes)
{
    fuzzPlatform();
    serveFromMemory({{"shapes.plist", bytes}});
    GB2ShapeCache& shapes = *GB2ShapeCache::sharedGB2ShapeCache();
    shapes.addShapesWithFile("shapes.plist");

    b2World world(b2Vec2(0, -10));
    b2BodyDef groundDef;
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-20, 0), b2Vec2(20, 0));
    world.CreateBody(&groundDef)->CreateFixture(&edge, 0);

    // The names to try are the file's own body names, as the game's are.
    const eng::Value root = eng::Value::fromDictionary(eng::plist::parseDictionary(bytes, "fuzz input"));
    std::size_t made = 0;
    for (const auto& body : root["bodies"].asDictionary()) {
        // Caps the bodies at eight, so a file with many names cannot make the simulation below
        // arbitrarily slow.
        if (made == 8) break;
        if (!shapes.bodyDefForShape(body.first)) continue;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // The counter doubles as the x position: the first body stands at x = 1, the eighth at x =
        // 8, all above the ground edge from -20 to 20. Names without a body definition are skipped
        // earlier and take no place.
        def.position.Set(static_cast<float>(++made), 5);
        shapes.addFixturesToBody(world.CreateBody(&def), body.first);
        (void)shapes.anchorPointForShape(body.first);
    }
    // Checked before any step as well, so that a bad value from the loader is told apart from one
    // that arises in the simulation.
    requireSoundBodies(world, "made");
    for (int i = 0; i < 30; ++i) world.Step(1.f / 60, 8, 3);
    requireSoundBodies(world, "stepped");
    resetGame();
    return made;
}

std::size_t readSavedDocument(const std::string& bytes)
{
    FuzzPlatform& platform = fuzzPlatform();
    // UserDefault asks the platform for this same path when it loads. The stream is a temporary,
    // closed at the end of the statement, so the bytes are in the file before loadData() runs.
    std::ofstream(platform.settingsFilePath(), std::ios::binary | std::ios::trunc) << bytes;
    ZVNGameManager* manager = ZVNGameManager::sharedInstance();
    manager->loadData();
    // A negative count is clamped first, since -1 converted to size_t would become the largest
    // value. It is read before the score update below can change the records.
    const std::size_t plays = static_cast<std::size_t>(std::max(0, manager->getPlayCount()));
    (void)manager->getTotalScore();
    (void)manager->getScoreComment(true, true, true, true);
    manager->getActiveScoreEt()->updateScore(7);
    manager->saveData();
    resetGame();
    return plays;
}

}  // namespace fuzz
