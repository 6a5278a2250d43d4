#pragma once
// The statistics graph tool: the distribution of one channel's values as
// the share of values per cell, with a panel of key figures.
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolplugin.h"
#include "tools/summaryplot/core/distribution.h"

#include <functional>

class CStatisticsGraphView;
class CSummarySetupDialog;

class CTLVStatisricsCtrl : public CToolControl {
    Q_OBJECT
public:
    explicit CTLVStatisricsCtrl(QWidget* parent = nullptr);
    ~CTLVStatisricsCtrl() override;

    static ToolInfo Info();
    static QList<int> ToolBarLayout();

    // Host calls.
    void SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata);
    void Initialize() { BuildDistributionChart(); }
    void Refresh();
    void MarkDirty();

    void BuildDistributionChart();
    void ShowDistributionSetup();
    void OnIncreaseCellWidth();
    void OnDecreaseCellWidth();

    bool OnCommand(int id) override;

    SummarySettings& Settings() { return m_settings; }
    ChannelSelection& Selection() { return m_selection; }
    const DistributionResult& Result() const { return m_result; }
    CStatisticsGraphView* GraphView() const { return m_view; }

    // Lets a test fill and answer the set-up dialog.
    static void SetSetupDialogRunner(std::function<int(CSummarySetupDialog&)> runner);

private:
    IKVBRawdata* m_raw = nullptr;
    ITLVEngdata* m_eng = nullptr;
    SummarySettings m_settings;
    ChannelSelection m_selection;
    DistributionResult m_result;
    CStatisticsGraphView* m_view = nullptr;
};

using CSummaryPlotObject = CToolPluginObject<CTLVStatisricsCtrl>;

// Makes the tool creatable by its ProgID in a program that links it.
void RegisterSummaryPlotClasses();
