// Bitmap fonts: the text form of the common .fnt format, as generators write
// it. Each line is a tag followed by key=value fields in any order; values may
// be quoted ("a b.png") or floats; count lines may be missing; lines may end
// in CRLF. Metrics are stored in points (pixels / content scale factor).
#include "engine/BMFont.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace eng {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line split into its tag and fields.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> fields;

    // Tells a missing field from one that is present but zero, which number() and integer() cannot
    // do.
    bool has(const char* key) const { return fields.count(key) != 0; }
    const std::string& text(const char* key) const
    {
        static const std::string empty;
        auto it = fields.find(key);
        return it == fields.end() ? empty : it->second;
    }
    // A missing or non-numeric field reads as 0. Conversion stops at the first character that does
    // not fit, so "12px" reads as 12.
    float number(const char* key) const { return static_cast<float>(std::strtod(text(key).c_str(), nullptr)); }
    // Reads through number() and rounds to nearest, so an integer field written as "31.6" gives 32
    // instead of being cut to 31.
    long integer(const char* key) const { return std::lround(number(key)); }
};

// Walks the line once with a single index. For example, page id=0 file="a b.png" gives the tag
// "page" and the fields id = "0" and file = "a b.png". A repeated key keeps its last value, and a
// blank line gives an empty tag, which the parser ignores.
FntLine splitLine(const std::string& line)
{
    FntLine out;
    std::size_t i = 0, n = line.size();
    auto skipSpaces = [&] {
        while (i < n && isSpace(line[i])) ++i;
    };
    skipSpaces();
    while (i < n && !isSpace(line[i])) out.tag += line[i++];
    while (true) {
        skipSpaces();
        if (i >= n) break;
        std::string key;
        while (i < n && !isSpace(line[i]) && line[i] != '=') key += line[i++];
        // Spaces around the equals sign are accepted. In "bold size=32" the skip lands on the "s"
        // of size, so "bold" is dropped as a word without a value and scanning resumes at size.
        skipSpaces();
        if (i >= n || line[i] != '=') {
            if (key.empty()) ++i;  // a stray character: step over it
            continue;              // a field without a value
        }
        ++i;
        skipSpaces();
        std::string value;
        if (i < n && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line. The index then becomes n + 1, which
            // the i >= n test above still treats as the end.
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < n && !isSpace(line[i])) value += line[i++];
        }
        out.fields[key] = value;
    }
    return out;
}

// Keyed by resolved path. The references held here keep fonts alive across pool drains until
// resetCache() drops them.
std::map<std::string, RefPtr<BMFont>>& fontCache()
{
    static std::map<std::string, RefPtr<BMFont>> cache;
    return cache;
}

}  // namespace

class BMFontParser {
public:
    // Reads the whole text first, then checks it, and loads page textures last, so a rejected font
    // loads none and line order does not matter. Returns an autoreleased font, or null after
    // logging the reason. A caller that keeps the font must hold its own reference.
    static BMFont* parse(const std::string& text, const std::string& fntPath)
    {
        std::unique_ptr<BMFont> font(new BMFont);  // handed to the pool once it is usable
        float scale = Director::instance().getContentScaleFactor();
        if (scale <= 0) scale = 1.f;
        font->pixelsPerPoint_ = scale;
        bool sawCommon = false;
        Size pageSize;
        // Ordered by id, so the pages are appended to pages_ in index order even if their lines
        // are shuffled.
        std::map<int, std::string> pageFiles;

        std::size_t start = 0;
        // With <= the text after the final newline gets its own pass, even when empty. There end
        // is text.size(), so start becomes one past it and the loop stops.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            FntLine line = splitLine(text.substr(start, end - start));
            start = end + 1;

            if (line.tag == "common") {
                sawCommon = true;
                font->lineHeight_ = line.number("lineHeight") / scale;
                font->base_ = line.number("base") / scale;
                // Left in pixels, unlike the line metrics above, because it is handed to the
                // texture cache as the size of the page image.
                pageSize = Size(line.number("scaleW"), line.number("scaleH"));
            } else if (line.tag == "page") {
                pageFiles[static_cast<int>(line.integer("id"))] = line.text("file");
            } else if (line.tag == "char") {
                long id = line.integer("id");
                // A missing id would read as 0, so without the has() test such a line would define
                // glyph 0.
                if (id < 0 || !line.has("id")) continue;  // some generators write id=-1 for "no glyph"
                BMFontGlyph g;
                // The source rectangle stays in texture pixels, while offsets and advance become
                // points: at scale 2, xadvance=30 is stored as 15.
                g.pixelRect = Rect(line.number("x"), line.number("y"), line.number("width"), line.number("height"));
                g.xOffset = line.number("xoffset") / scale;
                g.yOffset = line.number("yoffset") / scale;
                g.xAdvance = line.number("xadvance") / scale;
                g.page = static_cast<int>(line.integer("page"));
                font->glyphs_[static_cast<std::uint32_t>(id)] = g;
            } else if (line.tag == "kerning") {
                long first = line.integer("first"), second = line.integer("second");
                if (first < 0 || second < 0) continue;
                // The first code point fills the upper 32 bits and the second the lower, so the
                // pair 65, 86 differs from 86, 65. kerning() must build its key the same way.
                // Negative ids are skipped above because their sign bits would spill across both
                // halves.
                std::uint64_t key = (std::uint64_t(first) << 32) | std::uint64_t(second);
                font->kernings_[key] = line.number("amount") / scale;
            }
        }

        if (!sawCommon || font->glyphs_.empty()) {
            log("BMFont: \"%s\" has no %s; font not usable", fntPath.c_str(), sawCommon ? "characters" : "common line");
            return nullptr;
        }
        // Pages are numbered 0..n-1; each must exist for the glyphs on it to draw.
        int pageCount = pageFiles.empty() ? 0 : pageFiles.rbegin()->first + 1;
        // Ids 0 and 2 give a count of 3 with two entries and are refused. Ids -1 and 1 give a
        // count of 2 with two entries, so the test on the first id is what catches them.
        if (pageCount == 0 || static_cast<int>(pageFiles.size()) != pageCount || pageFiles.begin()->first != 0) {
            log("BMFont: \"%s\" has missing or unnumbered pages; font not usable", fntPath.c_str());
            return nullptr;
        }
        for (const auto& page : pageFiles) {
            const std::string& file = page.second;
            // Page names are relative to the font file: "a_0.png" named in "fonts/a.fnt" becomes
            // "fonts/a_0.png". Names starting with a slash are used as they stand.
            std::string name = (!file.empty() && file.front() == '/') ? file : directoryOf(fntPath) + file;
            Texture* texture = TextureCache::instance().textureForFile(name, pageSize);
            if (!texture) {
                log("BMFont: page %d of \"%s\" (\"%s\") not found; font not usable", page.first, fntPath.c_str(),
                    file.c_str());
                // Leaving here destroys the half-built font through the unique_ptr, along with the
                // pages already added.
                return nullptr;
            }
            font->pages_.emplace_back(texture);
        }
        // Ownership must leave the unique_ptr before the pool takes over, or the font would be
        // deleted twice.
        BMFont* usable = font.release();
        usable->autorelease();
        return usable;
    }
};

BMFont* BMFont::parse(const std::string& text, const std::string& fntPath)
{
    return BMFontParser::parse(text, fntPath);
}

BMFont* BMFont::fontForFile(const std::string& fnt)
{
    std::string path = FileUtils::instance().fullPathForFilename(fnt);
    if (path.empty()) {
        log("BMFont: font file \"%s\" not found", fnt.c_str());
        return nullptr;
    }
    // Looked up by resolved path, so two names that reach the same file share one font. A cached
    // font keeps the content scale it was parsed with; a later change of scale shows only after
    // resetCache().
    auto& cache = fontCache();
    auto cached = cache.find(path);
    if (cached != cache.end()) return cached->second.get();
    std::string text;
    if (!FileUtils::instance().readFile(path, text)) return nullptr;
    BMFont* font = parse(text, path);  // pages are read from beside the file found
    // Failures are not cached, so the next request reads and parses the file again.
    if (font) cache.emplace(path, font);
    return font;
}

void BMFont::resetCache() { fontCache().clear(); }

// The pointer refers into the font's own table, so it must not outlive the font. Null means the
// font has no such glyph.
const BMFontGlyph* BMFont::glyph(std::uint32_t codepoint) const
{
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFont::kerning(std::uint32_t first, std::uint32_t second) const
{
    auto it = kernings_.find((std::uint64_t(first) << 32) | second);
    return it == kernings_.end() ? 0.f : it->second;
}

Texture* BMFont::page(int index) const
{
    // Parsing does not compare a glyph's page number with the page list, so an index from a glyph
    // can be out of range and gives null here.
    if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<std::size_t>(index)].get();
}

}  // namespace eng
