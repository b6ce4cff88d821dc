// Stored settings: strings by key, kept in one file of the platform's choice.
//
// Values survive a restart once flushed. A flush writes a temporary file and
// renames it over the old one, so a crash or power loss during a flush leaves
// the previous or the new state, never a torn file; the first access removes
// temporaries that killed flushes left. The file's permission bits survive a
// flush, and a symbolic link is written through to the file it leads to.
//
// No record is lost: a file that was read but cannot be used (damaged, over
// 4 MiB, or holding a document the caller could not use, keepFileAside) is
// logged, and before a flush replaces it, kept aside as <file>.bad-<n> under
// a number never used before; the newest three copies stay. If no copy can be
// made, the flush replaces nothing. A file that exists but cannot be read (or
// is not a regular file) is logged, treated as empty and never replaced.
#pragma once

#include <map>
#include <string>

namespace eng {

class UserDefault {
public:
    static UserDefault& instance();
    // The stored value, or `fallback` when the key has none.
    std::string getStringForKey(const std::string& key, const std::string& fallback = "");
    // In memory only until flush().
    void setStringForKey(const std::string& key, const std::string& value);
    // Writes every value to storage. True once the new file is in place and
    // its folder synced; otherwise false, with the reason logged (the old file
    // then stays, except when only the folder sync failed).
    bool flush();
    // What was read cannot all be used (`reason`, e.g. a document inside that
    // was refused): the next flush keeps the file aside before replacing it.
    // Nothing happens when no file was read.
    void keepFileAside(const std::string& reason);
    // Forgets what is in memory; the next access reads the file again.
    void reset();
    const std::string& filePath() const { return path_; }
    // Which copy aside of the settings file named `file` (no folder) the name
    // `name` is: n for "<file>.bad-<n>" (1 to 999999999, no leading zero), 0
    // for "<file>.bad" (a copy from before numbering), -1 for any other name.
    // A platform that keeps the copies elsewhere as well goes by this rule.
    static long copyAsideNumber(const std::string& name, const std::string& file);

private:
    void loadIfNeeded();
    bool loaded_ = false;
    bool keepFile_ = false;  // the file exists but could not be read: never replace it
    bool fileRead_ = false;  // a usable file was read
    std::string keepAside_;  // why the file must be kept aside before it is replaced; "" : no need
    std::string path_;
    std::string target_;  // what a flush replaces: path_, or the file a link at path_ leads to
    std::map<std::string, std::string> values_;
};

}  // namespace eng
