// JSON reading through picojson's parser with our own depth-limited context
// (picojson's default context limits the nesting of arrays only).
#include "engine/Json.h"

#include <stdexcept>

namespace eng::json {
namespace {

// Builds one value; each object or array takes one level of what is left.
class DepthLimitedContext {
public:
    // The level count is kept by value, so each nested value works on its own copy, while the
    // tooDeep flag is shared with the whole parse through the pointer.
    DepthLimitedContext(picojson::value* out, std::size_t levelsLeft, bool* tooDeep)
        : out_(out), levelsLeft_(levelsLeft), tooDeep_(tooDeep)
    {}

    bool set_null()
    {
        *out_ = picojson::value();
        return true;
    }
    bool set_bool(bool b)
    {
        *out_ = picojson::value(b);
        return true;
    }
#ifdef PICOJSON_USE_INT64
    bool set_int64(int64_t i)
    {
        *out_ = picojson::value(i);
        return true;
    }
#endif
    bool set_number(double f)
    {
        *out_ = picojson::value(f);  // throws std::overflow_error for infinities
        return true;
    }
    // The value becomes an empty string first, so picojson can append the characters straight into
    // its final place.
    template <typename Iter>
    bool parse_string(picojson::input<Iter>& in)
    {
        *out_ = picojson::value(picojson::string_type, false);
        return picojson::_parse_string(out_->get<std::string>(), in);
    }

    bool parse_array_start()
    {
        if (!enterLevel()) return false;
        *out_ = picojson::value(picojson::array_type, false);
        return true;
    }
    template <typename Iter>
    bool parse_array_item(picojson::input<Iter>& in, std::size_t)
    {
        picojson::array& items = out_->get<picojson::array>();
        // A null is stored first and then parsed over in place. The pointer to it stays valid
        // because the next push_back comes only after this item is finished.
        items.push_back(picojson::value());
        // The item starts with what this array has left, and siblings do not use up each other's
        // levels. With maxDepth 2, [[1],[2]] passes: the root goes from 2 to 1 and each inner
        // array from 1 to 0. In [[[1]]] the third array finds 0 and is refused.
        DepthLimitedContext item(&items.back(), levelsLeft_, tooDeep_);
        return picojson::_parse(item, in);
    }
    bool parse_array_stop(std::size_t) { return true; }

    bool parse_object_start()
    {
        if (!enterLevel()) return false;
        *out_ = picojson::value(picojson::object_type, false);
        return true;
    }
    template <typename Iter>
    bool parse_object_item(picojson::input<Iter>& in, const std::string& key)
    {
        // A repeated key finds the existing entry again and overwrites it, so the last one wins.
        DepthLimitedContext member(&out_->get<picojson::object>()[key], levelsLeft_, tooDeep_);
        return picojson::_parse(member, in);
    }
    bool parse_object_stop() { return true; }

private:
    // Takes one level, or sets the flag and makes the parse fail. Numbers, strings, booleans and
    // null take none.
    bool enterLevel()
    {
        if (levelsLeft_ == 0) {
            *tooDeep_ = true;
            return false;
        }
        --levelsLeft_;
        return true;
    }

    picojson::value* out_;
    std::size_t levelsLeft_;
    bool* tooDeep_;
};

}  // namespace

// Returns an empty string on success, otherwise the error text. After a failure out may hold a
// partly built value.
std::string parse(const std::string& text, picojson::value& out, std::size_t maxDepth)
{
    bool tooDeep = false;
    std::string error;
    try {
        DepthLimitedContext root(&out, maxDepth, &tooDeep);
        picojson::_parse(root, text.begin(), text.end(), &error);
    } catch (const std::exception&) {
        return "number out of range";
    }
    // Checked before the parser's own text, because a refused level also makes picojson report a
    // syntax error that would hide the real cause.
    if (tooDeep) return "nested deeper than " + std::to_string(maxDepth) + " levels";
    return error;
}

}  // namespace eng::json
