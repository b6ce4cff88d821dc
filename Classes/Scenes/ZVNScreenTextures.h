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
// A screen from which a tap starts a game is shown (the mode select, the
// how-to before a first game): the storage of the smaller of the two sheets
// the game's first frame draws is made now (the front end stays within
// 16 MiB with it), so that frame only fills it.
void gameNear();
// A finger is down on a button whose tap starts a game: the storage of the
// larger one is made while it is held (making a texture's storage is most
// of its upload).
void gameMayStart();
// That press ended without a tap: the larger sheet's storage is given back
// and the sheet decoded ahead again, as the title has it.
void gameNotStarted();
// A game scene was made: its later sheet (centre labels, punch, overlays) is
// uploaded a frame after the first, not with the two it draws at once.
void gameCreated();
// The game screen has faded in: the front end's sheet and font are given back.
void gameShown();
// The game is paused or over, the two ways back to the title: the front
// end's sheet and font are decoded ahead.
void leavingGameAhead();

}  // namespace ZVNScreenTextures
