#include "axislimits.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kSnapToZero = 1e-10;
constexpr double kMinimumWidth = 0.0001;
// Scaled magnitudes stay below this, far inside 64-bit integers and exact
// in a double.
constexpr double kLargestScaled = 1e15;

// Rounds the magnitude v > 0 scaled by a power of ten q (the smallest one
// that brings v * q to at least `floor`): start at trunc(v * q + bias) and
// step by `bias` until the integer is a multiple of ten. Magnitudes too
// large for exact integers are first brought below 1e15 by a power of ten,
// which then sets the granularity of the rounding.
double roundMagnitude(double v, double floor, int bias)
{
    double scaleDown = 1.0;
    while (v / scaleDown >= kLargestScaled)
        scaleDown *= 10.0;
    const double w = v / scaleDown;

    std::int64_t q = 1;
    while (double(q) * w < floor)
        q *= 10;
    std::int64_t e = std::int64_t(std::trunc(double(q) * w + bias));
    while (e % 10 != 0)
        e += bias;
    return double(e) / double(q) * scaleDown;
}

} // namespace

void RoundAxisLimits(double& max, double& min)
{
    if (!std::isfinite(max) || !std::isfinite(min))
        return;

    if (std::fabs(max) < kSnapToZero)
        max = 0.0;
    if (std::fabs(min) < kSnapToZero)
        min = 0.0;
    if (min + kMinimumWidth >= max)
        max = min + kMinimumWidth;

    const int sMax = max >= 0.0 ? 1 : -1;
    double M = std::fabs(max);
    if (M > 0.0)
        M = roundMagnitude(M, 10.0, sMax);

    const int sMin = min >= 0.0 ? 1 : -1;
    double m = std::fabs(min);
    if (m > 0.0) {
        m = roundMagnitude(m, 1.0, -sMin);
        while (m > 0.0 && std::trunc(M / m) > 100.0)
            m *= 10.0;
    }

    if (M > 4.0 && m < 1.0)
        m = 0.0;

    max = M == 0.0 ? 0.0 : sMax * M;
    min = m == 0.0 ? 0.0 : sMin * m;
}
