// Property-list values and the XML reader (pugixml).
#include "engine/PropertyList.h"
#include "engine/Containers.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

// --- Value --------------------------------------------------------------------

Value Value::fromString(std::string s)
{
    Value v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

Value Value::fromInteger(long long i)
{
    Value v;
    v.type_ = Type::Integer;
    v.integer_ = i;
    return v;
}

Value Value::fromReal(double d)
{
    Value v;
    v.type_ = Type::Real;
    v.real_ = d;
    return v;
}

Value Value::fromBool(bool b)
{
    Value v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

Value Value::fromArray(Array a)
{
    Value v;
    v.type_ = Type::Array;
    // The array is held as shared and const, so copies of a Value can point to the same items
    // without one copy changing another's.
    v.array_ = std::make_shared<const Array>(std::move(a));
    return v;
}

Value Value::fromDictionary(Dictionary d)
{
    Value v;
    v.type_ = Type::Dictionary;
    v.dictionary_ = std::make_shared<const Dictionary>(std::move(d));
    return v;
}

// Arrays, dictionaries and values of no listed type give an empty string, which a caller can't
// tell from a real empty string.
std::string Value::asString() const
{
    switch (type_) {
        case Type::String:
            return string_;
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Real: {
            // The shortest of 15 or 17 digits that reads back as the same number.
            char text[32];
            // 0.1 reads back from 15 digits and stays "0.1"; the sum 0.1 + 0.2 does not, and
            // becomes "0.30000000000000004". The longest 17-digit form, with sign and exponent,
            // still fits the buffer.
            std::snprintf(text, sizeof text, "%.15g", real_);
            if (std::strtod(text, nullptr) != real_) std::snprintf(text, sizeof text, "%.17g", real_);
            return text;
        }
        case Type::Bool:
            return bool_ ? "true" : "false";
        default:
            return {};
    }
}

double Value::asDouble() const
{
    switch (type_) {
        case Type::String:
            // Reads the leading number and ignores what follows: "12px" gives 12, and text without
            // a number gives 0.
            return std::strtod(string_.c_str(), nullptr);
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Real:
            return real_;
        case Type::Bool:
            return bool_ ? 1.0 : 0.0;
        default:
            return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

namespace {

// Numbers outside int's range saturate instead of wrapping (or, for reals,
// being undefined); a NaN gives 0.
int saturatedInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

int saturatedInt(double v)
{
    if (std::isnan(v)) return 0;
    // The limits are tested before the cast, because casting a double outside int's range is
    // undefined. 3e9 gives INT_MAX; in-range values drop their fraction, so -2.7 gives -2.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

int Value::asInt() const
{
    switch (type_) {
        case Type::String:
            return parseInt(string_);
        case Type::Integer:
            return saturatedInt(integer_);
        case Type::Real:
            return saturatedInt(real_);
        case Type::Bool:
            return bool_ ? 1 : 0;
        default:
            return 0;
    }
}

bool Value::asBool() const
{
    switch (type_) {
        case Type::String:
            // The words are case-sensitive, and any other text counts as true only if it starts
            // with a nonzero number: "1" is true, while "0", "no" and "True" are false.
            return string_ == "true" || string_ == "yes" || std::strtod(string_.c_str(), nullptr) != 0.0;
        case Type::Integer:
            return integer_ != 0;
        case Type::Real:
            return real_ != 0.0;
        case Type::Bool:
            return bool_;
        default:
            return false;
    }
}

const Value::Array& Value::asArray() const
{
    // A static empty array lets the function return a reference for every type, so callers can
    // loop over a missing or wrong-typed value without a check.
    static const Array empty;
    return array_ ? *array_ : empty;
}

const Value::Dictionary& Value::asDictionary() const
{
    static const Dictionary empty;
    return dictionary_ ? *dictionary_ : empty;
}

const Value& Value::operator[](const std::string& key) const
{
    // A missing key, or a lookup on something other than a dictionary, gives this shared empty
    // value. Lookups can therefore be chained: if "a" is missing, v["a"]["b"] is also empty.
    static const Value none;
    if (!dictionary_) return none;
    auto it = dictionary_->find(key);
    return it == dictionary_->end() ? none : it->second;
}

// Tells an absent key from one whose value reads as zero or empty, which operator[] alone cannot
// show.
bool Value::has(const std::string& key) const { return dictionary_ && dictionary_->count(key) != 0; }

// --- XML reader ---------------------------------------------------------------

namespace {

// Dictionaries and arrays nest at most this deep (the root dictionary is
// level 1); our sheets and fonts use four. The reader recurses per level.
constexpr int kMaxPlistDepth = 32;

// Reads values below one root; a value nested too deep stops the whole read.
class PlistReader {
public:
    bool tooDeep() const { return tooDeep_; }

    Value::Dictionary readDictionary(const pugi::xml_node& dict)
    {
        Value::Dictionary entries;
        if (!enterLevel()) return entries;
        pugi::xml_node child = dict.first_child();
        while (child && !tooDeep_) {
            if (child.type() == pugi::node_element && std::strcmp(child.name(), "key") == 0) {
                std::string key = child.child_value();
                // Comments and text between a key and its value are stepped over.
                pugi::xml_node value = child.next_sibling();
                while (value && value.type() != pugi::node_element) value = value.next_sibling();
                // For key a, key b, string x, the entry a is dropped and b gets x. With no element
                // left, child becomes null and the loop ends.
                if (!value || std::strcmp(value.name(), "key") == 0) {
                    // A key with no value: keep going with the next key.
                    child = value;
                    continue;
                }
                // A repeated key overwrites the earlier entry. readValue() may come back here
                // through readDictionary() for nested containers.
                entries[key] = readValue(value);
                child = value.next_sibling();
            } else {
                // Anything that is not a key is skipped, including a value with no key before it.
                child = child.next_sibling();
            }
        }
        --depth_;
        return entries;
    }

private:
    // A refused level leaves depth_ unchanged, so callers return at once without decrementing it;
    // each success needs one decrement. With the limit at 32, the 33rd open container is refused.
    bool enterLevel()
    {
        if (depth_ >= kMaxPlistDepth) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

    Value readValue(const pugi::xml_node& node)
    {
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return Value::fromDictionary(readDictionary(node));
        if (std::strcmp(name, "array") == 0) {
            Value::Array items;
            if (!enterLevel()) return {};
            for (pugi::xml_node item = node.first_child(); item && !tooDeep_; item = item.next_sibling())
                if (item.type() == pugi::node_element) items.push_back(readValue(item));
            --depth_;
            return Value::fromArray(std::move(items));
        }
        // Dates and data blobs are kept as their text.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0)
            return Value::fromString(node.child_value());
        // Leading decimal digits only: "12abc" gives 12, empty text gives 0, and numbers too large
        // for long long stop at its limits.
        if (std::strcmp(name, "integer") == 0) return Value::fromInteger(std::strtoll(node.child_value(), nullptr, 10));
        if (std::strcmp(name, "real") == 0) return Value::fromReal(std::strtod(node.child_value(), nullptr));
        if (std::strcmp(name, "true") == 0) return Value::fromBool(true);
        if (std::strcmp(name, "false") == 0) return Value::fromBool(false);
        // An unknown element gives an empty value, but its key still enters the dictionary, so
        // has() reports it.
        return {};
    }

    int depth_ = 0;
    // Once set it stays set, which ends the loops at every level as the recursion unwinds.
    bool tooDeep_ = false;
};

}  // namespace

namespace plist {

// An empty result can mean failure or a dictionary without entries; only failures are logged.
// `origin` serves only to name the source in those messages.
Value::Dictionary parseDictionary(const std::string& xml, const std::string& origin)
{
    pugi::xml_document doc;
    // The extra flag keeps whitespace that is an element's sole content, so a string holding one
    // space is not read as empty.
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        log("PropertyList: \"%s\" is not well-formed XML (%s at byte %lld)", origin.c_str(), parsed.description(),
            static_cast<long long>(parsed.offset));
        return {};
    }
    pugi::xml_node root = doc.document_element();
    // Steps from the plist wrapper to its first element, passing over comments. A document whose
    // root is already a dict is accepted as well.
    if (root && std::strcmp(root.name(), "plist") == 0)
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!root || std::strcmp(root.name(), "dict") != 0) {
        log("PropertyList: \"%s\" has no dictionary at its root", origin.c_str());
        return {};
    }
    PlistReader reader;
    Value::Dictionary entries = reader.readDictionary(root);
    // What was read up to this point is incomplete, so all of it is dropped.
    if (reader.tooDeep()) {
        log("PropertyList: \"%s\" nests deeper than %d levels", origin.c_str(), kMaxPlistDepth);
        return {};
    }
    return entries;
}

Value::Dictionary readDictionaryFile(const std::string& name)
{
    std::string bytes;
    if (!FileUtils::instance().readFile(name, bytes)) return {};  // logged there
    return parseDictionary(bytes, name);
}

}  // namespace plist
}  // namespace eng
