// Text forms of points, sizes and rectangles: "{2,-2}", "{ -29.5,43.65 }",
// "{{2,2},{1280,800}}". Numbers are read with std::from_chars, so the result
// does not depend on the process locale.
#include "engine/GeometryText.h"
#include "engine/Geometry.h"
#include "engine/Log.h"

#include <charconv>
#include <cmath>

namespace eng {
namespace {

class TextCursor {
public:
    explicit TextCursor(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

    void skipSpaces()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) ++p_;
    }
    bool expect(char c)
    {
        skipSpaces();
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    bool number(float& out)
    {
        skipSpaces();
        if (p_ < end_ && *p_ == '+') ++p_;  // from_chars takes no leading '+'
        double value = 0;
        auto result = std::from_chars(p_, end_, value, std::chars_format::general);
        if (result.ec != std::errc() || !std::isfinite(value)) return false;
        p_ = result.ptr;
        out = static_cast<float>(value);
        return true;
    }
    // "{a,b}"
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd()
    {
        skipSpaces();
        return p_ == end_;
    }

private:
    const char* p_;
    const char* end_;
};

void logMalformed(const char* what, const std::string& text)
{
    log("Geometry: malformed %s text \"%s\"; using zero", what, text.c_str());
}

}  // namespace

Point pointFromString(const std::string& text)
{
    TextCursor cursor(text);
    Point p;
    if (cursor.pair(p.x, p.y) && cursor.atEnd()) return p;
    logMalformed("point", text);
    return {};
}

Size sizeFromString(const std::string& text)
{
    TextCursor cursor(text);
    Size s;
    if (cursor.pair(s.width, s.height) && cursor.atEnd()) return s;
    logMalformed("size", text);
    return {};
}

Rect rectFromString(const std::string& text)
{
    TextCursor cursor(text);
    Rect r;
    if (cursor.expect('{') && cursor.pair(r.origin.x, r.origin.y) && cursor.expect(',') &&
        cursor.pair(r.size.width, r.size.height) && cursor.expect('}') && cursor.atEnd())
        return r;
    logMalformed("rect", text);
    return {};
}

}  // namespace eng
