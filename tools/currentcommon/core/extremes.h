#pragma once
// The extremes of a point cloud or track, as the scatter plot and the
// progressive vector diagram size their axes.
#include <QVector>

namespace current {

// The largest values start from the smallest positive double, the smallest
// from the largest double.
struct PointExtremes {
    double maxNorth, minNorth, maxEast, minEast;
};
PointExtremes ExtremesOf(const QVector<double>& north, const QVector<double>& east);
// Both pairs widened with RoundAxisLimits.
PointExtremes RoundedExtremesOf(const QVector<double>& north, const QVector<double>& east);

} // namespace current
