// What a WarmHeap leaves for the GL driver: a block the size of a sheet's
// storage, taken on the same thread after the hand-over, comes from the heap
// on pages already in memory, and stays there when it is freed.
#include "render/WarmHeap.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// The title sheet's storage as Mesa's software driver asks for it: 64-byte aligned.
constexpr std::size_t kSheetBytes = 11493376;
constexpr std::size_t kDriverAlignment = 64;

// Pages of [from, from + bytes) in memory; 0 when the range is not mapped.
std::size_t residentPages(const void* from, std::size_t bytes)
{
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(from) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(from) + bytes;
    std::vector<unsigned char> pages((end - start + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(start), end - start, pages.data()) != 0) return 0;
    std::size_t resident = 0;
    for (unsigned char flags : pages) resident += flags & 1;
    return resident;
}

std::size_t pagesOf(const void* from, std::size_t bytes)
{
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(from) & ~(page - 1);
    return (reinterpret_cast<std::uintptr_t>(from) + bytes - start + page - 1) / page;
}

enum class HandOver { Waiting, OnceTouched };

class WarmHeapTest : public ::testing::TestWithParam<HandOver> {};

TEST_P(WarmHeapTest, ASheetsStorageAfterTheHandOverIsOnPagesInMemoryAndStaysThere)
{
    eng::WarmHeap warm(eng::WarmHeap::kFirstFrameBytes);
    if (warm.heldBytes() == 0) GTEST_SKIP() << "malloc here is not glibc's own (a sanitizer's allocator)";
    EXPECT_GE(warm.heldBytes(), eng::WarmHeap::kFirstFrameBytes);
    if (GetParam() == HandOver::Waiting) {
        warm.handOver();
    } else {
        while (!warm.handOverIfTouched()) std::this_thread::yield();  // the worker is done by itself
    }
    EXPECT_EQ(warm.heldBytes(), 0u);
    EXPECT_TRUE(warm.handOverIfTouched()) << "handed over once, for good";

    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void* storage = nullptr;
    ASSERT_EQ(posix_memalign(&storage, kDriverAlignment, kSheetBytes), 0);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "mapped on its own, on fresh pages";
    const std::size_t pages = pagesOf(storage, kSheetBytes);
    EXPECT_EQ(residentPages(storage, kSheetBytes), pages) << "the driver would fault its pages in";
    std::free(storage);
    EXPECT_EQ(residentPages(storage, kSheetBytes), pages) << "freed pages went back to the kernel";
}

INSTANTIATE_TEST_SUITE_P(HandOvers, WarmHeapTest, ::testing::Values(HandOver::Waiting, HandOver::OnceTouched),
                         [](const ::testing::TestParamInfo<HandOver>& info) {
                             return info.param == HandOver::Waiting ? "Waiting" : "OnceTouched";
                         });

TEST(WarmHeapNothingTest, NoBytesHoldNothingAndAreHandedOverAtOnce)
{
    eng::WarmHeap none(0);
    EXPECT_EQ(none.heldBytes(), 0u);
    EXPECT_TRUE(none.handOverIfTouched());
}

}  // namespace
