#include "Scenes/ZVNBaseLayer.h"

#include "engine/Log.h"

ZVNBaseLayer::ZVNBaseLayer()
{
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void ZVNBaseLayer::keyBackClicked()
{
    eng::log("keyBackClicked()");
    // The host reads a message titled "command" as an instruction, not a dialog.
    eng::messageBox("ExitAd", "command");
}
