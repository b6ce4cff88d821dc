// A fresh folder for one test's files under the system's temporary folder
// ($TMPDIR, else /tmp), removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
public:
    // The folder is named PREFIX-XXXXXX; made() is false when it could not be made.
    explicit TempFolder(const std::string& prefix = "tobrix-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }  // "" when not made
    std::filesystem::path operator/(const std::string& name) const { return std::filesystem::path(path_) / name; }

    // Writes `text` into the file `name` in the folder; its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;
    // Leaves the folder on disk, e.g. so that a failed test's files can be read.
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace testsupport
