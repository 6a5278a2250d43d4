#pragma once
// The view of the raw-data graph: the chart of raw words against time, the
// text over an empty or out-of-date chart, and the point tip.
#include "tools/common/ui/chartview.h"
#include "tools/countsplot/core/rawgraphmodel.h"

class CRawGraphView : public CChartView {
    Q_OBJECT
public:
    explicit CRawGraphView(QWidget* parent = nullptr);


    // Empties the chart; the view then says that there are no data.
    void ClearChart();
    // Puts one build into the chart. The zoom of the previous build is
    // kept when `keepZoom` is set and the user had zoomed.
    void ShowBuild(const RawBuildResult& build, const RawGraphSettings& settings, bool usDate, bool keepZoom);

    // The text drawn over the chart now, empty when none.
    QString OverlayText() const override;
    // "Time: <time>\nValue: <word>" for a plotted point.
    QString DataTip(QCPAbstractPlottable* plottable, int index) const;
    QString LastTip() const { return m_lastTip; }

protected:
    void DrawOverlay(QPainter& painter) override;
    void ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos) override;

private:
    QString m_lastTip;
};

inline constexpr const char* kNoBinaryDataText = "No binary data available!";
inline constexpr const char* kRawRefreshText = "Please refresh graph!";
