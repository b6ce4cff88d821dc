// Compact JSON text of a picojson value with every number printed as "%f"
// (six decimals, 3 -> 3.000000), the saved document's number format. Strings,
// bools, null and key order (byte order) are picojson's own.
#pragma once

#include <string>

#include <picojson.h>

class ZVNJsonText {
public:
    static std::string serialize(const picojson::value& value);

private:
    static void append(const picojson::value& value, std::string& out);
};
