// The installed platform, with a quiet stand-in until one is installed.
#include "engine/Platform.h"

#include "engine/SilentAudio.h"

#include <cstdio>

namespace eng {
namespace {

// Used when the engine is reached before a platform is installed, so that an
// early call logs to stderr instead of crashing.
class FallbackPlatform : public Platform {
public:
    TargetPlatform targetPlatform() const override { return TargetPlatform::Linux; }
    std::uint32_t random32() override { return random_.next(); }
    SeededRandom* seededRandom() override { return &random_; }
    std::string settingsFilePath() const override { return "tobrix-settings.json"; }
    AudioBackend& audio() override { return audio_; }
    void writeLog(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }
    void showMessageBox(const std::string& text, const std::string& title) override
    {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    }

private:
    SeededRandom random_{1};
    SilentAudio audio_;
};

Platform* g_platform = nullptr;

FallbackPlatform& fallback()
{
    static FallbackPlatform* instance = new FallbackPlatform;
    return *instance;
}

}  // namespace

void setPlatform(Platform* platform) { g_platform = platform; }

Platform& platform() { return g_platform ? *g_platform : fallback(); }

bool hasPlatform() { return g_platform != nullptr; }

std::uint32_t arc4random() { return platform().random32(); }

bool randomPosition(RandomPosition& position)
{
    SeededRandom* random = platform().seededRandom();
    if (!random) return false;
    position = random->position();
    return true;
}

bool seedRandom(std::uint32_t seed, std::uint64_t skip)
{
    SeededRandom* random = platform().seededRandom();
    if (!random) return false;
    random->reseed(seed);
    random->skip(skip);
    return true;
}

}  // namespace eng
