// The file operations behind the stored settings (UserDefault): reading a
// bounded regular file, writing a temporary that a lock marks as in use,
// keeping a file aside under a name never used before, and removing the
// temporaries of flushes that were killed. POSIX only; every failure comes
// back as an errno value, and nothing here logs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

namespace eng::settings_files {

// Far above any real settings file (a few hundred bytes). A file larger than
// this is not read, and no flush writes one.
constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

// How many copies aside are kept; the oldest goes only once a newer is made.
constexpr int kCopiesKept = 3;

enum class ReadResult { Read, Missing, Unreadable, NotRegular, TooLarge };

// Reads `path` (opened without blocking, so a pipe or a device cannot hold
// the caller) into `bytes` when it is a regular file of at most kMaxBytes.
// `error` is the errno of an Unreadable result.
ReadResult readFile(const std::string& path, std::string& bytes, int& error);

// Where a flush of `path` writes: the file a symbolic link at `path` leads to
// (so the link stays a link and its target is what changes), else `path`.
std::string writeTarget(const std::string& path);

std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// 0, or the errno of opening or syncing the folder.
int syncFolder(const std::string& folder);

// A new file beside a target, created exclusively under a name no other
// flush uses (`<target>.tmp-<pid>-<n>`) and locked (flock) for as long as the
// object lives, so removeStaleTemporaries leaves it alone. Removed with the
// object unless it was renamed over the target.
class Temporary {
public:
    explicit Temporary(const std::string& target);
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // 0 once the file exists and is locked, else the errno of the failure.
    int error() const { return error_; }
    const std::string& path() const { return path_; }
    // Writes `bytes`, gives the file `mode` (permission bits; without one it
    // keeps what creation and the umask gave), syncs and closes it; 0, or the
    // errno of the step that failed.
    int write(const std::string& bytes, std::optional<mode_t> mode);
    // Renames the temporary over the target; 0 or the errno.
    int replaceTarget();

private:
    std::string target_;
    std::string path_;
    int writeFd_ = -1;
    int lockFd_ = -1;  // a second descriptor holds the lock through the rename
    bool renamed_ = false;
    int error_ = 0;
};

// Removes the temporaries beside `target` whose lock can be taken: their
// flush is over (its process was killed). Returns how many were removed.
int removeStaleTemporaries(const std::string& target);

// The n of a copy aside's name `<file>.bad-<n>` (1 to 999999999, written
// without leading zeros), 0 for `<file>.bad` (a copy from before numbering),
// -1 for any other name.
long copyNumber(const std::string& name, const std::string& file);

// Keeps `target` aside as `<target>.bad-<n>`, n one above any copy there, never
// replacing a file of that name: a hard link where the file system has them,
// else a synced copy. Then removes the oldest copies beyond kCopiesKept (a
// copy from before numbering, `<target>.bad`, counts as the oldest). Returns
// 0 with the copy's name in `aside`, ENOENT when `target` is gone, or the
// errno that stopped it (no copy made, nothing removed).
int keepAside(const std::string& target, std::string& aside);

}  // namespace eng::settings_files
