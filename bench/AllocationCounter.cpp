#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <link.h>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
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
    for (const char* library : {"libstdc++", "libpng", "libz.", "libbox2d", "libpugixml"})
        if (std::strstr(name, library)) return true;
    return false;
}

int collectRanges(dl_phdr_info* info, std::size_t, void* data)
{
    int& count = *static_cast<int*>(data);
    if (!isOurModule(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum && count < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        g_ours[count++] = Range{begin, begin + segment.p_memsz};
    }
    return 0;
}

void* newAllocation(std::size_t size)
{
    g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* alignedNewAllocation(std::size_t size, std::align_val_t alignment)
{
    g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1)) return p;
    throw std::bad_alloc();
}

// A copy of `length` bytes of `text` and a terminator, counted for `caller`
// (the C library's own strdup would book it to itself).
char* duplicate(const char* text, std::size_t length, const void* caller)
{
    countMalloc(caller);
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
    bench::countMalloc(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    bench::countMalloc(__builtin_return_address(0));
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
    return bench::duplicate(text, strnlen(text, most), __builtin_return_address(0));
}

void free(void* p) { __libc_free(p); }

}  // extern "C"

void* operator new(std::size_t size) { return bench::newAllocation(size); }
void* operator new[](std::size_t size) { return bench::newAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    bench::g_oursAllocations.fetch_add(1, std::memory_order_relaxed);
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
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
