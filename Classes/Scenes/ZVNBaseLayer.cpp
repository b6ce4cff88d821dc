#include "Scenes/ZVNBaseLayer.h"

#include "engine/Log.h"

ZVNBaseLayer::ZVNBaseLayer()
{
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

bool ZVNBaseLayer::init()
{
    if (!eng::Layer::init()) return false;
    // Enabled again after the engine's set-up in case it starts from defaults.
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void ZVNBaseLayer::keyBackClicked()
{
    eng::log("keyBackClicked()");
    // The host reads a message titled "command" as an instruction, not a dialog.
    eng::messageBox("ExitAd", "command");
}
