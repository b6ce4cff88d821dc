// JSON documents read from storage, with a limit on how deeply they nest.
//
// A stored file can hold anything a device kept: objects or arrays nested tens
// of thousands deep would exhaust the stack of a recursive reader, so reading
// stops at a small depth, far beyond what our documents use.
#pragma once

#include <picojson.h>

#include <cstddef>
#include <string>

namespace eng::json {

// Objects and arrays nest at most this deep (a top-level object is depth 1).
constexpr std::size_t kMaxDepth = 16;

// Reads `text` into `out`. Returns "" on success, else what is wrong: a syntax
// error, nesting beyond `maxDepth`, a number beyond the double range. Never
// throws; `out` is then unspecified.
std::string parse(const std::string& text, picojson::value& out, std::size_t maxDepth = kMaxDepth);

}  // namespace eng::json
