// A fresh folder under the system's temporary folder ($TMPDIR, else /tmp),
// removed with everything in it when the object goes: the data folder of a
// headless run (tobrix-sim without --data, a balance game, the soak, a fuzz
// target) or of one test.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

class TempFolder {
public:
    // Makes PREFIX-XXXXXX; made() is false (and path() "") when it could not be made.
    explicit TempFolder(const std::string& prefix = "tobrix");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return std::filesystem::path(path_) / name; }

    // Writes `text` into the file `name` in the folder and returns its path;
    // an empty path when the file could not be written whole.
    std::filesystem::path write(const std::string& name, const std::string& text) const;
    // Leaves the folder on disk when the object goes (e.g. a failed test's files, to be read).
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace eng
