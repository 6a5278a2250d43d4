#pragma once
// Widens an automatic value-axis range to numbers with few significant
// digits.

// Rewrites max and min in place: the maximum moves away from the data to the
// next multiple of ten in its leading two or three digits, the minimum the
// other way; a minimum far below the maximum is raised by powers of ten, and
// with a maximum above 4 a minimum below 1 in magnitude becomes 0. Values
// that are not finite are left as they are.
void RoundAxisLimits(double& max, double& min);
