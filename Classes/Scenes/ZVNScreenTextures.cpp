#include "Scenes/ZVNScreenTextures.h"

#include "engine/BMFont.h"
#include "engine/Texture.h"

#include <string>

namespace {

// What only the play screen draws; the first two from its first frame on.
const char kPlaySheetLarge[] = "game_parts1.png";
const char kPlaySheetSmall[] = "game_parts2.png";
const char* const kPlaySheetsAtOnce[] = {kPlaySheetLarge, kPlaySheetSmall};
const char kPlaySheetLater[] = "game_parts3.png";
const char kPlayFont[] = "fnt_score.fnt";
// What only the title, mode select and how-to draw.
const char kFrontEndSheet[] = "other_parts1.png";
const char kFrontEndFont[] = "fnt_version.fnt";

// The page of a bitmap font, empty when the font cannot be loaded.
std::string fontPage(const char* font)
{
    if (eng::BMFont* loaded = eng::BMFont::fontForFile(font))
        if (const eng::Texture* page = loaded->page(0)) return page->path();
    return {};
}

template <typename Request>
void forPlayScreen(Request request)
{
    for (const char* sheet : kPlaySheetsAtOnce) request(sheet);
    request(kPlaySheetLater);
    const std::string font = fontPage(kPlayFont);
    if (!font.empty()) request(font);
}

template <typename Request>
void forFrontEnd(Request request)
{
    request(kFrontEndSheet);
    const std::string font = fontPage(kFrontEndFont);
    if (!font.empty()) request(font);
}

}  // namespace

namespace ZVNScreenTextures {

void frontEndShown()
{
    eng::TextureCache& textures = eng::TextureCache::instance();
    // The renderer takes releases before decode-ahead requests: given back, then decoded again.
    forPlayScreen([&](const std::string& name) {
        textures.requestRelease(name);
        textures.requestDecodeAhead(name);
    });
}

void gameNear() { eng::TextureCache::instance().requestStorageAhead(kPlaySheetSmall); }

void gameMayStart()
{
    eng::TextureCache& textures = eng::TextureCache::instance();
    textures.requestStorageAhead(kPlaySheetSmall);  // made already, unless the screen was left meanwhile
    textures.requestStorageAhead(kPlaySheetLarge);
}

void gameNotStarted()
{
    eng::TextureCache& textures = eng::TextureCache::instance();
    textures.requestRelease(kPlaySheetLarge);
    textures.requestDecodeAhead(kPlaySheetLarge);
}

void gameCreated() { eng::TextureCache::instance().requestUploadAhead(kPlaySheetLater); }

void gameShown()
{
    forFrontEnd([](const std::string& name) { eng::TextureCache::instance().requestRelease(name); });
}

void leavingGameAhead()
{
    forFrontEnd([](const std::string& name) { eng::TextureCache::instance().requestDecodeAhead(name); });
}

}  // namespace ZVNScreenTextures
