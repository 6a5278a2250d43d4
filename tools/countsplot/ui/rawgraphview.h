#pragma once
// The view of the raw-data graph: the chart of raw words against time, the
// text over an empty or out-of-date chart, and the point tip.
#include "tools/common/ui/chartview.h"
#include "tools/countsplot/core/rawgraphmodel.h"

inline constexpr const char* kNoBinaryDataText = "No binary data available!";
inline constexpr const char* kRawRefreshText = "Please refresh graph!";
inline constexpr const char* kRawOutOfRangeText = "Every value lies outside the raw range 0 to 1023!";
inline constexpr const char* kRawTimeStampText = "Please remove time stamps before graphing!";

class CRawGraphView : public CChartView {
    Q_OBJECT
public:
    explicit CRawGraphView(QWidget* parent = nullptr);


    // Empties the chart; the view then says that there are no data.
    void ClearChart();
    // Puts one build into the chart. The zoom of the previous build is
    // kept when `keepZoom` is set and the user had zoomed.
    void ShowBuild(const RawBuildResult& build, const RawGraphSettings& settings, bool usDate, bool keepZoom);

    // What an empty chart says until the next build ("No binary data
    // available!" after ClearChart).
    void SetEmptyText(const QString& text) { m_emptyText = text; }

    // The text drawn over the chart now, empty when none.
    QString OverlayText() const override;
    // "Time: <time>\nValue: <word>" for a plotted point.
    QString DataTip(QCPAbstractPlottable* plottable, int index) const;
    QString LastTip() const { return m_lastTip; }

protected:
    void DrawOverlay(QPainter& painter) override;
    void ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos) override;

    // True when the last build plotted points and none lies within the
    // value axis's 0 to 1023.
    bool AllOutOfRange() const { return m_allOutOfRange; }

private:
    QString m_lastTip;
    bool m_allOutOfRange = false;
    QString m_emptyText = QString::fromLatin1(kNoBinaryDataText);
};

