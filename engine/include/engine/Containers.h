// Engine containers and boxed values.
//
// RefVector<T> is the engine array: a value type holding retained references,
// in insertion order. Integer and String box a value in a Ref so it can live in
// engine arrays; String parses its text as an integer or a float the way
// property-list values are read.
#pragma once

#include "engine/Ref.h"

#include <algorithm>
#include <string>
#include <vector>

namespace eng {

template <class T>
class RefVector {
public:
    using value_type = RefPtr<T>;
    using iterator = typename std::vector<RefPtr<T>>::iterator;
    using const_iterator = typename std::vector<RefPtr<T>>::const_iterator;

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Throws std::out_of_range past the end.
    T* at(std::size_t i) const { return items_.at(i).get(); }
    T* last() const { return items_.empty() ? nullptr : items_.back().get(); }
    // Retains `object` (null is kept as a null entry).
    void push(T* object) { items_.emplace_back(object); }
    // Before index i; i must be at most count().
    void insert(std::size_t i, T* object) { items_.insert(items_.begin() + i, RefPtr<T>(object)); }
    // Removes the first occurrence; returns whether it was there.
    bool remove(T* object)
    {
        auto it = std::find(items_.begin(), items_.end(), object);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    bool contains(T* object) const { return std::find(items_.begin(), items_.end(), object) != items_.end(); }
    // Releases every entry (an object only held here is freed at once).
    void clear() { items_.clear(); }
    // Both indices must be below count().
    void swap(std::size_t i, std::size_t j) { std::swap(items_[i], items_[j]); }
    void reserve(std::size_t n) { items_.reserve(n); }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::vector<RefPtr<T>> items_;
};

// An int in a Ref.
class Integer : public Ref {
public:
    static Integer* create(int value);  // auto-released
    int value() const { return value_; }

private:
    explicit Integer(int v) : value_(v) {}
    int value_;
};

// A text in a Ref, read as a number or a flag on request.
class String : public Ref {
public:
    static String* create(std::string text);  // auto-released
    const std::string& text() const { return text_; }
    // Leading integer of the text (strtol rules); 0 when there is none.
    int intValue() const;
    // Leading number of the text (strtod rules); 0 when there is none.
    float floatValue() const;
    double doubleValue() const;  // the same in double
    // "true", "yes" or a non-zero number: true.
    bool boolValue() const;

private:
    explicit String(std::string t) : text_(std::move(t)) {}
    std::string text_;
};

// Parses the leading integer / number of a text; 0 when there is none (an
// integer out of int's range is clamped to it).
int parseInt(const std::string& text);
double parseDouble(const std::string& text);

}  // namespace eng
