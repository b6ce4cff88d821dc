/*
 * Stateless helpers that cycle through the bird order and filter visit delays.
 */
#include "Rules/Visitors.h"

namespace rules {

int nextBirdIndex(int index, std::size_t count)
{
    const int next = index + 1;
    return next >= static_cast<int>(count) ? 0 : next;
}

bool booksVisit(double seconds) { return seconds > 0; }

}  // namespace rules
