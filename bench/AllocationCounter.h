// Counts every heap allocation of the process: operator new and new[] (the
// aligned and nothrow ones too) as well as malloc, calloc, realloc,
// posix_memalign, aligned_alloc, memalign, strdup and strndup (each forwarded
// to the C library's own allocator), split by who asked.
//
// "Ours" is every operator new (the driver is C and allocates with malloc)
// and every other allocation called from the benchmark executable
// itself (the engine and the game are linked into it) or from the libraries
// our code calls (the C++ library, libpng, zlib, Box2D, pugixml). "Others" is
// what the rest allocates, in practice the GL driver.
//
// With ALLOCATION_TRACE=FILE in the environment, the call stack of each of our
// allocations goes to FILE as it is made (bench/allocation-stacks.py tells two
// such traces apart, stack by stack).
#pragma once

#include <cstddef>

namespace bench {

struct AllocationCounts {
    std::size_t ours = 0;
    std::size_t others = 0;
};

// Reads the address ranges of our code; call once at the start of main
// (before that, every malloc counts as others).
void initAllocationCounter();
AllocationCounts allocationCounts();

}  // namespace bench
