#pragma once
// The view of the engineering-values graph: the chart, the text over an
// empty or out-of-date chart, and the point tip.
#include "tools/common/ui/chartview.h"
#include "tools/unitsplot/core/engmodel.h"

class CUnitsPlotCtrl;
class QCPTextElement;

class CEngGraphView : public CChartView {
    Q_OBJECT
public:
    explicit CEngGraphView(CUnitsPlotCtrl* control, QWidget* parent = nullptr);


    // Empties the chart: no series, items, title or legend.
    void ClearChart();
    // Puts one build into the chart.
    void ShowBuild(const EngBuildResult& build, const EngGraphSettings& settings, bool usDate);

    // The text drawn over the chart now, empty when none.
    QString OverlayText() const override;
    // The tip text of a point of a plotted series.
    QString DataTip(QCPAbstractPlottable* plottable, int index) const;
    QString LastTip() const { return m_lastTip; }
    // What the chart says about selected channels whose formula is
    // invalid; empty when there are none.
    QString InvalidFormulaText() const;

protected:
    void DrawOverlay(QPainter& painter) override;
    void ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos) override;

private:
    CUnitsPlotCtrl* m_control;
    QString m_lastTip;
    QStringList m_invalidFormulas; // of the last build
};

inline constexpr const char* kRefreshText = "Please refresh graph!";
inline constexpr const char* kUndefinedText = "Engineering values not completely defined!";
inline constexpr int kDataTipMs = 8000;
