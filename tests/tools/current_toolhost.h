#pragma once
// Attaches a current tool to a current-meter document the way the host
// does, and records the busy messages the host frame receives.
#include "listkit/widgets/coolbar.h"
#include "current_fakes.h"
#include "toolattachment.h"

#include "platform/comruntime.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/currentcommon/ui/currentchartview.h"
#include "tools/currentcommon/ui/currentsetupdialog.h"
#include "tools/currentcommon/ui/currenttoolctrl.h"

#include <QDir>
#include <QTest>
#include <QToolBar>
#include <QtMath>

#include <cmath>

namespace fakes {

// Answers every setup dialog through `onSetup` (default: OK as it stands)
// and counts the runs.
struct SetupAnswers {
    int runs = 0;
    std::function<int(CCurrentSetupDialog&)> onSetup = [](CCurrentSetupDialog& d) {
        d.accept();
        return d.result();
    };
    std::function<int(QDialog&)> onOther = [](QDialog&) { return int(QDialog::Rejected); };

    SetupAnswers()
    {
        SetToolDialogRunner([this](QDialog& d) {
            if (auto* setup = qobject_cast<CCurrentSetupDialog*>(&d)) {
                ++runs;
                return onSetup(*setup);
            }
            return onOther(d);
        });
    }
    ~SetupAnswers() { SetToolDialogRunner({}); }
};

template <class Ctrl>
struct AttachedTool : ToolAttachment<Ctrl> {
    void attach(const char* progId, CurrentDocument& d, bool initialize = true)
    {
        this->attachTo(progId, 1, d.raw.get(), d.eng.get(), initialize);
    }
    CCurrentChartView* view() const { return this->ctrl->ChartView(); }
};

// The direction on screen, in degrees clockwise from up, of the line from
// the origin to (east, north) as the chart draws it now.
inline double ScreenBearing(QCustomPlot* view, double east, double north)
{
    const double right = view->xAxis->coordToPixel(east) - view->xAxis->coordToPixel(0.0);
    const double up = view->yAxis->coordToPixel(0.0) - view->yAxis->coordToPixel(north);
    return qRadiansToDegrees(std::atan2(right, up));
}

// Both axes show `range` whole, one of them exactly, at one scale.
inline void VerifyEqualScaleAround(QCustomPlot* view, const QCPRange& range)
{
    const QCPRange x = view->xAxis->range(), y = view->yAxis->range();
    QVERIFY(x.lower <= range.lower + 1e-9 && x.upper >= range.upper - 1e-9);
    QVERIFY(y.lower <= range.lower + 1e-9 && y.upper >= range.upper - 1e-9);
    QVERIFY(qFuzzyCompare(x.size(), range.size()) || qFuzzyCompare(y.size(), range.size()));
    const double xScale = view->axisRect()->width() / x.size();
    const double yScale = view->axisRect()->height() / y.size();
    QVERIFY2(qAbs(xScale / yScale - 1.0) < 1e-3, qPrintable(QStringLiteral("%1 %2").arg(xScale).arg(yScale)));
}

// Shows the tool at `size`, draws it and keeps a picture of the chart
// under the test artifacts as `name`.
template <class Tool>
void ShowAtSize(Tool& t, const QSize& size, const QString& name)
{
    t.tabs.resize(size);
    t.ctrl->resize(size);
    QTest::qWait(0);
    t.view()->replot();
    QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
    QVERIFY(t.view()->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/") + name));
}

// The command ids of a toolbar, 0 for separators.
inline QList<int> ToolBarIds(QToolBar* bar)
{
    QList<int> ids;
    for (QAction* a : ToolBarCommands(bar))
        ids << (a->isSeparator() ? 0 : a->data().toInt());
    return ids;
}

} // namespace fakes
