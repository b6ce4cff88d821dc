// A fingerprint of the physics of the game being played: every body's
// position and angle, bit for bit, in the world's own order. Two runs that
// print the same line moved every treat the same way.
#pragma once

#include <string>

class b2World;

// "hash: N bodies HEX" (HEX: 16 hex digits of a 64-bit FNV-1a hash over each
// body's x, y and angle as float bits), or "hash: no game" for a null world.
std::string worldHashLine(const b2World* world);
