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

// Reads `text`, which must hold exactly one value (blanks around it allowed),
// into `out`. Returns "" on success, else what is wrong: a syntax error,
// nesting beyond `maxDepth`, or text after the value (an error, not ignored:
// no stored file has any). A number beyond the double range reads as the
// largest double of its sign, so the caller's own range check refuses that
// one value rather than the parser the whole document. Never throws; on an
// error `out` is unspecified.
std::string parse(const std::string& text, picojson::value& out, std::size_t maxDepth = kMaxDepth);

}  // namespace eng::json
