// The allocation counter as a library to preload into a program of ours
// (LD_PRELOAD): at exit it prints "allocations: ours N others M" on standard
// error. bench/desktop-allocations.sh runs the desktop player and tobrix-sim
// with it over scripts that differ only in their last frames.
#include "AllocationCounter.h"

#include <cstdio>

namespace {

__attribute__((constructor)) void startCounting() { bench::initAllocationCounter(); }

__attribute__((destructor)) void printCounts()
{
    const bench::AllocationCounts counts = bench::allocationCounts();
    std::fprintf(stderr, "allocations: ours %zu others %zu\n", counts.ours, counts.others);
}

}  // namespace
