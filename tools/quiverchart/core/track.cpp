/*
 * Builds the track as running sums of the east and north entries, then one range both axes share.
 */
#include "track.h"

#include "tools/currentcommon/core/extremes.h"

#include <algorithm>

Track MakeTrack(const current::Series& series)
{
    Track track;
    double east = 0.0, north = 0.0;
    // Extra entries of the longer series are ignored; east size 5 and north size 3 give 3 points.
    const int n = std::min(series.east.size(), series.north.size());
    for (int k = 0; k < n; ++k) {
        east += series.east[k];
        north += series.north[k];
        track.east.append(east);
        track.north.append(north);
    }
    const current::PointExtremes e = current::RoundedExtremesOf(track.north, track.east);
    track.low = std::min(e.minNorth, e.minEast);
    track.high = std::max(e.maxNorth, e.maxEast);
    return track;
}
