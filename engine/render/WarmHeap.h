// Memory pages faulted in ahead for a software GL driver's texture storage.
//
// Mesa's software driver keeps a texture's pixels in memory it takes from
// malloc on the GL thread. A sheet's storage (11 to 12 MiB here) is big
// enough for glibc to map fresh pages for it, which the kernel zeroes at
// their first touch, inside glTexImage2D: most of what making a texture
// costs. A WarmHeap takes that off the GL thread:
//  - it has glibc serve blocks below 32 MiB from the main heap and keep up
//    to kKeptBytes of what is freed at its top, instead of handing it back
//    to the kernel (so the pages of a texture given back serve the next);
//  - it allocates `bytes` from the calling thread's heap (the GL thread's,
//    the main one) and has a worker thread touch every page meanwhile;
//  - handOver() waits for the worker and frees the block on the calling
//    thread, so that the driver's next storage lands on those pages;
//    handOverIfTouched() does it only once the worker is done.
//
//   WarmHeap first(WarmHeap::kFirstFrameBytes);   // before the window and the driver's load
//   ... make the context and the renderer ...
//   first.handOver();                            // before the first upload
//
// The pages stay with the process: what the textures of a screen do not use
// is resident all the same. Only with glibc's allocator; elsewhere (other C
// libraries, a sanitizer's allocator) it does nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace eng {

class WarmHeap {
public:
    // The first frame's textures: the title's sheet (11.9 MiB) and its font.
    static constexpr std::size_t kFirstFrameBytes = 16u << 20;
    // Touched after the first frame, for the screens after it: the three
    // play sheets and the front end's sheet made again when a game ends,
    // with room for the small blocks the heap cuts from the same space.
    static constexpr std::size_t kLaterBytes = 40u << 20;
    // Free heap above this at its top goes back to the kernel.
    static constexpr std::size_t kKeptBytes = 64u << 20;

    // At least what Mesa's software driver asks for the storage of a
    // width x height RGBA8 texture: rows of whole cache lines, whole
    // 4-row blocks, and room for its alignment.
    static std::size_t textureStorageBytes(int width, int height);

    explicit WarmHeap(std::size_t bytes);
    // Without a hand-over before it, the worker stops touching pages first.
    ~WarmHeap();
    WarmHeap(const WarmHeap&) = delete;
    WarmHeap& operator=(const WarmHeap&) = delete;

    // Waits for the pages to be touched and frees them; once.
    void handOver();
    // handOver() if the worker is done; true once handed over.
    bool handOverIfTouched();
    // Bytes taken and not handed over yet (0 where glibc's heap cannot be steered).
    std::size_t heldBytes() const;

private:
    std::vector<void*> blocks_;
    std::size_t blockBytes_ = 0;
    std::atomic<bool> touched_{false};
    std::atomic<bool> givenUp_{false};  // the worker stops touching
    std::thread toucher_;
};

}  // namespace eng
