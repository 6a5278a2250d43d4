#pragma once
// The view of the statistics graph: the cell outline, the key-figures
// panel and the captions.
#include "tools/common/ui/statgraphview.h"
#include "tools/summaryplot/core/distribution.h"

class CStatisticsGraphView : public CStatGraphView {
    Q_OBJECT
public:
    explicit CStatisticsGraphView(QWidget* parent = nullptr);

    // Puts one distribution into the chart, with the caption on the time
    // stamps its series left out, and draws it.
    void ShowDistribution(const DistributionResult& result, const SummarySettings& s, const QString& title,
        int timeStampsLeftOut);
};
