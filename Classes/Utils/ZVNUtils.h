// Small static helpers the whole game uses: screen size and centre, random
// numbers, shuffling and an angle helper.
#pragma once

#include "engine/Geometry.h"
#include "engine/Platform.h"

#include <cstddef>
#include <cstdint>
#include <utility>

class ZVNUtils {
public:
    // The director's window size in design pixels, read afresh at every call.
    static eng::Size getScreenSize();
    // Half the window size, read afresh at every call.
    static eng::Point getCenterPos();
    // min to max inclusive: min + (r mod (max - min + 1)) on unsigned 32-bit values.
    static int getRandom(int min, int max);
    // 180 - atan2(a.y - b.y, a.x - b.x) in degrees.
    static float getRotationByPoint(const eng::Point& a, const eng::Point& b);

    // In-place shuffle: for i from count-1 down to 0, swap i with r mod (i + 1).
    // Works on anything with size() and operator[] (std::vector) or count()/swap (eng::RefVector).
    template <class Array>
    static void shuffleArr(Array& array)
    {
        const std::size_t n = countOf(array);
        for (std::size_t k = n; k > 0; --k) {
            const std::size_t i = k - 1;
            const std::size_t j = static_cast<std::uint32_t>(nextRandom()) % static_cast<std::uint32_t>(i + 1);
            swapAt(array, j, i);
        }
    }

    // One 32-bit value from the platform's random source.
    static std::uint32_t nextRandom();

private:
    template <class A>
    static auto countOf(const A& a) -> decltype(a.size(), std::size_t())
    {
        return a.size();
    }
    template <class A>
    static auto countOf(const A& a) -> decltype(a.count(), std::size_t())
    {
        return a.count();
    }
    template <class A>
    static auto swapAt(A& a, std::size_t i, std::size_t j) -> decltype(a.swap(i, j), void())
    {
        a.swap(i, j);
    }
    template <class A>
    static auto swapAt(A& a, std::size_t i, std::size_t j) -> decltype(a[i], void())
    {
        using std::swap;
        swap(a[i], a[j]);
    }
};
