#pragma once
// The charts of tools as the end-to-end tests read them. The tools are
// modules the program loads; their chart views are found by class name and
// read through the shared chart library and the chart view's own virtual
// interface, so the tests see what the user sees.
#include <QStringList>

class QWidget;

namespace e2e {

// The engineering graph (UnitsPlot) inside `root`, or null.
QWidget* FindEngineeringGraph(QWidget* root);
// The text drawn over a tool's chart ("Please refresh graph!", ...); empty
// when none.
QString ChartOverlayText(QWidget* chart);
// The names of the chart's series, in order.
QStringList ChartSeriesNames(QWidget* chart);
// The texts of the entries the chart's legend shows, in order; empty
// without a legend.
QStringList ChartLegendTexts(QWidget* chart);
// True when the chart has been laid out for its present size.
bool ChartLaidOut(QWidget* chart);
// The texts set on the chart: its text elements (titles), the labels of
// its visible axes, then its text items (key figures and the like).
QStringList ChartTexts(QWidget* chart);

} // namespace e2e
