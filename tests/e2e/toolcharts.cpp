#include "toolcharts.h"

#include "tools/common/ui/chartview.h"

namespace e2e {

namespace {
CChartView* AsChartView(QWidget* chart)
{
    if (!chart || !chart->inherits("CChartView"))
        return nullptr;
    return static_cast<CChartView*>(qobject_cast<QCustomPlot*>(chart));
}
} // namespace

QWidget* FindEngineeringGraph(QWidget* root)
{
    if (!root)
        return nullptr;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->inherits("CEngGraphView"))
            return w;
    return nullptr;
}

QString ChartOverlayText(QWidget* chart)
{
    CChartView* view = AsChartView(chart);
    return view ? view->OverlayText() : QString();
}

QStringList ChartSeriesNames(QWidget* chart)
{
    QStringList names;
    if (auto* plot = qobject_cast<QCustomPlot*>(chart))
        for (int i = 0; i < plot->plottableCount(); ++i)
            names << plot->plottable(i)->name();
    return names;
}

} // namespace e2e
