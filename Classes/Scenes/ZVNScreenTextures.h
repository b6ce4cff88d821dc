// Which textures are on the GPU while which screens show. The front-end
// screens (title, mode select, how-to) and the game screen draw from
// separate sheets; each kind gives the other's back while it shows and has
// the other's decoded ahead of the ways that lead there, so that no screen
// change waits for a PNG.
#pragma once

namespace ZVNScreenTextures {

// The title is on stage (at launch, or back from a game): the play screen's
// sheets and score font are given back and decoded ahead for the next game.
void frontEndShown();
// A game scene was made: its later sheet (centre labels, punch, overlays) is
// uploaded a frame after the first, not with the two it draws at once.
void gameCreated();
// The game screen has faded in: the front end's sheet and font are given back.
void gameShown();
// The game is paused or over, the two ways back to the title: the front
// end's sheet and font are decoded ahead.
void leavingGameAhead();

}  // namespace ZVNScreenTextures
