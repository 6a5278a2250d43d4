#pragma once
// The power spectrum graph tool: the amplitude spectrum of one channel of
// the document, over frequency or period.
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolplugin.h"
#include "tools/spectrumplot/core/spectrumcompute.h"

#include "interfaces/idsptransform.h"
#include "platform/comptr.h"

#include <QStringList>

#include <functional>

class CFFTGraphView;
class CSpectrumSetupDialog;

class CSpectrumPlotCtrl : public CToolControl {
    Q_OBJECT
public:
    explicit CSpectrumPlotCtrl(QWidget* parent = nullptr);
    ~CSpectrumPlotCtrl() override;

    static ToolInfo Info();
    static QList<int> ToolBarLayout();

    // False when the signal-processing component could not be had; the
    // control window is then not to be used.
    bool IsCreated() const { return m_pTransform && m_pWindows; }

    // Host calls.
    void SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata);
    void Initialize() { BuildSpectrumChart(); }
    void Refresh();
    void MarkDirty();

    void BuildSpectrumChart();
    void ShowSpectrumSetup();

    bool OnCommand(int id) override;

    Q_INVOKABLE void AboutBox();

    SpectrumSettings& Settings() { return m_comp.settings; }
    const SpectrumComputation& Computation() const { return m_comp; }
    const QStringList& Headings() const { return m_headings; }
    CFFTGraphView* GraphView() const { return m_view; }

    // Lets a test fill and answer the set-up dialog.
    static void SetSetupDialogRunner(std::function<int(CSpectrumSetupDialog&)> runner);

private:
    SpectrumComputation m_comp;
    QStringList m_headings;
    ComPtr<IDspTransform> m_pTransform;
    ComPtr<TimeWindows> m_pWindows;
    CFFTGraphView* m_view = nullptr;
};

// The component object: control creation fails without the
// signal-processing component.
class CSpectrumPlotObject : public CToolPluginObject<CSpectrumPlotCtrl> {
public:
    HRESULT CreateControlWindow(QWidget* parent, int controlId, QWidget** window) override;
};

// Makes the tool (and the signal-processing component it uses) creatable
// by ProgID in a program that links it.
void RegisterSpectrumPlotClasses();
