#pragma once
// Everything a current tool control keeps besides its stores: the series
// parameters and the chart options. Held only as long as the control.
#include "currentseries.h"

#include <QString>

namespace current {

// The three tools share one setup dialog in three forms.
enum class ToolKind { Stick, Scatter, Progressive };

struct CurrentSettings {
    SeriesParams series;
    int lineWidth = 1;           // 1..9 (stick graph, progressive vector diagram)
    bool showTitle = false;
    bool noShadows = false;
    QString title;
    bool setupPending = true;    // setup never confirmed
    bool kilometres = true;      // progressive vector diagram
    bool manualScale = false;    // scatter plot
    double manualAxis = 100.0;   // scatter plot half-range, 0..10000000
};

// The caption of a tool, which is also its default title.
QString ToolCaption(ToolKind kind);

inline constexpr double kManualAxisMax = 10000000.0;

} // namespace current
