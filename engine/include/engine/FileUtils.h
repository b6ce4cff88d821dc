// File lookup through the resource search order.
//
// A name such as "cmm_parts1.plist" is looked up as <root>/<folder>/<name> for
// each folder of the search order, then as <root>/<name>. Absolute paths are
// used as they are. Reading goes through a FileSource so that a host can serve
// files from somewhere other than the local file system (an application
// package); the default source reads local files.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Where files are read from; paths arrive as the search order built them.
class FileSource {
public:
    virtual ~FileSource() = default;
    // Whether a file (not a folder) is there.
    virtual bool exists(const std::string& path) const = 0;
    // The whole file into `bytes`; false, `bytes` unspecified, when it cannot be read.
    virtual bool read(const std::string& path, std::string& bytes) const = 0;
    // Up to `count` bytes from `offset` into `into` (`got`: how many), and the
    // file's whole size as it is now in `fileBytes`. False when it cannot be
    // read, or, as by default, when this source reads whole files only.
    virtual bool readRange(const std::string& path, std::size_t offset, std::size_t count, char* into, std::size_t& got,
                           std::size_t& fileBytes) const
    {
        (void)path, (void)offset, (void)count, (void)into, (void)got, (void)fileBytes;
        return false;
    }
};

class FileUtils {
public:
    // The process-wide lookup; reset() by eng::resetEngine().
    static FileUtils& instance();

    // The folder names are looked up under; "" means relative to the working folder.
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return root_; }
    // Folders under the root, tried in this order before the root itself.
    void setSearchPaths(const std::vector<std::string>& folders);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    // Replaces the file source; null restores the local file system.
    void setFileSource(std::unique_ptr<FileSource> source);

    // Full path of the first match, or "" when the file is nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    // Reads a file found through the search order; false (and a log line) when missing.
    bool readFile(const std::string& name, std::string& bytes) const;
    // A part of the file at a full path (fullPathForFilename's), as FileSource::readRange; no log line.
    bool readRange(const std::string& path, std::size_t offset, std::size_t count, char* into, std::size_t& got,
                   std::size_t& fileBytes) const
    {
        return source().readRange(path, offset, count, into, got, fileBytes);
    }
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // Clears the search paths; the root and the file source stay.
    void reset();

private:
    const FileSource& source() const;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::unique_ptr<FileSource> source_;
};

// Directory part of a path ("a/b/c.plist" -> "a/b/"), "" when none.
std::string directoryOf(const std::string& path);

}  // namespace eng
