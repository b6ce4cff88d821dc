// Reads resources from the application package's assets (device builds only).
//
// Installed with eng::FileUtils::setFileSource when the host hands over its
// AssetManager; paths are asset names such as "sd/cmm_parts1.plist". Assets
// are read-only and listed nowhere else, so exists() opens the asset.
#pragma once

#if defined(__ANDROID__)
#include "engine/FileUtils.h"

#include <android/asset_manager.h>

#include <string>

namespace eng {

class AndroidAssetSource : public FileSource {
public:
    // The manager must outlive the source (the host keeps its AssetManager).
    explicit AndroidAssetSource(AAssetManager* manager) : manager_(manager) {}
    bool exists(const std::string& path) const override;
    bool read(const std::string& path, std::string& bytes) const override;

private:
    AAssetManager* manager_;
};

}  // namespace eng
#endif
