// The title screen: artwork, total and best scores, version, and the start,
// ranking, sound, how-to and share buttons. The host shows its banner while
// the layer is on stage.
#pragma once

#include "Scenes/ZVNBaseLayer.h"

#include "engine/Geometry.h"
#include "engine/Menu.h"

class ZVNTopLayer : public ZVNBaseLayer {
public:
    // Child tags.
    enum {
        kTagTwitterButton = 1,
        kTagFacebookButton = 2,
        kTagSoundStatus = 3,
    };

    static ZVNTopLayer* create();
    bool init() override;
    // Host banner on, icon advertisement off.
    void onEnter() override;
    // Host banner off.
    void onExit() override;

    // Shows "cmm_icon_sound_on.png" or "cmm_icon_sound_off.png" on the sound button.
    void updateSoundStatus(bool isSound);

    void onGameTapped(eng::MenuItem* sender);
    void onRankTapped(eng::MenuItem* sender);
    void onSoundTapped(eng::MenuItem* sender);
    void onHowtoTapped(eng::MenuItem* sender);
    void onSnsTapped(eng::MenuItem* sender);
};
