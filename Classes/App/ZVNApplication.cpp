/*
 * Launches the game and hands later background and foreground changes to the game and sound
 * managers. The launch first fits the design area and resource folder to the device, then loads
 * saved data and sounds, registers the sprite sheets and starts the title scene. The search path
 * has to be set before the sheets are registered, because they are named without a folder.
 */
#include "App/ZVNApplication.h"

#include <string>
#include <vector>

#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Managers/ZVNSoundManager.h"
#include "Scenes/ZVNTopScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"

namespace {
const double kAnimationInterval = 1.0 / 60;

// The sheets every sprite of the game is cut from, in registration order.
const char* const kSpriteSheets[][2] = {
    {"cmm_parts1.plist", "cmm_parts1.png"},     {"game_parts1.plist", "game_parts1.png"},
    {"game_parts2.plist", "game_parts2.png"},   {"game_parts3.plist", "game_parts3.png"},
    {"other_parts1.plist", "other_parts1.png"},
};

// Design area, content scale and resource folder for the device.
void chooseResolution(eng::TargetPlatform target, eng::View& view, eng::Director& director,
                      std::vector<std::string>& searchPaths)
{
    const eng::Size frame = view.getFrameSize();
    // On iPhone and iPad the frame size decides: 640x1136 gets a 320x568 area, scale 2 and "hd";
    // 640x960 gets 320x480, scale 2 and "hd"; 768x1024 gets 320x480 and "sd", with the scale
    // factor left as it was.
    if (target == eng::TargetPlatform::IPhone || target == eng::TargetPlatform::IPad) {
        if (frame.width == 1136 || frame.height == 1136) {
            view.setDesignResolutionSize(320, 568, eng::ResolutionPolicy::ExactFit);
        } else {
            view.setDesignResolutionSize(320, 480, eng::ResolutionPolicy::ShowAll);
        }
        // 640 pixels over 320 design units make two pixels per unit, hence the factor 2 that goes
        // with the "hd" folder.
        if (frame.width == 640) {
            director.setContentScaleFactor(2.0f);
            searchPaths.push_back("hd");
        } else {
            searchPaths.push_back("sd");
        }
        return;
    }
    view.setDesignResolutionSize(320, 480, eng::ResolutionPolicy::ExactFit);
    searchPaths.push_back("sd");
}
}  // namespace

ZVNApplication::ZVNApplication() = default;
ZVNApplication::~ZVNApplication() = default;

bool ZVNApplication::applicationDidFinishLaunching()
{
    eng::Director& director = eng::Director::instance();
    eng::View& view = eng::View::shared();
    director.setOpenGLView(&view);
    director.setDisplayStats(false);
    director.setAnimationInterval(kAnimationInterval);

    std::vector<std::string> searchPaths;
    // Each path through chooseResolution adds exactly one folder, so the list handed to FileUtils
    // is never empty.
    chooseResolution(getTargetPlatform(), view, director, searchPaths);
    eng::FileUtils::instance().setSearchPaths(searchPaths);

    ZVNMainManager::getGameManager()->loadData();
    ZVNMainManager::getSoundManager()->preloadSound();

    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    for (const auto& sheet : kSpriteSheets) frames.addSpriteFramesWithFile(sheet[0], sheet[1]);

    // If the title scene cannot be made, that is only logged and the launch still returns true,
    // with no scene started here.
    if (ZVNTopScene* title = ZVNTopScene::create()) {
        director.runWithScene(title);
    } else {
        eng::log("ZVNApplication::applicationDidFinishLaunching()：title scene could not be made");
    }
    return true;
}

void ZVNApplication::applicationDidEnterBackground()
{
    // The same control type goes to startAnimation on the way back, so the two calls stay a
    // matching pair.
    ZVNMainManager::getGameManager()->stopAnimation(kControlTypeHome);
    ZVNMainManager::getSoundManager()->pauseAudioForHome();
}

void ZVNApplication::applicationWillEnterForeground()
{
    ZVNMainManager::getGameManager()->startAnimation(kControlTypeHome);
    ZVNMainManager::getSoundManager()->resumeAudioForHome();
}
