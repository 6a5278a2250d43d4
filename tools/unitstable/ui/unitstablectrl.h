#pragma once
// The engineering-values list tool: one row per record with its index,
// time tag and engineering values; recalculates on request and takes
// stations dropped from the station library.
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolplugin.h"

class CEngdataListView;

class CUnitsTableCtrl : public CToolControl {
    Q_OBJECT
public:
    explicit CUnitsTableCtrl(QWidget* parent = nullptr);
    ~CUnitsTableCtrl() override;

    static ToolInfo Info();
    static QList<int> ToolBarLayout();

    // Host calls.
    void SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata);
    void Initialize();
    void Refresh();
    // The list painted anew: it then recalculates its values and follows
    // the records as they stand, also while the user does not touch it.
    void MarkDirty();

    // Commands.
    void RebuildList();
    void RecalculateEngdata();

    bool OnCommand(int id) override;

    Q_INVOKABLE void AboutBox();

    CEngdataListView* ListView() const { return m_view; }

protected:
    bool event(QEvent* event) override;

private:
    CEngdataListView* m_view = nullptr;
    ITLVEngdata* m_engdata = nullptr;
};

using CUnitsTableObject = CToolPluginObject<CUnitsTableCtrl>;

void RegisterUnitsTableClasses();
