/*
 * Finds the largest and smallest north and east values of a point list, either raw or with
 * RoundAxisLimits applied to each max/min pair.
 */
#include "extremes.h"

#include "tools/common/axislimits.h"

#include <algorithm>
#include <cfloat>

namespace current {

PointExtremes ExtremesOf(const QVector<double>& north, const QVector<double>& east)
{
    // Each maximum starts at DBL_MIN and each minimum at DBL_MAX, so an empty list returns those
    // starting values.
    PointExtremes e { DBL_MIN, DBL_MAX, DBL_MIN, DBL_MAX };
    for (double n : north) {
        e.maxNorth = std::max(e.maxNorth, n);
        e.minNorth = std::min(e.minNorth, n);
    }
    for (double v : east) {
        e.maxEast = std::max(e.maxEast, v);
        e.minEast = std::min(e.minEast, v);
    }
    return e;
}

PointExtremes RoundedExtremesOf(const QVector<double>& north, const QVector<double>& east)
{
    PointExtremes e = ExtremesOf(north, east);
    RoundAxisLimits(e.maxNorth, e.minNorth);
    RoundAxisLimits(e.maxEast, e.minEast);
    return e;
}

} // namespace current
