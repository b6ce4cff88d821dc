// Reading files whole, for tests that check what a program wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The file's bytes; "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The text's lines without their line ends.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace testsupport
