#pragma once
// What the chart tests do to a tool's chart and read back from it as a user
// would: a rubber-band zoom dragged across the plot, a click on a toolbar
// button, the points that lie inside the axis ranges, and a screenshot.
#include "listkit/widgets/coolbar.h"
#include "tools/common/ui/chartview.h"

#include <QDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace charttest {

// Drags the zoom rectangle with the left button over the chart, from
// (x.lower, y.upper) to (x.upper, y.lower) in axis coordinates.
inline void DragZoom(QCustomPlot* plot, const QCPRange& x, const QCPRange& y)
{
    const QPoint from(qRound(plot->xAxis->coordToPixel(x.lower)), qRound(plot->yAxis->coordToPixel(y.upper)));
    const QPoint to(qRound(plot->xAxis->coordToPixel(x.upper)), qRound(plot->yAxis->coordToPixel(y.lower)));
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(plot, (from + to) / 2);
    QTest::mouseMove(plot, to);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, to);
}

// Clicks the toolbar button of command `id`; false when the toolbar has
// none or it is disabled.
inline bool ClickToolButton(QToolBar* toolBar, int id)
{
    if (!toolBar->isVisible()) {
        toolBar->show();
        if (!QTest::qWaitForWindowExposed(toolBar))
            return false;
    }
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator() || action->data().toInt() != id)
            continue;
        auto* coolBar = qobject_cast<CCoolBar*>(toolBar);
        QWidget* button = coolBar ? coolBar->ButtonFor(action) : toolBar->widgetForAction(action);
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    return false;
}

// Data points of every plottable that lie inside both axis ranges.
inline int PointsInView(QCustomPlot* plot)
{
    int inside = 0;
    for (int i = 0; i < plot->plottableCount(); ++i) {
        QCPAbstractPlottable* p = plot->plottable(i);
        const int n = p->interface1D() ? p->interface1D()->dataCount() : 0;
        for (int j = 0; j < n; ++j) {
            double key = 0, value = 0;
            if (CChartView::PointKeyValue(p, j, &key, &value) && p->keyAxis()->range().contains(key)
                && p->valueAxis()->range().contains(value))
                ++inside;
        }
    }
    return inside;
}

// Data points of every plottable.
inline int PointCount(QCustomPlot* plot)
{
    int n = 0;
    for (int i = 0; i < plot->plottableCount(); ++i)
        if (QCPAbstractPlottable* p = plot->plottable(i); p->interface1D())
            n += p->interface1D()->dataCount();
    return n;
}

#ifdef MARLOG_TEST_ARTIFACTS
// Saves what the widget shows now under the test artifacts as `name`.png;
// the path written, empty when it failed.
inline QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString dir = QStringLiteral(MARLOG_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}
#endif

} // namespace charttest
