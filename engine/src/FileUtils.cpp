// Resource lookup: <root>/<folder>/<name> for each search folder, then
// <root>/<name>; absolute paths as they are.
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace eng {
namespace {

class LocalFileSource : public FileSource {
public:
    bool exists(const std::string& path) const override
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    // One read of the size the file has when opened: a stream iterator alone
    // grows the string in steps and costs several times the read for a sheet.
    bool read(const std::string& path, std::string& bytes) const override
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return false;
        const std::streamoff size = in.tellg();
        if (size < 0 || !in.seekg(0)) return false;
        bytes.resize(static_cast<std::size_t>(size));
        in.read(&bytes[0], size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));  // shorter by now
        if (!in.eof()) bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());  // longer
        return !in.bad();
    }
    bool readRange(const std::string& path, std::size_t offset, std::size_t count, char* into, std::size_t& got,
                   std::size_t& fileBytes) const override
    {
        got = 0;
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return false;
        const std::streamoff size = in.tellg();
        if (size < 0) return false;
        fileBytes = static_cast<std::size_t>(size);
        if (offset >= fileBytes || count == 0) return true;
        if (!in.seekg(static_cast<std::streamoff>(offset))) return false;
        in.read(into, static_cast<std::streamsize>(std::min(count, fileBytes - offset)));
        got = static_cast<std::size_t>(in.gcount());
        return !in.bad();
    }
};

const LocalFileSource& localFiles()
{
    static const LocalFileSource source;
    return source;
}

// Joins two path pieces with exactly one '/' between them; an empty piece adds nothing.
std::string joinPath(const std::string& a, const std::string& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool aSlash = a.back() == '/';
    bool bSlash = b.front() == '/';
    if (aSlash && bSlash) return a + b.substr(1);
    if (aSlash || bSlash) return a + b;
    return a + "/" + b;
}

}  // namespace

FileUtils& FileUtils::instance()
{
    static FileUtils utils;
    return utils;
}

void FileUtils::setResourceRoot(const std::string& dir) { root_ = dir; }

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) { searchPaths_ = folders; }

void FileUtils::setFileSource(std::unique_ptr<FileSource> source) { source_ = std::move(source); }

const FileSource& FileUtils::source() const
{
    if (source_) return *source_;
    return localFiles();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return {};
    const FileSource& files = source();
    if (name.front() == '/') return files.exists(name) ? name : std::string();
    // A path this function returned before (under a relative root) stays as it is.
    if (!root_.empty() && name.compare(0, root_.size(), root_) == 0 && name.size() > root_.size() &&
        (root_.back() == '/' || name[root_.size()] == '/') && files.exists(name))
        return name;
    for (const std::string& folder : searchPaths_) {
        std::string candidate = joinPath(joinPath(root_, folder), name);
        if (files.exists(candidate)) return candidate;
    }
    std::string candidate = joinPath(root_, name);
    return files.exists(candidate) ? candidate : std::string();
}

bool FileUtils::readFile(const std::string& name, std::string& bytes) const
{
    bytes.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("FileUtils: file \"%s\" not found", name.c_str());
        return false;
    }
    if (!source().read(path, bytes)) {
        bytes.clear();
        log("FileUtils: cannot read \"%s\"", path.c_str());
        return false;
    }
    return true;
}

// The resource root and the file source are the host's set-up, and the host
// outlives an engine reset, so they stay; the game's search order goes.
void FileUtils::reset() { searchPaths_.clear(); }

std::string directoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace eng
