// What the engine needs from the machine it runs on.
//
// One Platform is installed at start-up (headless, desktop or Android). It
// supplies the target platform, the uniform 32-bit random source that stands
// in for arc4random, where the stored settings live, the audio backend, the
// log sink and the message box.
#pragma once

#include "engine/SeededRandom.h"

#include <cstdint>
#include <string>

namespace eng {

class AudioBackend;

enum class TargetPlatform { Linux, Android, IPhone, IPad };

class Platform {
public:
    virtual ~Platform() = default;
    // The system the game believes it runs on (store links and leaderboards follow it).
    virtual TargetPlatform targetPlatform() const = 0;
    // Uniform 32-bit random value (the game's arc4random).
    virtual std::uint32_t random32() = 0;
    // The random source behind random32() when the platform keeps it as a
    // SeededRandom (so it can be told where it stands and be put elsewhere);
    // null when it draws from another source.
    virtual SeededRandom* seededRandom() { return nullptr; }
    // File that holds the stored settings.
    virtual std::string settingsFilePath() const = 0;
    // The settings file was just replaced whole (see UserDefault). A platform
    // whose files do not outlast the process (a browser's) keeps a copy here.
    virtual void settingsFileReplaced(const std::string& /*path*/) {}
    // The platform's sound; owned by the platform, alive while it is installed.
    virtual AudioBackend& audio() = 0;
    // One finished log line, without newline.
    virtual void writeLog(const std::string& line) = 0;
    // Tells the player something (the desktop and web platforms also answer the
    // game's "ExitAd"/"command" box with the quit question).
    virtual void showMessageBox(const std::string& text, const std::string& title) = 0;
};

// The installed platform; not owned; null uninstalls it.
void setPlatform(Platform* platform);
// The installed platform, or until one is installed a stand-in that logs to
// stderr, plays nothing and draws random values from a fixed seed.
Platform& platform();
// Whether a platform is installed (the stand-in does not count).
bool hasPlatform();

// The system's arc4random substitute: platform().random32().
std::uint32_t arc4random();

// Where the installed platform's random source stands; false when it cannot tell.
bool randomPosition(RandomPosition& position);
// Puts the installed platform's random source at the start of `seed`'s
// sequence with `skip` values drawn; false when it cannot be seeded.
bool seedRandom(std::uint32_t seed, std::uint64_t skip = 0);

}  // namespace eng
