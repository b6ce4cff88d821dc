// Boxed values and the text-to-number rules of property-list values.
#include "engine/Containers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace eng {

// The new object belongs to the autorelease pool, so a caller must retain it to keep it past the
// next drain.
Integer* Integer::create(int value)
{
    auto* boxed = new Integer(value);
    boxed->autorelease();
    return boxed;
}

String* String::create(std::string text)
{
    auto* boxed = new String(std::move(text));
    boxed->autorelease();
    return boxed;
}

int String::intValue() const { return parseInt(text_); }
float String::floatValue() const { return static_cast<float>(parseDouble(text_)); }
double String::doubleValue() const { return parseDouble(text_); }

bool String::boolValue() const
{
    // The words match in lower case only. Other text counts as a number, so "0.5" is true while
    // "TRUE" and empty text are false.
    if (text_ == "true" || text_ == "yes") return true;
    return parseDouble(text_) != 0.0;
}

int parseInt(const std::string& text)
{
    errno = 0;
    // Parsing stops at the first non-digit: "12.7" gives 12, and text without a leading number
    // gives 0.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Out-of-range text saturates instead of wrapping into a wrong number.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Unlike the geometry parser, strtod follows the process locale's decimal point.
double parseDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace eng
