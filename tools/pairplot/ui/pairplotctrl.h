#pragma once
// The inter-dependency graph tool: engineering values of dependent
// channels (of the own or another open document) against one independent
// channel of the own document, record by record.
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolplugin.h"
#include "tools/pairplot/core/pairmodel.h"

class CDependencyGraphView;

class CPairPlotCtrl : public CToolControl {
    Q_OBJECT
public:
    explicit CPairPlotCtrl(QWidget* parent = nullptr);
    ~CPairPlotCtrl() override;

    static ToolInfo Info();
    static QList<int> ToolBarLayout();

    // The registry of open documents, shared by every graph of the library.
    static void SetLibraryDataServer(IKVBDataInterface* server);
    static IKVBDataInterface* LibraryDataServer();

    // Host calls.
    void SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata);
    void Initialize() { BuildInterDepChart(); }
    void Refresh() { MarkStale(); }
    void MarkDirty() { MarkStale(); }
    void FindOwnServerEntry();

    void BuildInterDepChart();
    void MarkStale();
    // Forgets the chart's zoom: the next build starts unzoomed.
    void ForgetDisplay() { m_hasDisplay = false; }

    // Commands.
    void ShowInterDepSetup();
    void OnRefreshGraph();

    bool OnCommand(int id) override;

    Q_INVOKABLE void AboutBox();

    PairGraphModel& Model() { return m_model; }
    CDependencyGraphView* GraphView() const { return m_view; }

private:
    PairGraphModel m_model;
    CDependencyGraphView* m_view = nullptr;
    bool m_hasDisplay = false;
};

using CPairPlotObject = CToolDataLinkObject<CPairPlotCtrl>;

void RegisterPairPlotClasses();
