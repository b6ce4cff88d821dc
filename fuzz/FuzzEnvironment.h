// What every fuzz target runs on: a platform that plays no sound and drops
// its log, a fixed random source, a settings file in a private temporary
// folder, and resource files served from memory so one input needs no disk.
#pragma once

#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/SilentAudio.h"
#include "platform/headless/TempFolder.h"

#include <cstdint>
#include <map>
#include <string>

namespace fuzz {

class FuzzPlatform : public eng::Platform {
public:
    FuzzPlatform();  // installs itself
    ~FuzzPlatform() override;
    eng::TargetPlatform targetPlatform() const override { return eng::TargetPlatform::Android; }
    std::uint32_t random32() override { return next_ = next_ * 1664525u + 1013904223u; }
    std::string settingsFilePath() const override { return folder_.path() + "/settings.json"; }
    eng::AudioBackend& audio() override { return audio_; }
    void writeLog(const std::string&) override {}
    void showMessageBox(const std::string&, const std::string&) override {}
    const std::string& folder() const { return folder_.path(); }

private:
    eng::TempFolder folder_{"tobrix-fuzz"};
    std::uint32_t next_ = 1;
    eng::SilentAudio audio_;
};

// Resource files by path, e.g. {"mem/sheet.plist", bytes}; the resource root is "mem".
class MemoryFiles : public eng::FileSource {
public:
    explicit MemoryFiles(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    bool exists(const std::string& path) const override { return files_.count(path) != 0; }
    bool read(const std::string& path, std::string& bytes) const override;

private:
    std::map<std::string, std::string> files_;
};

// Serves `files` (names under the root) as the only resources.
void serveFromMemory(std::map<std::string, std::string> files);

// The smallest valid PNG header of a w x h image, enough for the texture cache.
std::string pngHeader(std::uint32_t width, std::uint32_t height);

}  // namespace fuzz
