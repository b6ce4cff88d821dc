/*
 * Replaces the C and C++ allocation functions of the program to count how many allocations come
 * from its own code and how many from elsewhere. The C functions take their caller's return
 * address and look it up in a table of code ranges, which initAllocationCounter fills once;
 * operator new counts as ours without a lookup. Each then goes straight to glibc's allocator, so
 * no allocation is counted twice. With a trace file open, each allocation of ours also writes its
 * call stack. Until the table is filled, calls to the C functions count as other.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <initializer_list>
#include <link.h>
#include <new>
#include <unistd.h>

extern "C" {
// glibc's own entry points. The replacements below must call these, since calling malloc or free
// by name would come back to themselves.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace bench {
namespace {

// Half open: `end` is the first address past the segment.
struct Range {
    std::uintptr_t begin, end;
};

// Fixed storage: the counter must not allocate while it is being set up.
constexpr int kMaxRanges = 64;
// Written only during set-up and published by the store to g_ourCount, so readers need no lock as
// long as set-up runs once.
Range g_ours[kMaxRanges];
std::atomic<int> g_ourCount{0};
std::atomic<std::size_t> g_oursAllocations{0};
std::atomic<std::size_t> g_otherAllocations{0};

// ALLOCATION_TRACE=FILE: the call stack of each of our allocations.
int g_traceFd = -1;
thread_local bool t_tracing = false;  // the tracer's own calls are not traced

// One block per allocation: "MODULE+0xOFFSET" per caller, then "--", in one
// write so that the threads' blocks do not interleave; no heap is used.
__attribute__((noinline)) void traceOurs()
{
    // The flag stops endless recursion should backtrace or dladdr allocate: such an allocation is
    // still counted but not traced.
    if (g_traceFd < 0 || t_tracing) return;
    t_tracing = true;
    void* frames[24];
    const int count = backtrace(frames, 24);
    char text[24 * 160 + 4];
    std::size_t used = 0;
    for (int i = 1; i < count; ++i) {  // past the tracer itself
        Dl_info module{};
        const bool known = dladdr(frames[i], &module) && module.dli_fname;
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        const auto base = known ? reinterpret_cast<std::uintptr_t>(module.dli_fbase) : 0;
        // Return addresses point just past the call. With a base of 0x1000 and a return address of
        // 0x1235 this prints 0x234, which lies within the call instruction. With no known module
        // the base is 0 and the name is "?".
        const int n = std::snprintf(text + used, sizeof text - used, "%s+0x%zx\n", known ? module.dli_fname : "?",
                                    static_cast<std::size_t>(address - base - 1));  // the call, not the return
        // A line that does not fit is dropped whole: `used` is not advanced, so the end mark
        // overwrites the cut text. The 4 bytes held back leave room for that mark.
        if (n <= 0 || used + static_cast<std::size_t>(n) >= sizeof text - 4) break;
        used += static_cast<std::size_t>(n);
    }
    std::memcpy(text + used, "--\n", 3);
    (void)!write(g_traceFd, text, used + 3);
    t_tracing = false;
}

bool isOurs(const void* caller)
{
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    // Acquire pairs with the release store in initAllocationCounter: whoever sees the count also
    // sees the ranges filled in.
    const int n = g_ourCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (address >= g_ours[i].begin && address < g_ours[i].end) return true;
    return false;
}

// `caller` must be taken in the replaced function itself; a return address read in here would
// point into this file.
void countMalloc(const void* caller)
{
    if (isOurs(caller)) {
        g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
        traceOurs();
    } else
        g_otherAllocations.fetch_add(1, std::memory_order_relaxed);
}

// The executable (empty name) and the libraries our own code calls into.
bool isOurModule(const char* name)
{
    if (!name || !*name) return true;
    // Matches any part of the path. The dot in "libz." keeps libzstd from matching.
    for (const char* library : {"libstdc++", "libpng", "libz.", "libbox2d", "libpugixml"})
        if (std::strstr(name, library)) return true;
    return false;
}

// Called by dl_iterate_phdr for each loaded module; returning 0 asks for the next one. Ranges
// beyond kMaxRanges are left out, and callers in them count as other.
int collectRanges(dl_phdr_info* info, std::size_t, void* data)
{
    int& count = *static_cast<int*>(data);
    if (!isOurModule(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum && count < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        // Return addresses lie in code, so only loaded, executable segments matter.
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        // Segment addresses are relative to where the module was loaded: loaded at 0x7000 with
        // p_vaddr 0x1000 and p_memsz 0x500, the range is 0x8000 up to but not including 0x8500.
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        g_ours[count++] = Range{begin, begin + segment.p_memsz};
    }
    return 0;
}

void* newAllocation(std::size_t size)
{
    g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
    traceOurs();
    // operator new must return a non-null pointer even for size 0, so at least one byte is
    // requested.
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* alignedNewAllocation(std::size_t size, std::align_val_t alignment)
{
    g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
    traceOurs();
    if (void* p = __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1)) return p;
    throw std::bad_alloc();
}

// A copy of `length` bytes of `text` and a terminator, counted for `caller`
// (the C library's own strdup would book it to itself).
char* duplicate(const char* text, std::size_t length, const void* caller)
{
    countMalloc(caller);
    // One more byte for the terminator: "abc" takes 4.
    auto* copy = static_cast<char*>(__libc_malloc(length + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

void initAllocationCounter()
{
    int count = 0;
    // Sees only the modules loaded by now. A library opened later is not in the table, so its
    // calls to malloc count as other.
    dl_iterate_phdr(collectRanges, &count);
    g_ourCount.store(count, std::memory_order_release);
    if (const char* trace = std::getenv("ALLOCATION_TRACE")) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before the first traced allocation
        // If the file cannot be opened the descriptor is -1, which leaves tracing off while
        // counting goes on.
        g_traceFd = open(trace, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    }
}

AllocationCounts allocationCounts()
{
    // Two separate loads: while other threads allocate, the pair need not belong to a single
    // moment.
    return {g_oursAllocations.load(std::memory_order_relaxed), g_otherAllocations.load(std::memory_order_relaxed)};
}

}  // namespace bench

extern "C" {

void* malloc(std::size_t size)
{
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
    // Each call counts as one allocation, also when the block shrinks or stays where it is.
    bench::countMalloc(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    bench::countMalloc(__builtin_return_address(0));
    // A power of two has no bit in common with the number below it: 32 & 31 is 0, but 24 & 23 is
    // 16 and is refused. A refused call has already been counted, and `out` is left untouched.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    bench::countMalloc(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    bench::countMalloc(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

char* strdup(const char* text) { return bench::duplicate(text, std::strlen(text), __builtin_return_address(0)); }

char* strndup(const char* text, std::size_t most)
{
    // strnlen reads at most `most` bytes, so the text needs no terminator within them.
    return bench::duplicate(text, strnlen(text, most), __builtin_return_address(0));
}

// Frees are not counted, so the totals show allocations made, not memory in use.
void free(void* p) { __libc_free(p); }

}  // extern "C"

void* operator new(std::size_t size) { return bench::newAllocation(size); }
void* operator new[](std::size_t size) { return bench::newAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Repeats the counting instead of calling newAllocation, because this form reports failure by
    // returning null and must not throw.
    bench::g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
    bench::traceOurs();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return bench::alignedNewAllocation(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return bench::alignedNewAllocation(size, alignment);
}
// glibc's free also releases blocks from memalign, so the aligned forms need nothing of their own.
// Null is accepted, as delete requires.
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
