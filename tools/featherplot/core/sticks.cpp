/*
 * Converts a current series into sticks, each with a bearing and a magnitude, and converts a stick
 * back into north and east.
 */
#include "sticks.h"

#include <cmath>

bool StickLeftOut(double largest, double magnitude)
{
    // A zero magnitude against a positive largest gives infinity, so that stick is left out.
    return largest / magnitude > 50.0;
}

QVector<Stick> MakeSticks(const current::Series& series)
{
    QVector<Stick> sticks;
    // Only the shorter of `north` and `times` is walked, and `east` is read at the same index.
    const int n = std::min<int>(series.north.size(), series.times.size());
    for (int i = 0; i < n; ++i) {
        const double north = series.north[i], east = series.east[i];
        const double m = std::sqrt(east * east + north * north);
        if (StickLeftOut(series.largest, m))
            continue;
        // `atan2(east, north)` measures clockwise from north, so a purely eastward vector gets 90
        // degrees.
        sticks.append(Stick { i, series.times[i].date, std::atan2(east, north) * current::kRadToDeg, m });
    }
    return sticks;
}

double StickNorth(const Stick& stick)
{
    return stick.magnitude * std::cos(stick.bearing * current::kDegToRad);
}

double StickEast(const Stick& stick)
{
    return stick.magnitude * std::sin(stick.bearing * current::kDegToRad);
}
