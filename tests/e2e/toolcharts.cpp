/*
 * Finds the engineering graph among a window's widgets and reads back what a QCustomPlot-based
 * chart shows: its overlay text, plottable names, legend entries, whether it is laid out, and its
 * visible texts. Each reader takes a plain QWidget and returns an empty or false result when the
 * widget is not a plot.
 */
#include "toolcharts.h"

#include "tools/common/ui/chartview.h"

namespace e2e {

namespace {
CChartView* AsChartView(QWidget* chart)
{
    // The class-name check comes first, so any widget that is not a CChartView yields null before
    // the cast.
    if (!chart || !chart->inherits("CChartView"))
        return nullptr;
    return static_cast<CChartView*>(qobject_cast<QCustomPlot*>(chart));
}
} // namespace

QWidget* FindEngineeringGraph(QWidget* root)
{
    if (!root)
        return nullptr;
    // findChildren searches recursively, and the first CEngGraphView it lists is returned.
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

QStringList ChartLegendTexts(QWidget* chart)
{
    QStringList texts;
    auto* plot = qobject_cast<QCustomPlot*>(chart);
    // A hidden legend gives an empty list even when it holds entries.
    if (!plot || !plot->legend->visible())
        return texts;
    for (QCPAbstractLegendItem* entry : CChartView::LegendEntries(plot->legend))
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(entry))
            texts << item->plottable()->name();
    return texts;
}

bool ChartLaidOut(QWidget* chart)
{
    auto* plot = qobject_cast<QCustomPlot*>(chart);
    // A plot counts as laid out only when its viewport covers its whole rect.
    return plot && plot->viewport() == plot->rect();
}

QStringList ChartTexts(QWidget* chart)
{
    QStringList texts;
    auto* plot = qobject_cast<QCustomPlot*>(chart);
    if (!plot)
        return texts;
    // Texts are gathered in a fixed order: layout text elements, axis labels, then text items;
    // hidden or empty ones are skipped in each group.
    for (QCPLayoutElement* element : plot->plotLayout()->elements(true))
        if (auto* text = qobject_cast<QCPTextElement*>(element); text && text->visible() && !text->text().isEmpty())
            texts << text->text();
    for (QCPAxisRect* rect : plot->axisRects())
        for (QCPAxis* axis : rect->axes())
            if (axis->visible() && !axis->label().isEmpty())
                texts << axis->label();
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)); text && text->visible() && !text->text().isEmpty())
            texts << text->text();
    return texts;
}

} // namespace e2e
