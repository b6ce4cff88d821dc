// Stored settings: strings by key, kept in one file of the platform's choice.
//
// Values survive a restart once flushed. A flush writes a temporary file and
// renames it over the old one, so a crash or power loss during a flush leaves
// the previous or the new state, never a torn file. A damaged file is logged,
// treated as empty and kept aside (<file>.bad) when first replaced; a file
// that exists but cannot be read (or is not a regular file) is logged,
// treated as empty and never replaced.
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
    // Writes every value to storage; false (and logged) when it could not.
    bool flush();
    // Forgets what is in memory; the next access reads the file again.
    void reset();
    const std::string& filePath() const { return path_; }

private:
    void loadIfNeeded();
    bool loaded_ = false;
    bool keepFile_ = false;  // the file exists but could not be read: never replace it
    bool damaged_ = false;   // the file was read but is damaged: keep it aside first
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace eng
