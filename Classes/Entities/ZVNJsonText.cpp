/*
 * Writes a picojson value as text by walking it recursively and appending each piece to one shared
 * string. Numbers, objects and arrays are handled here so that the number format reaches every
 * depth; other kinds go to picojson's own serializer.
 */
#include "Entities/ZVNJsonText.h"

#include <cstdio>

std::string ZVNJsonText::serialize(const picojson::value& value)
{
    std::string out;
    append(value, out);
    return out;
}

void ZVNJsonText::append(const picojson::value& value, std::string& out)
{
    if (value.is<double>()) {
        // The largest finite double takes 309 digits, a point, six decimals and perhaps a sign,
        // which fits well within 512 bytes.
        char buffer[512];
        const int n = std::snprintf(buffer, sizeof buffer, "%f", value.get<double>());
        if (n > 0 && static_cast<size_t>(n) < sizeof buffer) {
            out.append(buffer, static_cast<size_t>(n));
        } else {
            out += value.serialize();  // beyond any score this game keeps
        }
    } else if (value.is<picojson::object>()) {
        out += '{';
        bool first = true;
        for (const auto& member : value.get<picojson::object>()) {
            // The comma goes before each member except the first, so an empty object comes out as
            // {} and no comma trails.
            if (!first) out += ',';
            first = false;
            // Wrapping the key in a value lets picojson add the quotes and escapes.
            out += picojson::value(member.first).serialize();
            out += ':';
            append(member.second, out);
        }
        out += '}';
    } else if (value.is<picojson::array>()) {
        out += '[';
        bool first = true;
        for (const auto& element : value.get<picojson::array>()) {
            if (!first) out += ',';
            first = false;
            append(element, out);
        }
        out += ']';
    } else {
        out += value.serialize();  // strings, bools and null as picojson writes them
    }
}
