// The portable sin, cos and atan2 (engine/math) that Box2D and the game use
// in every build: as accurate as the C library's, with its special cases.
#include "PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

std::int64_t ordered(float f)  // floats in order as integers, for ulp distances
{
    std::int32_t i = 0;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? -static_cast<std::int64_t>(i & 0x7fffffff) : i;
}

std::int64_t ulps(float a, float b) { return std::llabs(ordered(a) - ordered(b)); }

float fromBits(std::uint32_t u)
{
    float f = 0.f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Against the C library's double functions rounded to float: never more
// than one float ulp away, and the nearest float nearly always.
template <typename Ours, typename Reference>
void sweep(float from, float to, Ours ours, Reference reference)
{
    int checked = 0, off = 0;
    for (std::uint32_t u = 0; u < 0x7f800000u; u += 4093) {
        for (float x : {fromBits(u), -fromBits(u)}) {
            if (x < from || x > to) continue;
            const float want = static_cast<float>(reference(static_cast<double>(x)));
            const float got = ours(x);
            ASSERT_LE(ulps(got, want), 1) << "x = " << x << " got " << got << " want " << want;
            ++checked;
            off += got != want;
        }
    }
    EXPECT_GT(checked, 100000);
    EXPECT_LT(off, checked / 10000 + 1) << off << " of " << checked << " not the nearest float";
}

TEST(PortableMath, SinAsAccurateAsTheLibrary)
{
    sweep(-1e4f, 1e4f, tobrix_sinf, [](double x) { return std::sin(x); });
}

TEST(PortableMath, CosAsAccurateAsTheLibrary)
{
    sweep(-1e4f, 1e4f, tobrix_cosf, [](double x) { return std::cos(x); });
}

TEST(PortableMath, Atan2AsAccurateAsTheLibrary)
{
    // y over a sweep, x in a few magnitudes and both signs: every quadrant.
    for (float x : {1.f, -1.f, 0.37f, -2.5f, 1e3f, -1e-3f}) {
        sweep(
            -1e5f, 1e5f, [x](float y) { return tobrix_atan2f(y, x); },
            [x](double y) { return std::atan2(y, static_cast<double>(x)); });
    }
    for (double y : {1.0, -0.3, 7e5}) {
        for (double x : {1.0, -1.0, 1e-7, -4e4}) {
            EXPECT_NEAR(tobrix_atan2(y, x), std::atan2(y, x), 4e-16 * std::fabs(std::atan2(y, x))) << y << " " << x;
        }
    }
}

TEST(PortableMath, SpecialValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(tobrix_sinf(0.f), 0.f);
    EXPECT_TRUE(std::signbit(tobrix_sinf(-0.f)));
    EXPECT_EQ(tobrix_cosf(0.f), 1.f);
    EXPECT_EQ(tobrix_cosf(-0.f), 1.f);
    EXPECT_EQ(tobrix_sinf(1e-30f), 1e-30f);  // sin x = x for tiny x
    EXPECT_TRUE(std::isnan(tobrix_sinf(inf)));
    EXPECT_TRUE(std::isnan(tobrix_cosf(-inf)));
    EXPECT_TRUE(std::isnan(tobrix_sinf(nan)));
    EXPECT_TRUE(std::isnan(tobrix_atan2f(nan, 1.f)));
    EXPECT_TRUE(std::isnan(tobrix_atan2f(1.f, nan)));

    // atan2's zeros and infinities as C defines them.
    for (float y : {0.f, -0.f, 1.f, -1.f, inf, -inf}) {
        for (float x : {0.f, -0.f, 1.f, -1.f, inf, -inf}) {
            const float want = std::atan2(y, x), got = tobrix_atan2f(y, x);
            EXPECT_EQ(got, want) << "atan2(" << y << ", " << x << ")";
            EXPECT_EQ(std::signbit(got), std::signbit(want)) << "atan2(" << y << ", " << x << ")";
        }
    }
    EXPECT_EQ(tobrix_atan2f(1.f, 1.f), static_cast<float>(M_PI / 4));
    EXPECT_EQ(tobrix_atan2(0.0, -1.0), M_PI);
}

// The inputs where the two C libraries' sinf and cosf differ in the last bit
// (glibc's and the WebAssembly build's) get one answer here: the nearest float.
TEST(PortableMath, NearestFloatWhereTheLibrariesDiffer)
{
    for (std::uint32_t u = 0x3e800000u; u < 0x3e800000u + 200000u; ++u) {
        const float x = fromBits(u);
        ASSERT_LE(ulps(tobrix_sinf(x), static_cast<float>(std::sin(static_cast<double>(x)))), 0) << x;
        ASSERT_LE(ulps(tobrix_cosf(x), static_cast<float>(std::cos(static_cast<double>(x)))), 0) << x;
    }
}

}  // namespace
