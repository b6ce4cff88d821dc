// Base of the title, mode-select, how-to and HUD layers.
//
// Takes touches and the hardware back key. The back key hands the host the
// "ExitAd" command through the engine's message box; the game itself stays
// where it is.
#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"

class ZVNBaseLayer : public eng::Layer {
public:
    // Switches touches and the back key on; they take effect while on stage.
    ZVNBaseLayer();
    // Logs "keyBackClicked()" and raises the message box ("ExitAd", "command").
    void keyBackClicked() override;

    // True once a button has started the way to another screen; later taps are ignored.
    virtual bool getIsLeaving() const { return isLeaving_; }
    virtual void setIsLeaving(bool v) { isLeaving_ = v; }
    // Centre of the screen, design pixels, as init() found it.
    virtual eng::Point getCenterPoint() const { return centerPoint_; }

protected:
    bool isLeaving_ = false;
    eng::Point centerPoint_;
};
