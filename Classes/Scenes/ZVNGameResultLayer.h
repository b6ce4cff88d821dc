// The result screen after a game: score, best, total, the new-best badge,
// retry / title / more-games buttons, the share buttons with their blinking
// hint, and the host's review prompt once thirty games have been played.
#pragma once

#include "engine/Geometry.h"
#include "engine/LabelBMFont.h"
#include "engine/Layer.h"
#include "engine/Menu.h"

class ZVNGameResultLayer : public eng::Layer {
public:
    // Child tags.
    enum {
        kTagScoreLabel = 2,
        kTagBestLabel = 3,
        kTagTotalLabel = 4,
        kTagNewBestBadge = 6,
        kTagShareHint = 7,
        kTagTwitterButton = 100,
        kTagFacebookButton = 101,
    };

    static ZVNGameResultLayer* create();
    bool init() override;

    // Fills the screen for the game just ended (the record is already booked).
    void showResult();
    void onUpdateScoreEnd();
    void showEnd();

    void onRestartTapped(eng::MenuItem* sender);
    void onTopTapped(eng::MenuItem* sender);
    void onMoreGamesTapped(eng::MenuItem* sender);
    void onSnsTapped(eng::MenuItem* sender);

    virtual eng::Point getCenterPoint() const { return centerPoint_; }

    eng::MenuItem* getTwitterButton() const { return twitterButton_.get(); }
    eng::MenuItem* getFacebookButton() const { return facebookButton_.get(); }

private:
    // Badge animation, share hint and the clap of a new best after the first game.
    void showNewBest();

    eng::Point centerPoint_;
    eng::RefPtr<eng::LabelBMFont> scoreLabel_;
    eng::RefPtr<eng::LabelBMFont> bestLabel_;
    eng::RefPtr<eng::LabelBMFont> totalLabel_;
    eng::RefPtr<eng::Sprite> newBestBadge_;
    eng::RefPtr<eng::Sprite> shareHint_;
    eng::RefPtr<eng::MenuItem> twitterButton_;
    eng::RefPtr<eng::MenuItem> facebookButton_;
};
