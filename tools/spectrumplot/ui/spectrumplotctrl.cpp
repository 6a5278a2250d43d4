/*
 * Hosts the power spectrum tool: it owns the transform component, the computation and the graph
 * view, and rebuilds the chart on demand. The host hands over the stores through SetData and then
 * calls Initialize. Refresh and dirty notices only mark the view stale until the refresh command
 * rebuilds. BuildSpectrumChart fills the headings and the collected series that ShowSpectrumSetup
 * needs, so the set-up refuses to open before a build with data. The component object refuses a
 * control whose transform component could not be had.
 */
#include "spectrumplotctrl.h"

#include "fftgraphview.h"
#include "spectrumplotids.h"
#include "spectrumsetupdialog.h"

#include "components/dsp/dsptransform.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvworksession.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "tools/common/ui/toolicons.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/common/plotsubject.h"
#include "tools/common/recordtimes.h"
#include "tools/common/recordvalues.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One runner serves every control in the process; while it is empty the dialog runs through
// RunToolDialog.
std::function<int(CSpectrumSetupDialog&)>& setupRunner()
{
    static std::function<int(CSpectrumSetupDialog&)> fn;
    return fn;
}

} // namespace

CSpectrumPlotCtrl::CSpectrumPlotCtrl(QWidget* parent)
    : CToolControl(ToolNames { QStringLiteral("Power Spectrum COM"), QStringLiteral("FFT Graph Frame"),
                               QStringLiteral("FFT Graph View") },
          parent)
{
    m_view = new CFFTGraphView(this);
    SetView(m_view);
    // The view asks this whether the engineering store has unsaved changes; in raw mode, or when
    // IsDirty fails, the answer is no.
    m_view->SetEngdataDirtyQuery([this] {
        BOOL dirty = FALSE;
        return m_comp.settings.engineering && m_comp.engdata && m_comp.engdata->IsDirty(&dirty) == S_OK && dirty;
    });
    SetCommandTip(ID_SPECTRUM_SETUP, QStringLiteral("Show quick setup dialog"));
    SetCommandTip(ID_SPECTRUM_REFRESH, QStringLiteral("Refresh graph with updated data"));
    m_comp.message = [this](const QString& text, bool error) {
        ToolMessageBox(text, error ? MB_OK | MB_ICONERROR : MB_OK);
    };

    // On failure the pointer is left null, so IsCreated reports false and CreateControlWindow
    // discards the control.
    if (!CreateComObject(QString::fromLatin1(DspTransformProgId), m_pTransform) || !m_pTransform) {
        m_pTransform.reset();
        ToolMessageBox(QStringLiteral("Cannot create COM Quorvel module"), MB_OK | MB_ICONERROR);
        return;
    }
    // The window functions are a second interface of the same component object.
    m_pWindows = m_pTransform.as<TimeWindows>();
    if (!m_pWindows) {
        ToolMessageBox(QStringLiteral("Cannot create TimeWindows interface from Quorvel module"), MB_OK | MB_ICONERROR);
        return;
    }
    // The computation gets plain pointers to the objects that the ComPtr members hold.
    m_comp.transform = m_pTransform.get();
    m_comp.windows = m_pWindows.get();
}

CSpectrumPlotCtrl::~CSpectrumPlotCtrl() = default;

ToolInfo CSpectrumPlotCtrl::Info()
{
    return ToolInfo { QStringLiteral("Power Spectrum Graph"), QStringLiteral("Power Spectrum"),
        ToolIcon(marlog::ui::kSpectrumPlotScope, 202), IDR_SPECTRUMPLOT_TOOLBAR };
}

QList<int> CSpectrumPlotCtrl::ToolBarLayout()
{
    return { ID_CHART_SAVE_JPEG, ID_CHART_SAVE_BITMAP, ID_EDIT_COPY, ID_SEPARATOR,
        ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_SEPARATOR,
        ID_CHART_ZOOM_OUT, ID_SPECTRUM_REFRESH, ID_SPECTRUM_SETUP, ID_SEPARATOR,
        ID_CHART_EDITOR, ID_CHART_WIZARD };
}

void CSpectrumPlotCtrl::SetSetupDialogRunner(std::function<int(CSpectrumSetupDialog&)> runner)
{
    setupRunner() = std::move(runner);
}

void CSpectrumPlotCtrl::SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata)
{
    m_comp.rawdata = rawdata;
    m_comp.engdata = engdata;
    // Engineering values are chosen once at least 3 measurements exist; this never switches back
    // to raw.
    if (engdata && MeasurementCount(rawdata, engdata, true) >= 3)
        m_comp.settings.engineering = true;
}

void CSpectrumPlotCtrl::Refresh()
{
    // Only marks the chart stale; the refresh command rebuilds it.
    m_view->SetStale(true);
}

void CSpectrumPlotCtrl::MarkDirty()
{
    m_view->SetStale(true);
}

void CSpectrumPlotCtrl::BuildSpectrumChart()
{
    IKVBRawdata* raw = m_comp.rawdata;
    ITLVEngdata* eng = m_comp.engdata;
    if (!raw || !eng)
        return;
    SpectrumSettings& s = m_comp.settings;
    const ChannelTextMap names = StationParameterNames(eng);
    // Engineering falls back to raw at 2 measurements or fewer, and with too few raw measurements
    // as well the chart is only cleared. Both returns come before SendBusyBegin, so begin and end
    // stay paired.
    if (s.engineering && MeasurementCount(raw, eng, true) <= 2)
        s.engineering = false;
    if (!s.engineering && MeasurementCount(raw, eng, false) <= 2) {
        m_view->ClearChart();
        m_view->replot();
        m_view->repaint();
        return;
    }
    SendBusyBegin();
    const int channels = StoreChannelCount(raw, eng, s.engineering);
    m_headings.clear();
    // Headings run from channel 1 to the store's count, so list row k is channel k + 1.
    for (int c = 1; c <= channels; ++c)
        m_headings.append(ChannelHeading(c, names));
    // Windowing, padding and averaging keep the axes' quantities; the
    // channel, the data, the period, the X quantity and the scales do not.
    m_view->SetPlotSubject(QStringLiteral("channel %1 %2; %3; X %4 %5; Y %6")
                               .arg(s.channel)
                               .arg(s.engineering ? "engineering" : "raw")
                               .arg(TimeWindowKey(s.fixedTime, s.timeStart, s.timeEnd))
                               .arg(s.periods ? "period" : "frequency")
                               .arg(s.logFrequency ? "log" : "linear")
                               .arg(s.decibel ? "dB" : "amplitude"));
    m_view->ClearChart();

    // Settings keep the channel from 0 and the computation takes it from 1, so a setting of 0
    // reads channel 1.
    const int channel = s.channel + 1;
    QVector<double> x, y;
    bool plotted = false;
    // A refused computation, or a session without a valid record interval, leaves the chart empty
    // but still redrawn.
    if (m_comp.ComputeSpectrum(channel)) {
        ITLVWorkSession* session = nullptr;
        DateSpan interval;
        if (raw->GetWorkSession(&session) == S_OK && session && session->GetRecordInterval(&interval) == S_OK
            && interval.valid) {
            // An interval under one second has no frequency step; nothing
            // is plotted then.
            plotted = SpectrumPoints(m_comp.spectrum, IntervalSeconds(interval.days), s, &x, &y);
        }
    }
    if (plotted) {
        const QString caption = SensorCaption(eng, channel, s.engineering);
        // For channel 3, a caption gives Power Spectrum - Ch.3 - followed by the caption; without
        // one the title is Power Spectrum - Channel 3.
        QString title = caption.isEmpty() ? QStringLiteral("Power Spectrum - Channel %1").arg(channel)
                                          : QStringLiteral("Power Spectrum - Ch.%1 - ").arg(channel) + caption;
        if (!s.engineering)
            title += QStringLiteral(" - Raw data");
        m_view->ShowSpectrum(x, y, s, title, m_comp.timeStampsLeftOut);
    } else {
        m_view->replot();
        m_view->repaint();
    }
    SendBusyEnd();
    UpdateToolBar();
}

void CSpectrumPlotCtrl::ShowSpectrumSetup()
{
    if (!m_comp.engdata) {
        ToolMessageBox(QStringLiteral("No data"), MB_OK);
        return;
    }
    // Headings exist only after a build found enough measurements.
    if (m_headings.isEmpty()) {
        ToolMessageBox(QStringLiteral("No headings"), MB_OK);
        return;
    }
    // The half length comes from the series of the last computation; with under 4 collected values
    // the dialog is skipped without a message.
    const int half = HalfTransformLength(m_comp.series.size());
    if (half == 0)
        return;
    // The proposed window stays in the control, also when the dialog is
    // cancelled.
    if (!m_comp.settings.timeStart.valid)
        m_comp.settings.timeStart = FirstRecordTime(m_comp.rawdata);
    if (!m_comp.settings.timeEnd.valid)
        m_comp.settings.timeEnd = LastRecordTime(m_comp.rawdata);

    CSpectrumSetupDialog dialog(m_headings, m_comp.settings, half, this);
    const int result = setupRunner() ? setupRunner()(dialog) : RunToolDialog(dialog);
    if (result != QDialog::Accepted)
        return;
    // Settings change only on acceptance, and the chart is rebuilt at once.
    m_comp.settings = dialog.Settings();
    BuildSpectrumChart();
}

bool CSpectrumPlotCtrl::OnCommand(int id)
{
    switch (id) {
    case ID_SPECTRUM_SETUP:
        ShowSpectrumSetup();
        return true;
    case ID_SPECTRUM_REFRESH:
        BuildSpectrumChart();
        // The stale mark is cleared only after the rebuild.
        m_view->SetStale(false);
        return true;
    default:
        return CToolControl::OnCommand(id);
    }
}

void CSpectrumPlotCtrl::AboutBox()
{
    // The dialog lives on the stack, and the layouts and labels are parented to it.
    QDialog about(this);
    about.setWindowTitle(QStringLiteral("About SpectrumPlot Control"));
    auto* layout = new QVBoxLayout(&about);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(&about);
    icon->setPixmap(Info().icon.pixmap(32, 32));
    row->addWidget(icon);
    row->addWidget(new QLabel(QStringLiteral("SpectrumPlot Control, Version 1.0"), &about));
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    RunToolDialog(about);
}

HRESULT CSpectrumPlotObject::CreateControlWindow(QWidget* parent, int controlId, QWidget** window)
{
    const HRESULT hr = CToolPluginObject<CSpectrumPlotCtrl>::CreateControlWindow(parent, controlId, window);
    if (FAILED(hr))
        return hr;
    CSpectrumPlotCtrl* ctrl = Control();
    // A control that lacks either interface is deleted and the window result cleared, so the host
    // gets E_FAIL and no window.
    if (ctrl && !ctrl->IsCreated()) {
        delete ctrl;
        *window = nullptr;
        return E_FAIL;
    }
    return hr;
}

void RegisterSpectrumPlotClasses()
{
    // The signal-processing classes are registered first because the control's constructor creates
    // the transform by ProgID.
    RegisterDspClasses();
    marlog::com::RegisterComClass({ QString::fromLatin1(SpectrumPlotProgId), SpectrumPlotClsid,
        &marlog::com::CreateInstanceOf<CSpectrumPlotObject> });
}
