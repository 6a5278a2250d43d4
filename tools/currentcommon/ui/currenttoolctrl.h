#pragma once
// The control code the three current tools share: their parameters, the
// host calls, the pending setup, the setup round trip, the build frame
// (preconditions, busy messages, empty chart) and the show handling. Each
// tool adds its series options and its drawing.
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolplugin.h"
#include "tools/currentcommon/core/currentsettings.h"

class CCurrentChartView;
class CCurrentSetupDialog;

class CCurrentToolCtrl : public CToolControl {
    Q_OBJECT
public:
    CCurrentToolCtrl(current::ToolKind kind, ToolNames names, QWidget* parent = nullptr);
    ~CCurrentToolCtrl() override;

    // The toolbar every current tool shows.
    static QList<int> ToolBarLayout();

    // Host calls.
    void SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata);
    void Initialize() { BuildChart(); }
    void Refresh();
    void MarkDirty();

    // Builds the chart, or opens the setup while it was never confirmed.
    void BuildChart();
    // The setup round trip (command 38007).
    void ShowSetup();
    // Command 38008.
    void OnRedraw();

    bool OnCommand(int id) override;

    current::ToolKind Kind() const { return m_kind; }
    current::CurrentSettings& Settings() { return m_settings; }
    const QVector<TimeTag>& Times() const { return m_times; }
    ITLVEngdata* Engdata() const { return m_engdata; }
    IKVBRawdata* Rawdata() const { return m_rawdata; }
    CCurrentChartView* ChartView() const { return m_view; }

protected:
    // The series form of the tool; called before the preconditions.
    virtual current::SeriesOptions SeriesOptionsForBuild() = 0;
    // Reads what the tool's build needs once the checks passed.
    virtual void BeforeSeries() { }
    // Puts the series into the chart.
    virtual void DrawChart(const current::Series& series) = 0;

    void OnShowControl() override;

private:
    current::ToolKind m_kind;
    current::CurrentSettings m_settings;
    QVector<TimeTag> m_times;
    IKVBRawdata* m_rawdata = nullptr;
    ITLVEngdata* m_engdata = nullptr;
    CCurrentChartView* m_view = nullptr;
};

// The month-first date flag of the tool library: read from "USDateFormat"
// at every stick build; kept when the value is missing.
bool CurrentUsDateFormat();
void ReadCurrentUsDateFormat();
