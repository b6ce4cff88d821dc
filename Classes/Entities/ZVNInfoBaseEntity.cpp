/*
 * Formats scores as text and gives the derived records a common start for reading JSON. A score is
 * cut to the set number of decimals, nudged up by a tiny margin and printed through a format
 * string built on the spot. The prefix, unit, decimals and order are plain settings that the
 * derived records share.
 */
#include "Entities/ZVNInfoBaseEntity.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"

namespace {
// 10^-6 as a float widened to double: the margin that keeps a truncated value
// from printing one below itself.
const double kFormatMargin = static_cast<double>(0.000001f);

std::string printToString(const char* format, double value, const char* unit)
{
    char buffer[512];
    // snprintf returns the full length needed, without the terminator, even when the text was cut.
    // A result of 512 or more therefore takes the second pass below, with one extra byte for the
    // terminator that resize then drops.
    int n = std::snprintf(buffer, sizeof buffer, format, value, unit);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, value, unit);
    text.resize(static_cast<size_t>(n));
    return text;
}
}  // namespace

ZVNInfoBaseEntity::ZVNInfoBaseEntity() = default;

std::string ZVNInfoBaseEntity::getPrefix() const { return prefix_; }
void ZVNInfoBaseEntity::setPrefix(const std::string& prefix) { prefix_ = prefix; }
std::string ZVNInfoBaseEntity::getUnit() const { return unit_; }
void ZVNInfoBaseEntity::setUnit(const std::string& unit) { unit_ = unit; }
int ZVNInfoBaseEntity::getDecimals() const { return decimals_; }
void ZVNInfoBaseEntity::setDecimals(int decimals) { decimals_ = decimals; }
ScoreOrder ZVNInfoBaseEntity::getOrder() const { return order_; }
void ZVNInfoBaseEntity::setOrder(ScoreOrder order) { order_ = order; }

int ZVNInfoBaseEntity::getFixedPointRate(int n)
{
    // A 32-bit int holds the result up to n = 9.
    int rate = 1;
    for (int i = 0; i < n; ++i) rate *= 10;
    return rate;
}

std::string ZVNInfoBaseEntity::getFormattedScore(double score, bool withUnit)
{
    const double rate = static_cast<double>(getFixedPointRate(decimals_));
    // With 2 decimals, 12.345 becomes 1234.5, floors to 1234 and gives 12.34; without the floor,
    // printing could round up.
    const double value = std::floor(rate * score) / rate + kFormatMargin;
    char format[32];
    // The doubled percent signs come out single: 2 decimals give "%.2f%s", the last part taking
    // the unit or an empty string.
    std::snprintf(format, sizeof format, "%%.%df%%s", decimals_);
    return printToString(format, value, withUnit ? unit_.c_str() : "");
}

std::string ZVNInfoBaseEntity::getFormattedScoreDef(bool withUnit)
{
    return std::string("---") + (withUnit ? unit_ : std::string());
}

std::string ZVNInfoBaseEntity::getNameWithPrefix(const std::string& name)
{
    std::string text = prefix_ + name;
    eng::log("%s", text.c_str());
    return text;
}

const picojson::object* ZVNInfoBaseEntity::membersToRead(const picojson::value& value)
{
    skippedMembers_ = 0;
    if (value.is<picojson::null>()) return nullptr;  // a missing record: nothing stored, nothing lost
    if (!value.is<picojson::object>()) {
        skippedMembers_ = 1;
        return nullptr;
    }
    // Points into the caller's value, which must outlive the reading.
    return &value.get<picojson::object>();
}
