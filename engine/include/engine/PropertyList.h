// XML property lists read into values.
//
// A Value is a plist node: string, integer, real, bool, array or dictionary.
// Dictionaries iterate in key order. Reading never fails loudly: a missing or
// broken file, or one nesting dictionaries and arrays deeper than 32 levels,
// yields an empty dictionary and one log line.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Value {
public:
    enum class Type { None, String, Integer, Real, Bool, Array, Dictionary };
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;

    Value() = default;  // Type::None: what a missing key or a failed read gives
    static Value fromString(std::string s);
    static Value fromInteger(long long v);
    static Value fromReal(double v);
    static Value fromBool(bool v);
    static Value fromArray(Array a);
    static Value fromDictionary(Dictionary d);

    // What the value holds; the from* factory that made it decides.
    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDictionary() const { return type_ == Type::Dictionary; }
    bool isArray() const { return type_ == Type::Array; }

    // Conversions as property-list readers expect: numbers from strings are
    // parsed, bools read as 0/1, anything else gives 0 / "" / empty.
    std::string asString() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    const Array& asArray() const;            // empty for non-arrays
    const Dictionary& asDictionary() const;  // empty for non-dictionaries

    // Dictionary member, or a None value when absent / not a dictionary.
    const Value& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

private:
    Type type_ = Type::None;
    std::string string_;
    long long integer_ = 0;
    double real_ = 0;
    bool bool_ = false;
    std::shared_ptr<const Array> array_;
    std::shared_ptr<const Dictionary> dictionary_;
};

namespace plist {
// Root dictionary of a property-list file found through FileUtils; empty (and
// logged) when the file is missing, broken or its root is not a dictionary.
Value::Dictionary readDictionaryFile(const std::string& name);
// Same from XML text already in memory; `origin` names it in log lines.
Value::Dictionary parseDictionary(const std::string& xml, const std::string& origin);
}  // namespace plist

}  // namespace eng
