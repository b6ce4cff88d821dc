// The game on the data it ships with: the source tree's resources/ folder, not
// the small fixtures of tests/data.
#pragma once

#include "ScreenTestHelpers.h"

#include <string>
#include <vector>

namespace shipped {

inline std::string sourceDir() { return TOBRIX_SOURCE_DIR; }
inline std::string resourceDir() { return sourceDir() + "/resources"; }

// The engine's log lines for data it could not find or could not use: a line
// that starts with `start` and contains `also` (empty: anything).
struct MissingDataLine {
    const char* start;
    const char* also;
};

inline const std::vector<MissingDataLine>& missingDataLines()
{
    static const std::vector<MissingDataLine> lines = {
        {"SpriteFrameCache: frame \"", "\" not found"},
        {"SpriteFrameCache: \"", "\" has no frames"},
        {"SpriteFrameCache: \"", "\" has unsupported format"},
        {"SpriteFrameCache: no texture for \"", ""},
        {"TextureCache: texture \"", "\" not found"},
        {"TextureCache: \"", "\" is not a readable PNG file"},
        {"BMFont: font file \"", "\" not found"},
        {"BMFont: ", "; font not usable"},
        {"FileUtils: file \"", "\" not found"},
        {"FileUtils: cannot read \"", ""},
        {"Audio: sound file \"", "\" not found"},
        {"PropertyList: \"", "\" is not well-formed XML"},
        {"PropertyList: \"", "\" has no dictionary at its root"},
        // The shape loader and the physics sprite report through assertions.
        {"Assertion failed: ", ""},
    };
    return lines;
}

inline bool isMissingDataLine(const std::string& line)
{
    for (const MissingDataLine& m : missingDataLines())
        if (line.rfind(m.start, 0) == 0 && line.find(m.also) != std::string::npos) return true;
    return false;
}

// The log lines that tell of missing or unusable data.
inline std::vector<std::string> missingDataIn(const std::vector<std::string>& log)
{
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (isMissingDataLine(line)) found.push_back(line);
    return found;
}

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// Code points of UTF-8 text (malformed bytes come out as 0xFFFD).
inline std::vector<std::uint32_t> codepoints(const std::string& text)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace shipped

// The launched game on the shipped resources/ folder.
class ShippedFixture : public ScreenFixture {
protected:
    eng::HeadlessOptions options() override
    {
        eng::HeadlessOptions opts = ScreenFixture::options();
        opts.resourceRoot = shipped::resourceDir();
        return opts;
    }

    // Fails with the offending lines when the log tells of missing or unusable data.
    void expectNoMissingData(const char* when)
    {
        const std::vector<std::string> missing = shipped::missingDataIn(logLines());
        EXPECT_TRUE(missing.empty()) << when << ":" << shipped::joined(missing);
    }

    // Every character of every label on screen has a glyph in the label's font
    // (a label skips the ones it lacks without a word).
    void expectLabelsHaveTheirGlyphs(const char* screen)
    {
        std::vector<eng::Node*> nodes;
        screen_test::collect(runningScene(), nodes);
        std::size_t labels = 0;
        for (eng::Node* node : nodes) {
            auto* label = dynamic_cast<eng::LabelBMFont*>(node);
            if (!label) continue;
            ++labels;
            ASSERT_TRUE(label->getFont()) << screen << ": a label without a font";
            for (std::uint32_t cp : shipped::codepoints(label->getString())) {
                if (cp == '\n') continue;
                EXPECT_TRUE(label->getFont()->glyph(cp))
                    << screen << ": no glyph U+" << std::hex << cp << " for \"" << label->getString() << "\"";
            }
        }
        EXPECT_GT(labels, 0u) << screen << " shows no label";
    }
};
