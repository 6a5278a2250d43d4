#pragma once
// The axes of the current scatter plot: one half-range R for both axes.
#include "tools/currentcommon/core/currentseries.h"

// R: the manual half-range, else the largest of the rounded maxima and the
// negated rounded minima of the points, the start included.
double ScatterHalfRange(const current::Series& series, bool manualScale, double manualAxis);
