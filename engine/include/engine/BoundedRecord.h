// Recordings that stay bounded however long a process runs (thousands of
// games back to back): past a limit the oldest half is dropped and counted.
//
// A record reuses the storage of what it dropped or cleared, and of what
// reserve() prepared: a new entry is copied into a kept one (a string keeps
// its buffer when the new text fits), so a record that has reached its limit
// once, or has storage reserved for what it is given, appends without
// allocating.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace eng {

// The most entries a recording keeps, far beyond what one game produces.
constexpr std::size_t kRecordLimit = std::size_t{1} << 16;

template <class T>
class BoundedRecord {
public:
    explicit BoundedRecord(std::size_t limit = kRecordLimit) : limit_(limit) {}

    // The kept entries, oldest first.
    const std::vector<T>& entries() const { return entries_; }
    // Entries dropped to stay within the limit.
    std::size_t dropped() const { return dropped_; }
    std::size_t limit() const { return limit_; }
    void setLimit(std::size_t limit) { limit_ = limit; }

    // Appends a copy of `value`; when the record holds `limit` entries, first
    // drops its oldest half (at least one). Returns the new entry.
    template <class U>
    const T& append(const U& value)
    {
        if (entries_.size() >= limit_ && !entries_.empty()) dropOldest(std::max<std::size_t>(1, entries_.size() / 2));
        if (spare_.empty()) {
            entries_.emplace_back(value);
        } else {
            entries_.push_back(std::move(spare_.back()));
            spare_.pop_back();
            entries_.back() = value;
        }
        return entries_.back();
    }

    // Prepares storage for `count` entries, each a copy of `shape` (e.g. a
    // string of the longest line expected), so they append without allocating.
    void reserve(std::size_t count, const T& shape)
    {
        count = std::min(count, limit_);
        entries_.reserve(count);
        spare_.reserve(count);
        while (entries_.size() + spare_.size() < count) spare_.push_back(shape);
    }

    // Forgets every entry (not counted as dropped); their storage is kept.
    void clear() { keepAsSpare(0); }

private:
    void dropOldest(std::size_t count)
    {
        // Rotating swaps entries, so the dropped ones keep their storage at the end.
        std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count), entries_.end());
        keepAsSpare(entries_.size() - count);
        dropped_ += count;
    }

    // Moves the entries from `from` on to the spare storage.
    void keepAsSpare(std::size_t from)
    {
        spare_.insert(spare_.end(), std::make_move_iterator(entries_.begin() + static_cast<std::ptrdiff_t>(from)),
                      std::make_move_iterator(entries_.end()));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(from), entries_.end());
    }

    std::vector<T> entries_;
    std::vector<T> spare_;
    std::size_t dropped_ = 0;
    std::size_t limit_;
};

}  // namespace eng
