// Stored settings: strings by key, kept in one file of the platform's choice.
//
// Values survive a restart once flushed. A flush writes a temporary file and
// renames it over the old one, so a crash or power loss during a flush leaves
// the previous or the new state, never a torn file. A damaged file is logged
// and treated as empty.
#pragma once

#include <map>
#include <string>

namespace eng {

class UserDefault {
public:
    static UserDefault& instance();
    std::string getStringForKey(const std::string& key, const std::string& fallback = "");
    void setStringForKey(const std::string& key, const std::string& value);
    // Writes every value to storage.
    void flush();
    // Forgets what is in memory; the next access reads the file again.
    void reset();
    const std::string& filePath() const { return path_; }

private:
    void loadIfNeeded();
    bool loaded_ = false;
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace eng
