// Recordings that stay bounded however long a process runs (thousands of
// games back to back): past a limit the oldest half is dropped and counted.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

// The most entries a recording keeps, far beyond what one game produces.
constexpr std::size_t kRecordLimit = std::size_t{1} << 16;

// Appends `entry`; when the record holds `limit` entries, first drops its
// oldest half and adds their number to `dropped`.
template <class T>
void appendBounded(std::vector<T>& record, T entry, std::size_t& dropped, std::size_t limit = kRecordLimit)
{
    if (record.size() >= limit && !record.empty()) {
        const std::size_t half = record.size() / 2;
        record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(half));
        dropped += half;
    }
    record.push_back(std::move(entry));
}

}  // namespace eng
