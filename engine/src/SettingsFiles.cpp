/*
 * Reads, replaces and sets aside files with plain POSIX calls, reporting failures as errno values
 * or result codes. A replacement goes through a Temporary: the constructor creates and locks a new
 * file beside the target, write() fills, syncs and closes it, and replaceTarget() renames it into
 * place. The lock ties this to removeStaleTemporaries, which deletes only files it can lock
 * itself. keepAside picks its number through copyNumber, and dropOldestCopies reads the same
 * numbers to choose what goes.
 */
#include "SettingsFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace eng::settings_files {
namespace {

// The first failure wins: an error from close is returned only when `error` is still 0. A negative
// fd is skipped.
int closeKeepingError(int fd, int error)
{
    if (fd >= 0 && ::close(fd) != 0 && error == 0) return errno;
    return error;
}

// A write may take only part of the data, so the loop resumes at `done`. A write of 0 bytes
// becomes EIO, since retrying it could loop forever.
int writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The names in `folder` (without "." and ".."); empty when it cannot be read.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// lstat does not follow links, so a symbolic link named like a copy is neither counted nor
// removed.
bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Copies `from` into the new file `to` (created exclusively) and syncs it;
// 0 or the errno. A failed copy is removed.
int copyInto(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return errno;
    // Private to the owner until the source's own permission bits are applied below.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return closeKeepingError(in, errno);
    int error = 0;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        error = writeAll(out, chunk, static_cast<std::size_t>(n));
        if (error != 0) break;
    }
    struct stat info {};
    // A mode that cannot be copied is tolerated: the contents matter more, and the file then stays
    // 0600.
    if (error == 0 && ::fstat(in, &info) == 0) (void)::fchmod(out, info.st_mode & 07777);
    if (error == 0 && ::fsync(out) != 0) error = errno;
    error = closeKeepingError(out, error);
    ::close(in);
    if (error != 0) ::unlink(to.c_str());
    return error;
}

// Removes the oldest regular-file copies of `file` in `folder` beyond kCopiesKept.
void dropOldestCopies(const std::string& folder, const std::string& file)
{
    std::vector<std::pair<long, std::string>> copies;
    for (const std::string& name : namesIn(folder)) {
        const long number = copyNumber(name, file);
        if (number >= 0 && isRegularFile(folder + "/" + name)) copies.emplace_back(number, folder + "/" + name);
    }
    std::sort(copies.begin(), copies.end());
    // With copies 0, 2, 3 and 4 and three kept, only i = 0 passes (0 + 3 < 4), so the unnumbered
    // one goes. Adding on the left avoids the unsigned wrap that size() - kCopiesKept would give
    // for a short list.
    for (std::size_t i = 0; i + kCopiesKept < copies.size(); ++i) ::unlink(copies[i].second.c_str());
}

}  // namespace

ReadResult readFile(const std::string& path, std::string& bytes, int& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    ReadResult result = ReadResult::Read;
    struct stat info {};
    // Checked on the open descriptor, so the answer is about the file being read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = errno;
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result = ReadResult::NotRegular;
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxBytes) {
        result = ReadResult::TooLarge;
    } else {
        // `bytes` is untouched until the checks pass; a failure during the loop leaves the part
        // read so far, so use it only on ReadResult::Read.
        bytes.clear();
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = errno;
                result = ReadResult::Unreadable;
                break;
            }
            if (n == 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
            if (bytes.size() > kMaxBytes) {
                result = ReadResult::TooLarge;  // grew while being read
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

std::string writeTarget(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return path;  // dangling: nothing to write through to
    return resolved;
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", so the result can always be opened as
// a folder.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Syncing a file does not by itself make its directory entry durable; a rename or new name needs
// its folder synced too.
int syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    return error;
}

Temporary::Temporary(const std::string& target) : target_(target)
{
    // Shared by all threads of the process, so together with the pid two live flushes do not pick
    // the same name.
    static std::atomic<unsigned> counter{0};
    error_ = EEXIST;
    for (int attempt = 0; attempt < 100 && error_ != 0; ++attempt) {
        path_ = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        writeFd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (writeFd_ < 0) {
            error_ = errno;
            if (error_ != EEXIST) return;
            continue;
        }
        // A separate open, because an flock belongs to the open file: write() can close writeFd_
        // while this lock stays held.
        lockFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            // A start-up of another process took it for stale and is removing it: use another name.
            error_ = EEXIST;
        } else {
            // Locked, or the file system has no locks (then no start-up removes it either).
            struct stat info {};
            // Between creating and locking, a start-up may have locked, unlinked and closed the
            // file. The lock then succeeds on a file without a name, which a link count of 0
            // reveals, and another name is tried.
            const bool stillThere = ::fstat(writeFd_, &info) == 0 && info.st_nlink > 0;
            error_ = stillThere ? 0 : EEXIST;
        }
        if (error_ != 0) {
            ::close(writeFd_);
            if (lockFd_ >= 0) ::close(lockFd_);
            writeFd_ = lockFd_ = -1;
        }
    }
}

Temporary::~Temporary()
{
    if (writeFd_ >= 0) ::close(writeFd_);
    // After a rename path_ no longer belongs to this object, and after a failed constructor there
    // is no file of its own to remove.
    if (error_ == 0 && !renamed_) ::unlink(path_.c_str());
    if (lockFd_ >= 0) ::close(lockFd_);  // the lock is given up last
}

int Temporary::write(const std::string& bytes, std::optional<mode_t> mode)
{
    if (error_ != 0) return error_;
    int error = writeAll(writeFd_, bytes.data(), bytes.size());
    // fchmod ignores the umask, unlike the mode passed to open. It comes before fsync so that the
    // sync follows both changes.
    if (error == 0 && mode && ::fchmod(writeFd_, *mode & 07777) != 0) error = errno;
    if (error == 0 && ::fsync(writeFd_) != 0) error = errno;
    error = closeKeepingError(writeFd_, error);
    // Closed even on failure; -1 keeps the destructor from closing a number that may since have
    // been reused.
    writeFd_ = -1;
    return error;
}

// Call after write() has returned 0. The rename swaps the name in one step, so a reader opens
// either the old file or the complete new one.
int Temporary::replaceTarget()
{
    if (error_ != 0) return error_;
    if (::rename(path_.c_str(), target_.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
}

int removeStaleTemporaries(const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string start = nameOf(target) + ".tmp-";
    int removed = 0;
    for (const std::string& name : namesIn(folder)) {
        if (!startsWith(name, start)) continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // The kernel drops an flock when its process ends, so getting it without waiting means no
        // flush holds the file. It is kept through the unlink, so a constructor racing with this
        // sees either a busy lock or a link count of 0.
        const bool stale = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && ::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

long copyNumber(const std::string& name, const std::string& file)
{
    const std::string plain = file + ".bad";
    if (name == plain) return 0;
    if (!startsWith(name, plain + "-")) return -1;
    const std::string digits = name.substr(plain.size() + 1);
    // At most nine digits keeps the value within a 32-bit long. Refusing a leading zero gives each
    // number one spelling: ".bad-12" is 12, ".bad-012" is -1.
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

int keepAside(const std::string& target, std::string& aside)
{
    const std::string folder = folderOf(target);
    const std::string file = nameOf(target);
    long next = 1;
    // Other names give -1 + 1 = 0 and change nothing. With ".bad-2" and ".bad-5" present, next
    // becomes 6; the gap is not filled.
    for (const std::string& name : namesIn(folder)) next = std::max(next, copyNumber(name, file) + 1);

    int error = EEXIST;
    // EEXIST means another process took the number after the listing, so the next one is tried.
    // link() refuses an existing name, as does O_EXCL in copyInto.
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt, ++next) {
        aside = target + ".bad-" + std::to_string(next);
        error = ::link(target.c_str(), aside.c_str()) == 0 ? 0 : errno;
        // No hard links here (some phone storage, the browser's memory files): a copy then.
        if (error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == EXDEV || error == EMLINK)
            error = copyInto(target, aside);
    }
    if (error != 0) return error;
    // Reached only once the new copy exists, so a failure above costs no older copy.
    dropOldestCopies(folder, file);
    return 0;
}

}  // namespace eng::settings_files
