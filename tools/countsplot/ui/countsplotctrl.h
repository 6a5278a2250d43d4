#pragma once
// The raw-data graph tool: plots the raw channel words of its document
// against the records' time tags.
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolplugin.h"
#include "tools/countsplot/core/rawgraphmodel.h"

class CRawGraphView;

class CCountsPlotCtrl : public CToolControl {
    Q_OBJECT
public:
    explicit CCountsPlotCtrl(QWidget* parent = nullptr);
    ~CCountsPlotCtrl() override;

    static ToolInfo Info();
    static QList<int> ToolBarLayout();
    // The month-first date form, read from "USDateFormat" by every build.
    static bool UsDateFormat();

    // Host calls.
    void SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata);
    void Initialize() { BuildRawGraph(); }
    void Refresh() { MarkStale(); }
    void MarkDirty() { MarkStale(); }

    void BuildRawGraph();
    void MarkStale();

    // Commands.
    void OnQuickSetup();
    void OnRefreshGraph() { BuildRawGraph(); }

    bool OnCommand(int id) override;

    Q_INVOKABLE void AboutBox();

    RawGraphModel& Model() { return m_model; }
    CRawGraphView* GraphView() const { return m_view; }
    // True while the last build left a chart (it carries the zoom).
    bool HasDisplay() const { return m_hasDisplay; }

private:
    RawGraphModel m_model;
    CRawGraphView* m_view = nullptr;
    bool m_hasDisplay = false;
};

using CCountsPlotObject = CToolPluginObject<CCountsPlotCtrl>;

// Makes the tool creatable by its ProgID in a program that links it.
void RegisterCountsPlotClasses();
