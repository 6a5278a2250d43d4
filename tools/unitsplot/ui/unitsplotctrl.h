#pragma once
// The engineering-values graph tool: plots the engineering values of every
// open document against time.
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolplugin.h"
#include "tools/unitsplot/core/engmodel.h"

#include <functional>

class CEngGraphView;
class CEngGraphSetupDialog;

class CUnitsPlotCtrl : public CToolControl {
    Q_OBJECT
public:
    explicit CUnitsPlotCtrl(QWidget* parent = nullptr);
    ~CUnitsPlotCtrl() override;

    static ToolInfo Info();
    static QList<int> ToolBarLayout();

    // The registry of open documents, shared by every graph of the library.
    static void SetLibraryDataServer(IKVBDataInterface* server);
    static IKVBDataInterface* LibraryDataServer();
    // The month-first date form, read from "USDateFormat" by every build.
    static bool UsDateFormat();

    // Host calls.
    void SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata);
    void Initialize() { BuildGraph(); }
    void Refresh();
    void MarkDirty();
    void FindOwnServerEntry();

    // Rebuilds the chart from every open document.
    void BuildGraph();

    // Commands.
    void OnQuickSetup();
    void OnRefreshGraph();
    void OnRecalcEngValues();
    void OnShiftDateBackward();
    void OnShiftDateForward();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, bool* enabled) override;

    Q_INVOKABLE void AboutBox();

    EngGraphModel& Model() { return m_model; }
    ITLVEngdata* Engdata() const { return m_model.engdata; }
    CEngGraphView* GraphView() const { return m_view; }

    // Lets a test fill and answer the set-up dialog.
    static void SetSetupDialogRunner(std::function<int(CEngGraphSetupDialog&)> runner);

protected:
    void OnShowControl() override;

private:
    void syncRegistry();

    EngGraphModel m_model;
    CEngGraphView* m_view = nullptr;
};

using CUnitsPlotObject = CToolDataLinkObject<CUnitsPlotCtrl>;

// Makes the tool creatable by its ProgID in a program that links it.
void RegisterUnitsPlotClasses();
