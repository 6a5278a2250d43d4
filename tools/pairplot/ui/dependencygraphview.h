#pragma once
// The view of the inter-dependency graph: dependent values against the
// independent channel, and the text over an empty or out-of-date chart.
#include "tools/common/ui/chartview.h"
#include "tools/pairplot/core/pairmodel.h"

#include <functional>

struct ITLVEngdata;

class CDependencyGraphView : public CChartView {
    Q_OBJECT
public:
    explicit CDependencyGraphView(QWidget* parent = nullptr);

    // The own document's store, asked for dirty values when a stale chart
    // paints.
    void SetEngdataSource(std::function<ITLVEngdata*()> source) { m_engdata = std::move(source); }


    void ClearChart();
    // Puts one build into the chart; with `keepZoom` a zoomed view keeps
    // its ranges.
    void ShowBuild(const PairBuildResult& build, const PairGraphSettings& settings, bool keepZoom);

    QString OverlayText() const override;

protected:
    void DrawOverlay(QPainter& painter) override;

private:
    std::function<ITLVEngdata*()> m_engdata;
};

inline constexpr const char* kPairUndefinedText = "Engineering values not completely defined!";
inline constexpr const char* kPairRefreshText = "Please refresh graph!";
