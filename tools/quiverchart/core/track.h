#pragma once
// The track of the progressive vector diagram: the running sum of the
// displacements, and the one range both axes share.
#include "tools/currentcommon/core/currentseries.h"

struct Track {
    QVector<double> east;
    QVector<double> north;
    double low = 0.0;  // both axes run from low to high
    double high = 0.0;
};

// Point k is the sum of series entries 0 to k.
Track MakeTrack(const current::Series& series);
