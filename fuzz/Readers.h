// The loaders a fuzz target drives, each handed the whole bytes of one file,
// as the game would read it from its resources or its storage. Each returns
// how much it loaded (values, frames, glyphs drawn, bodies made, records
// read), so a test can tell a usable file from a refused one. They run on a
// FuzzPlatform (FuzzEnvironment.h) and leave the engine and game reset.
#pragma once

#include <cstddef>
#include <string>

namespace fuzz {

// Values of a property list, walked as loaders walk them.
std::size_t readPropertyList(const std::string& bytes);
// Frames of a sprite-sheet description; the first byte picks the content scale.
std::size_t readSpriteSheet(const std::string& bytes);
// Quads of a label laid out and drawn in a bitmap font.
std::size_t readBitmapFont(const std::string& bytes);
// Bodies of a shape file made in a Box2D world and stepped for half a second.
std::size_t readShapeFile(const std::string& bytes);
// Plays of the records in a stored settings file, loaded and saved back.
std::size_t readSavedDocument(const std::string& bytes);

}  // namespace fuzz
