// A small platform for the engine-core tests: records log lines and message
// boxes, a seeded random source, a 320 x 480 window, and fixed frame steps
// through the director. Installs itself for the lifetime of the fixture.
#pragma once

#include "TempFolder.h"

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/SilentAudio.h"
#include "engine/Texture.h"
#include "engine/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace coretest {

class TestPlatform : public eng::Platform {
public:
    TestPlatform()
    {
        eng::setPlatform(this);
        eng::View::shared().setFrameSize(320, 480);
    }
    ~TestPlatform() override
    {
        eng::Director::instance().reset();
        eng::setPlatform(nullptr);
    }

    eng::TargetPlatform targetPlatform() const override { return eng::TargetPlatform::Android; }
    std::uint32_t random32() override { return random_(); }
    // A folder of its own, so test processes running side by side never share a settings file.
    std::string settingsFilePath() const override { return settingsFolder_.path() + "/settings.json"; }
    eng::AudioBackend& audio() override { return audio_; }
    void writeLog(const std::string& line) override { log.push_back(line); }
    void showMessageBox(const std::string& text, const std::string& title) override
    {
        messageBoxes.emplace_back(text, title);
    }

    bool logContains(const std::string& text) const
    {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    std::vector<std::string> log;
    std::vector<std::pair<std::string, std::string>> messageBoxes;

private:
    std::mt19937 random_{7};
    eng::SilentAudio audio_;
    testsupport::TempFolder settingsFolder_{"tobrix-core-settings"};
};

// A texture from a real file of the test data ("packed.png", "legacy.png"),
// registered with a known size so that frames can be cut from it by hand.
inline eng::Texture* sheetTexture(const std::string& file, eng::Size pixels)
{
    return eng::TextureCache::instance().textureForFile(std::string(TOBRIX_TEST_DATA) + "/engine/sheets/" + file,
                                                        pixels);
}

// Fixture: the platform plus frame stepping. dt is a power of two fraction by
// default so expected times are exact.
class CoreTest : public testing::Test {
protected:
    void step(int frames = 1, float dt = 0.25f)
    {
        for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(dt);
    }
    eng::Director& director() { return eng::Director::instance(); }
    // Scenes leave the stage and pooled objects go while the test's own
    // members still exist.
    void TearDown() override { eng::resetEngine(); }

    TestPlatform platform;
};

}  // namespace coretest
