#include "PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Everything in double, rounded once to float at the end: the polynomial and
// the reduction are accurate to far below a float's last bit, so the result
// is the nearest float except for inputs within ~1e-16 of a halfway point.
// Only + - * / and sqrt are used (no fused multiply-add: the build has
// -ffp-contract=off), so the bits are the same on every IEEE machine.

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kQuarterPi = kHalfPi / 2.0;
// pi/2 in three parts of 33 significant bits or fewer: k * part is exact for
// |k| < 2^20, so x - k*pi/2 keeps ~100 bits of pi/2.
constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;

bool isNan(double x) { return x != x; }

// sin and cos of r, |r| <= pi/4 (Taylor series; the first omitted term is
// below 1e-19 relative).
double sinSeries(double r)
{
    const double r2 = r * r;
    double sum = 1.0 / 355687428096000.0;     // 1/17!
    sum = sum * -r2 + 1.0 / 1307674368000.0;  // 1/15!
    sum = sum * -r2 + 1.0 / 6227020800.0;     // 1/13!
    sum = sum * -r2 + 1.0 / 39916800.0;       // 1/11!
    sum = sum * -r2 + 1.0 / 362880.0;         // 1/9!
    sum = sum * -r2 + 1.0 / 5040.0;           // 1/7!
    sum = sum * -r2 + 1.0 / 120.0;            // 1/5!
    sum = sum * -r2 + 1.0 / 6.0;              // 1/3!
    sum = sum * -r2 + 1.0;
    return r * sum;
}

double cosSeries(double r)
{
    const double r2 = r * r;
    double sum = 1.0 / 6402373705728000.0;     // 1/18!
    sum = sum * -r2 + 1.0 / 20922789888000.0;  // 1/16!
    sum = sum * -r2 + 1.0 / 87178291200.0;     // 1/14!
    sum = sum * -r2 + 1.0 / 479001600.0;       // 1/12!
    sum = sum * -r2 + 1.0 / 3628800.0;         // 1/10!
    sum = sum * -r2 + 1.0 / 40320.0;           // 1/8!
    sum = sum * -r2 + 1.0 / 720.0;             // 1/6!
    sum = sum * -r2 + 1.0 / 24.0;              // 1/4!
    sum = sum * -r2 + 0.5;                     // 1/2!
    return 1.0 - r2 * sum;
}

// x = k*pi/2 + r with |r| <= ~pi/4; returns k mod 4. Beyond |x| of 2^20*pi/2
// (far beyond any angle a game reaches) the reduction loses accuracy but
// stays the same on every machine.
int reduce(double x, double& r)
{
    const double k = std::floor(x / kHalfPi + 0.5);  // floor is exact everywhere
    r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const double m = k - 4.0 * std::floor(k / 4.0);
    return static_cast<int>(m);
}

double sinDouble(double x)
{
    if (isNan(x) || std::isinf(x)) return x - x;
    if (x >= -kQuarterPi && x <= kQuarterPi) return sinSeries(x);
    double r = 0.0;
    switch (reduce(x, r)) {
        case 0:
            return sinSeries(r);
        case 1:
            return cosSeries(r);
        case 2:
            return -sinSeries(r);
        default:
            return -cosSeries(r);
    }
}

double cosDouble(double x)
{
    if (isNan(x) || std::isinf(x)) return x - x;
    if (x >= -kQuarterPi && x <= kQuarterPi) return cosSeries(x);
    double r = 0.0;
    switch (reduce(x, r)) {
        case 0:
            return cosSeries(r);
        case 1:
            return -sinSeries(r);
        case 2:
            return -cosSeries(r);
        default:
            return sinSeries(r);
    }
}

// atan(t) for 0 <= t <= 1.
double atanUnit(double t)
{
    double base = 0.0;
    // tan(pi/8) = sqrt(2) - 1: above it, atan(t) = pi/4 + atan((t-1)/(t+1)).
    if (t > 0.41421356237309504880) {
        base = kQuarterPi;
        t = (t - 1.0) / (t + 1.0);
    }
    // Halve the angle: atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))), |t| <= 0.2.
    const double u = t / (1.0 + std::sqrt(1.0 + t * t));
    const double u2 = u * u;
    // atan(u) = u - u^3/3 + u^5/5 - ...; u^2 <= 0.043, so 13 terms leave
    // less than 1e-19.
    double sum = 0.0;
    for (int n = 25; n >= 3; n -= 2) sum = (1.0 / n - sum) * u2;
    return base + 2.0 * (u - u * sum);
}

}  // namespace

extern "C" {

float tobrix_sinf(float x) { return static_cast<float>(sinDouble(x)); }

float tobrix_cosf(float x) { return static_cast<float>(cosDouble(x)); }

double tobrix_atan2(double y, double x)
{
    if (isNan(x) || isNan(y)) return x + y;
    const double pi = 2.0 * kHalfPi;
    const bool negativeX = std::signbit(x), negativeY = std::signbit(y);
    const double ax = std::fabs(x), ay = std::fabs(y);
    double angle;
    if (ay == 0.0 && ax == 0.0) {
        angle = negativeX ? pi : 0.0;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        angle = negativeX ? 3.0 * kQuarterPi : kQuarterPi;
    } else {
        // The angle of (ax, ay) in [0, pi/2], then the quadrant.
        angle = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
        if (negativeX) angle = pi - angle;
    }
    return negativeY ? -angle : angle;
}

float tobrix_atan2f(float y, float x) { return static_cast<float>(tobrix_atan2(y, x)); }

}  // extern "C"
