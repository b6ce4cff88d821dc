// When the visitors come, as plain decisions: which bird is next in the
// game's order, and whether a delay from the level table books a visit.
#pragma once

#include <cstddef>

namespace rules {

// The index of the bird after `index` in an order of `count` birds: the next
// one, back to 0 after the last (a fresh game's -1 gives 0).
int nextBirdIndex(int index, std::size_t count);

// Whether a level delay or interval books a visit: only a positive one does
// (0 is a value no level has set yet).
bool booksVisit(double seconds);

}  // namespace rules
