#include "render/WarmHeap.h"

#include <cstdlib>
#include <system_error>

// glibc's own allocator only: a sanitizer's stands in front of it.
#if defined(__GLIBC__) && !defined(TOBRIX_SANITIZED)
#define TOBRIX_STEERS_GLIBC_HEAP 1
#include <malloc.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

#ifdef TOBRIX_STEERS_GLIBC_HEAP
// glibc maps blocks from this size up; 32 MiB is the most it allows on 64-bit.
constexpr std::size_t kHeapBlockLimit = 32u << 20;
// Blocks below that limit, taken one after the other: they lie side by side in the heap.
constexpr std::size_t kMostBlockBytes = 16u << 20;

bool steerHeap()
{
    static const bool steered = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit)) == 1 &&
                                mallopt(M_TRIM_THRESHOLD, static_cast<int>(WarmHeap::kKeptBytes)) == 1;
    return steered;
}

void touchPages(const std::vector<void*>& blocks, std::size_t blockBytes, const std::atomic<bool>& stop)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (void* block : blocks) {
        auto* bytes = static_cast<volatile unsigned char*>(block);
        for (std::size_t at = 0; at < blockBytes; at += page) {
            if (stop.load(std::memory_order_relaxed)) return;
            bytes[at] = 0;
        }
    }
}
#endif

}  // namespace

std::size_t WarmHeap::textureStorageBytes(int width, int height)
{
    constexpr std::size_t kCacheLine = 64, kBlockRows = 4, kSlack = 64u << 10;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 4 + kCacheLine - 1) / kCacheLine * kCacheLine;
    const std::size_t rows = (static_cast<std::size_t>(height) + kBlockRows - 1) / kBlockRows * kBlockRows;
    return rowBytes * rows + kSlack;
}

WarmHeap::WarmHeap(std::size_t bytes)
{
#ifdef TOBRIX_STEERS_GLIBC_HEAP
    if (bytes == 0 || !steerHeap()) {
        touched_ = true;
        return;
    }
    const std::size_t count = (bytes + kMostBlockBytes - 1) / kMostBlockBytes;
    blockBytes_ = (bytes + count - 1) / count;
    for (std::size_t i = 0; i < count; ++i) {
        void* block = std::malloc(blockBytes_);
        if (!block) break;
        blocks_.push_back(block);
    }
    try {
        toucher_ = std::thread([this] {
            touchPages(blocks_, blockBytes_, givenUp_);
            touched_ = true;
        });
    } catch (const std::system_error&) {
        touched_ = true;  // no thread to spare: the driver touches the pages itself, as without this
    }
#else
    (void)bytes;
    touched_ = true;
#endif
}

WarmHeap::~WarmHeap()
{
    givenUp_ = true;  // not handed over: the worker's pages would go unused (a queued texture given back, the exit)
    handOver();
}

void WarmHeap::handOver()
{
    if (toucher_.joinable()) toucher_.join();
    // Newest first: each merges with the heap's top, or with the one freed before it.
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) std::free(*block);
    blocks_.clear();
}

bool WarmHeap::handOverIfTouched()
{
    if (!touched_) return false;
    handOver();
    return true;
}

std::size_t WarmHeap::heldBytes() const { return blocks_.size() * blockBytes_; }

}  // namespace eng
