/*
 * Gives the one half-range R shared by both scatter axes: the manual value when manual scaling is
 * on, else the largest rounded extreme.
 */
#include "scatteraxis.h"

#include "tools/currentcommon/core/extremes.h"

#include <algorithm>

double ScatterHalfRange(const current::Series& series, bool manualScale, double manualAxis)
{
    if (manualScale)
        return manualAxis;
    const current::PointExtremes e = current::RoundedExtremesOf(series.north, series.east);
    return std::max({ e.maxNorth, e.maxEast, -e.minNorth, -e.minEast });
}
