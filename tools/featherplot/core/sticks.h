#pragma once
// The sticks of the stick graph: one per current vector, with its bearing
// and magnitude, leaving out those shorter than a fiftieth of the largest.
#include "tools/currentcommon/core/currentseries.h"

#include <QVector>

struct Stick {
    int index = 0;          // the vector's place in the series
    double time = 0.0;      // platform date value
    double bearing = 0.0;   // degrees clockwise from north, -180 to 180
    double magnitude = 0.0;
};

// A stick is left out when largest / magnitude > 50; a quotient that is not
// a number (both 0) keeps it.
bool StickLeftOut(double largest, double magnitude);

QVector<Stick> MakeSticks(const current::Series& series);

// North and east of a stick again, from its bearing and magnitude.
double StickNorth(const Stick& stick);
double StickEast(const Stick& stick);
