/*
 * Replaces the process-wide allocation functions and sorts each request by its return address,
 * looked up in a table of executable address ranges. initAllocationCounter fills that table from
 * the loaded modules, and its count is published last, so lookups never see a half-written entry.
 * The operator new forms skip the lookup and add to our total directly. Totals only grow, so
 * callers subtract two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <link.h>
#include <new>

extern "C" {
// glibc's own entry points: calling malloc from the replacements below would recurse into them.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace bench {
namespace {

struct Range {
    std::uintptr_t begin, end;
};

// Fixed storage: the counter must not allocate while it is being set up.
constexpr int kMaxRanges = 64;
Range g_ours[kMaxRanges];
std::atomic<int> g_ourCount{0};
std::atomic<std::size_t> g_oursAllocations{0};
std::atomic<std::size_t> g_otherAllocations{0};

bool isOurs(const void* caller)
{
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    const int n = g_ourCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (address >= g_ours[i].begin && address < g_ours[i].end) return true;
    return false;
}

void countMalloc(const void* caller)
{
    if (isOurs(caller))
        g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
    else
        g_otherAllocations.fetch_add(1, std::memory_order_relaxed);
}

// The executable (empty name) and the libraries our own code calls into.
bool isOurModule(const char* name)
{
    if (!name || !*name) return true;
    // The dot in "libz." keeps names such as libzstd.so from matching.
    for (const char* library : {"libstdc++", "libpng", "libz.", "libbox2d", "libpugixml"})
        if (std::strstr(name, library)) return true;
    return false;
}

int collectRanges(dl_phdr_info* info, std::size_t, void* data)
{
    int& count = *static_cast<int*>(data);
    // Returning 0 tells dl_iterate_phdr to go on to the next module.
    if (!isOurModule(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum && count < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        // Return addresses lie in code, so only loaded executable segments matter.
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        // p_vaddr is relative to the module's load address: 0x7f0000000000 + 0x1000 begins at
        // 0x7f0000001000.
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        g_ours[count++] = Range{begin, begin + segment.p_memsz};
    }
    return 0;
}

void* newAllocation(std::size_t size)
{
    g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
    // Goes past the malloc replacement so that one new isn't counted twice; a size of 0 becomes 1
    // because new must return a non-null pointer.
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void initAllocationCounter()
{
    int count = 0;
    dl_iterate_phdr(collectRanges, &count);
    g_ourCount.store(count, std::memory_order_release);
}

AllocationCounts allocationCounts()
{
    return {g_oursAllocations.load(std::memory_order_relaxed), g_otherAllocations.load(std::memory_order_relaxed)};
}

}  // namespace bench

extern "C" {

void* malloc(std::size_t size)
{
    // The return address must be taken here; inside countMalloc it could point back into this
    // function.
    bench::countMalloc(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    bench::countMalloc(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size)
{
    // Counts every call, even one that shrinks the block or fails.
    bench::countMalloc(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

}  // extern "C"

void* operator new(std::size_t size) { return bench::newAllocation(size); }
void* operator new[](std::size_t size) { return bench::newAllocation(size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
