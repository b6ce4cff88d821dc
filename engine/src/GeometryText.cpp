// Text forms of points, sizes and rectangles: "{2,-2}", "{ -29.5,43.65 }",
// "{{2,2},{1280,800}}". A number is scanned here and converted in the
// classic locale, so the result does not depend on the process locale (and no
// floating-point std::from_chars is needed, which not every C++ library has).
#include "engine/GeometryText.h"
#include "engine/Geometry.h"
#include "engine/Log.h"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>

namespace eng {
namespace {

// A forward-only reader over text it does not own: the string must outlive the cursor and stay
// unchanged. A failed step does not rewind what earlier steps consumed, so callers give up at the
// first failure.
class TextCursor {
public:
    explicit TextCursor(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

    void skipSpaces()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) ++p_;
    }
    // Leading spaces are consumed even when the character does not match; the mismatching
    // character itself stays unread.
    bool expect(char c)
    {
        skipSpaces();
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // [+-]digits[.digits][(e|E)[+-]digits], with a digit before or after the point.
    bool number(float& out)
    {
        skipSpaces();
        const char* start = p_;
        const char* q = p_;
        if (q < end_ && (*q == '+' || *q == '-')) ++q;
        const char* digits = q;
        q = skipDigits(q);
        // Digits on either side of the point are enough: "5." and ".5" pass, while "." and a lone
        // sign fail.
        bool any = q != digits;
        if (q < end_ && *q == '.') {
            const char* fraction = ++q;
            q = skipDigits(q);
            any = any || q != fraction;
        }
        if (!any) return false;
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            const char* exponent = q + 1;
            if (exponent < end_ && (*exponent == '+' || *exponent == '-')) ++exponent;
            const char* exponentEnd = skipDigits(exponent);
            // The exponent is taken only if it has digits. In "2e" the number ends after the 2,
            // and the leftover "e" then fails the caller's next expect().
            if (exponentEnd != exponent) q = exponentEnd;
        }
        std::istringstream in(std::string(*start == '+' ? start + 1 : start, q));
        in.imbue(std::locale::classic());
        double value = 0;
        // A value too large for a double, such as 1e999, is refused here, so the whole text counts
        // as malformed.
        if (!(in >> value) || !std::isfinite(value)) return false;
        // The position and the output change only once conversion has succeeded.
        p_ = q;
        out = static_cast<float>(value);
        return true;
    }
    // "{a,b}"
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    // Lets callers reject trailing text: "{1,2} " is accepted, "{1,2}x" is not.
    bool atEnd()
    {
        skipSpaces();
        return p_ == end_;
    }

private:
    // Returns q itself when there is no digit, which is how number() detects an empty digit run.
    const char* skipDigits(const char* q) const
    {
        while (q < end_ && std::isdigit(static_cast<unsigned char>(*q))) ++q;
        return q;
    }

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
    // Returns a fresh value because p may be half filled: "{3,x}" has already set p.x to 3 when
    // the parse fails.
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
    // The && chain reads strictly left to right and stops at the first mismatch. For
    // "{{2,2},{1280,800}}" it takes the outer brace, the origin pair, the comma, the size pair and
    // the closing brace.
    if (cursor.expect('{') && cursor.pair(r.origin.x, r.origin.y) && cursor.expect(',') &&
        cursor.pair(r.size.width, r.size.height) && cursor.expect('}') && cursor.atEnd())
        return r;
    logMalformed("rect", text);
    return {};
}

}  // namespace eng
