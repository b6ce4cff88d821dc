// Base of the title, mode-select, how-to and HUD layers.
//
// Takes touches and the hardware back key. The back key hands the host the
// "ExitAd" command through the engine's message box; the game itself stays
// where it is.
#pragma once

#include "engine/Layer.h"

class ZVNBaseLayer : public eng::Layer {
public:
    // Switches touches and the back key on; they take effect while on stage.
    ZVNBaseLayer();
    // Logs "keyBackClicked()" and raises the message box ("ExitAd", "command").
    void keyBackClicked() override;
};
