// The power spectrum graph tool against in-memory documents.
#include "tools/common/ui/toolruntime.h"
#include "tools/spectrumplot/ui/fftgraphview.h"
#include "tools/spectrumplot/ui/spectrumplotctrl.h"
#include "tools/spectrumplot/ui/spectrumplotids.h"
#include "tools/spectrumplot/ui/spectrumsetupdialog.h"

#include "components/dsp/dsptransform.h"
#include "chartgestures.h"
#include "spectrum_toolhost.h"

#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <numbers>

using namespace spectrumfakes;
using namespace charttest;
using marlog::ui::MessageBoxResponder;

namespace {

// Channel 2 of both stores holds a sine of 8 cycles per 256 records.
void FillSine(Document& doc, int engRecords, int rawRecords)
{
    // Column index 1, titled channel 2, carries 100 + 40 sin(2π·8r/256); the other columns hold 5.
    // At r = 8 the phase is π/2, so the value is 140.
    auto value = [](int r, int c) { return c == 1 ? 100.0 + 40.0 * std::sin(2 * std::numbers::pi * 8 * r / 256.0) : 5.0; };
    doc.fillEng(engRecords, 3, value);
    // The raw words are the same values rounded, so both stores carry the same sine; r = 8 gives
    // the word 140.
    doc.fillRaw(rawRecords, 3, [&](int r, int c) { return std::lround(value(r, c)); });
}

// A signal-processing component that lacks the window functions.
struct TransformOnly : ComObject<IDspTransform> {
    HRESULT ForwardFFT(const std::vector<double>*, ComplexArray*) override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT PowerSpectrum(std::vector<double>*, const ComplexArray*) override { return E_NOTIMPL; }
    HRESULT AverageSpectrum(ComplexArray*, const ComplexArray*, std::int32_t) override { return E_NOTIMPL; }
};

struct Attached : ToolHost<CSpectrumPlotCtrl> {
    void attach(Document& d, bool initialize = true) { ToolHost::attach(SpectrumPlotProgId, d, initialize); }
};

} // namespace

class SpectrumPlotTest : public QObject {
    Q_OBJECT

private slots:
    // Registration runs once for the whole test case, before any test creates a control.
    void initTestCase() { RegisterSpectrumPlotClasses(); }
    void cleanup()
    {
        // Clears any dialog runner a test installed and registers the DSP classes again, because
        // missingComponentFailsTheControl unregisters or replaces them. Later tests depend on the
        // real component being registered.
        CSpectrumPlotCtrl::SetSetupDialogRunner({});
        RegisterDspClasses();
    }

    void pluginAnswersWithoutWindowOrData()
    {
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(SpectrumPlotProgId), plugin));
        QIcon large, small;
        QString label, tab;
        double version = 0;
        plugin->GetInfo(&large, &small, &label, &version);
        plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(label, QStringLiteral("Power Spectrum Graph"));
        QCOMPARE(tab, QStringLiteral("Power Spectrum"));
        QCOMPARE(version, 1.0);
        // The bare plugin exposes no IToolDataLink, yet Initialize still succeeds with no window
        // or document.
        QVERIFY(!plugin.as<IToolDataLink>());
        QCOMPARE(plugin->Initialize(), S_OK);
    }

    void engineeringDocumentGivesTheSpectrumOfChannelTwo()
    {
        Document doc;
        FillSine(doc, 256, 256);
        doc.station->addSensor(2, QStringLiteral("Pressure"), QStringLiteral("dbar"));
        doc.station->names = { { 2, QStringLiteral("Pressure") } };
        Attached t;
        t.attach(doc);
        QVERIFY(t.ctrl->Settings().engineering);
        // Attaching hands the host this toolbar resource, with the command ids in exactly the
        // order checked next.
        QCOMPARE(t.toolBarId, std::uint32_t(IDR_SPECTRUMPLOT_TOOLBAR));
        QCOMPARE(t.toolBarIds(), (QList<int> { 53510, 53509, 57634, 0, 57606, 57609, 57607, 0, 53506, 38008, 38007, 0, 53505, 53508 }));
        // A single busy begin/end pair: one computation ran during the attach.
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        CFFTGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->objectName(), QStringLiteral("FFT Graph View"));
        QCOMPARE(t.ctrl->InnerFrame()->objectName(), QStringLiteral("FFT Graph Frame"));
        QCOMPARE(view->Title(), QStringLiteral("Power Spectrum - Ch.2 - Pressure[dbar]"));
        // Only channel 2 has a station name, so only its heading joins the number and the
        // parameter; the others keep the default "Channel n".
        QCOMPARE(t.ctrl->Headings(), (QStringList { QStringLiteral("Channel 1"), QStringLiteral("2. Pressure"),
                                         QStringLiteral("Channel 3") }));
        // Linear frequencies: bins 0 to 127, bin 0 at 0 mHz, bin 1 at
        // 1 / (600 s x 256).
        QCOMPARE(view->graph(0)->dataCount(), 128);
        QCOMPARE(view->graph(0)->data()->at(0)->key, 0.0);
        QVERIFY(ChartLabels(view).contains(QStringLiteral("mHz")));
        QVERIFY(view->OverlayText().isEmpty());
        const QString tip = view->DataTip(view->graph(0), 1);
        // Bin 1 lies at 1 / (600 s × 256) = 1/153600 Hz ≈ 6.51042e-6 Hz, which is 0.00651042 mHz.
        QVERIFY2(tip.startsWith(QStringLiteral("Frequency: 0.00651042 mHz\nValue: ")), qPrintable(tip));
    }

    void fewEngineeringRecordsSwitchToRawWords()
    {
        Document doc;
        // 2 engineering records against 40 raw ones: the control picks the raw words, and the
        // title drops the unit and adds "Raw data".
        FillSine(doc, 2, 40);
        doc.station->addSensor(2, QStringLiteral("Pressure"), QStringLiteral("dbar"));
        Attached t;
        t.attach(doc);
        QVERIFY(!t.ctrl->Settings().engineering);
        QCOMPARE(t.ctrl->GraphView()->Title(), QStringLiteral("Power Spectrum - Ch.2 - Pressure - Raw data"));
        // With the sensors gone, a refresh falls back to the plain "Channel 2" title.
        doc.station->sensors.clear();
        t.ctrl->RunCommand(ID_SPECTRUM_REFRESH);
        QCOMPARE(t.ctrl->GraphView()->Title(), QStringLiteral("Power Spectrum - Channel 2 - Raw data"));
    }

    void tooFewRecordsEmptyTheChart()
    {
        Document doc;
        // With 2 records in both stores, nothing is computed: no busy messages are sent, and the
        // chart shows the no-data overlay.
        FillSine(doc, 2, 2);
        Attached t;
        t.attach(doc);
        QVERIFY(t.ctrl->GraphView()->IsEmptyChart());
        QCOMPARE(t.ctrl->GraphView()->OverlayText(), QString::fromLatin1(kNoDataText));
        QVERIFY(t.host.messages.isEmpty());
    }

    void refusedComputationLeavesTheChartEmpty()
    {
        MessageBoxResponder responder;
        Document doc;
        // With 3 records, a computation starts (a busy pair is sent) but is refused with a warning
        // box.
        FillSine(doc, 3, 3);
        Attached t;
        t.attach(doc);
        QCOMPARE(responder.texts(), QStringList { QString::fromLatin1(kTooSmallText) });
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Power Spectrum COM"));
        QCOMPARE(responder.boxes()[0].style & MB_ICONMASK, MB_ICONWARNING);
        QVERIFY(t.ctrl->GraphView()->IsEmptyChart());
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        // Three values leave no transform length: the setup opens nothing.
        bool opened = false;
        // The runner only records whether the dialog would have opened and then rejects it.
        CSpectrumPlotCtrl::SetSetupDialogRunner([&](CSpectrumSetupDialog&) { opened = true; return int(QDialog::Rejected); });
        responder.clear();
        t.ctrl->RunCommand(ID_SPECTRUM_SETUP);
        QVERIFY(!opened);
        QVERIFY(responder.boxes().isEmpty());

        // Ten all-zero records get past the size check and are refused with an error box instead.
        doc.fillEng(10, 3, [](int, int) { return 0.0; });
        t.ctrl->RunCommand(ID_SPECTRUM_REFRESH);
        QCOMPARE(responder.texts().last(), QString::fromLatin1(kAllZerosText));
        QCOMPARE(responder.boxes().last().style & MB_ICONMASK, MB_ICONERROR);
    }

    void missingComponentFailsTheControl()
    {
        struct Case {
            // When true, TransformOnly is registered under the DSP CLSID; when false, the CLSID is
            // left unregistered.
            bool registered; // else a component without the windows
            const char* message;
        };
        const Case cases[] = {
            { false, "Cannot create COM Quorvel module" },
            { true, "Cannot create TimeWindows interface from Quorvel module" },
        };
        for (const Case& c : cases) {
            MessageBoxResponder responder;
            marlog::com::UnregisterComClass(DspTransformClsid);
            if (c.registered)
                marlog::com::RegisterComClass({ QString::fromLatin1(DspTransformProgId), DspTransformClsid,
                    &marlog::com::CreateInstanceOf<TransformOnly> });
            ComPtr<IToolPlugin> plugin;
            QVERIFY(CreateComObject(QString::fromLatin1(SpectrumPlotProgId), plugin));
            QWidget parent;
            // Starts non-null so the check below shows that the failing call resets the output to
            // nullptr.
            QWidget* w = &parent;
            QVERIFY(FAILED(plugin.as<IControlWindow>()->CreateControlWindow(&parent, ToolControlId, &w)));
            QCOMPARE(w, nullptr);
            QCOMPARE(responder.texts(), QStringList { QString::fromLatin1(c.message) });
            QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Power Spectrum COM"));
            QCOMPARE(responder.boxes()[0].style & MB_ICONMASK, MB_ICONERROR);
            // No control is left under the parent after the failure.
            QVERIFY(parent.findChildren<CSpectrumPlotCtrl*>().isEmpty());
            // Host calls after the failure are harmless.
            QCOMPARE(plugin->Initialize(), S_OK);
            QCOMPARE(plugin->Refresh(0), S_OK);
        }
    }

    void staleTexts()
    {
        Document doc;
        FillSine(doc, 64, 64);
        Attached t;
        t.attach(doc);
        CFFTGraphView* view = t.ctrl->GraphView();
        // A host refresh does not recompute; it only marks the chart stale.
        t.plugin->Refresh(0);
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kStaleText));
        // The overlay switches to the recalculate text from the store's dirty flag alone, with no
        // other call to the tool.
        doc.eng->dirty = TRUE;
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kRecalculateText));
        QCOMPARE(doc.eng->recalculations, 0); // the tool never recalculates
        // The tool's own refresh command recomputes and clears the overlay.
        t.ctrl->RunCommand(ID_SPECTRUM_REFRESH);
        QVERIFY(view->OverlayText().isEmpty());
        // A MarkDirty from the host makes the view stale again.
        t.plugin->MarkDirty(5);
        QVERIFY(view->IsStale());
    }

    void shortRecordIntervalPlotsNothing()
    {
        Document doc;
        FillSine(doc, 64, 64);
        // A half-second interval gives an empty chart, although the busy pair shows that a
        // computation was started.
        doc.session->interval = DateSpan::fromSeconds(0.5);
        Attached t;
        t.attach(doc);
        QVERIFY(t.ctrl->GraphView()->IsEmptyChart());
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
    }

    void setupDialogChangesSettingsOnOkOnly()
    {
        Document doc;
        FillSine(doc, 16, 16);
        Attached t;
        t.attach(doc);
        // A copy taken before the dialog, so the checks after a cancel compare against the old
        // values.
        const SpectrumSettings before = t.ctrl->Settings();
        QStringList averages;
        CSpectrumPlotCtrl::SetSetupDialogRunner([&](CSpectrumSetupDialog& d) {
            for (int i = 0; i < d.AveragesBox()->count(); ++i)
                averages << d.AveragesBox()->itemText(i);
            // These changes are made in a dialog that is then rejected, so the control must keep
            // its old periods and channel.
            d.PeriodsCheck()->setChecked(true);
            d.ChannelList()->item(2)->setCheckState(Qt::Checked);
            return int(QDialog::Rejected);
        });
        t.ctrl->RunCommand(ID_SPECTRUM_SETUP);
        // With 16 records the dialog offers only 1 and 2 averages.
        QCOMPARE(averages, (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
        QCOMPARE(t.ctrl->Settings().periods, before.periods);
        QCOMPARE(t.ctrl->Settings().channel, before.channel);
        // The proposed window, the first and last record times, stays
        // with the control although the dialog was cancelled.
        QCOMPARE(t.ctrl->Settings().timeStart, doc.timeOf(0));
        QCOMPARE(t.ctrl->Settings().timeEnd, doc.timeOf(15));

        QList<Qt::CheckState> checks;
        CSpectrumPlotCtrl::SetSetupDialogRunner([&](CSpectrumSetupDialog& d) {
            // The fixed period starts at the first and last record times.
            const TimeTag start = PickedTime(d.StartDate(), d.StartTime());
            if (std::abs(start.date - doc.timeOf(0).date) > 1e-6)
                return int(QDialog::Rejected);
            d.PeriodsCheck()->setChecked(true);
            d.ChannelList()->item(2)->setCheckState(Qt::Checked);
            for (int i = 0; i < d.ChannelList()->count(); ++i)
                checks << d.ChannelList()->item(i)->checkState();
            // Index 1 is the entry "2", which the averages check below expects.
            d.AveragesBox()->setCurrentIndex(1);
            d.WindowGroup()->button(WindowHamming)->click();
            d.accept();
            return d.result();
        });
        t.ctrl->RunCommand(ID_SPECTRUM_SETUP);
        // Checking item 2 cleared the item that was checked before, so the list keeps a single
        // checked channel.
        QCOMPARE(checks, (QList<Qt::CheckState> { Qt::Unchecked, Qt::Unchecked, Qt::Checked }));
        const SpectrumSettings& s = t.ctrl->Settings();
        QVERIFY(s.periods);
        // The channel is zero-based: index 2 is titled "Channel 3".
        QCOMPARE(s.channel, 2);
        QCOMPARE(s.averages, 2);
        QCOMPARE(s.window, int(WindowHamming));
        CFFTGraphView* view = t.ctrl->GraphView();
        QVERIFY(view->IsPeriodAxis());
        QVERIFY(view->DataTip(view->graph(0), 0).startsWith(QStringLiteral("Period: ")));
        QVERIFY(ChartLabels(view).contains(QStringLiteral("Seconds")));
        QCOMPARE(view->Title(), QStringLiteral("Power Spectrum - Channel 3"));
    }

    // A zoom stays while the same spectrum is recomputed (another time
    // window function); a set-up that changes what an axis shows or how it
    // is scaled shows the whole new spectrum, with no old zoom to go back
    // to.
    void setupAfterAZoom_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("zoomKept");
        QTest::newRow("period axis") << "periods" << false;
        QTest::newRow("logarithmic X") << "log" << false;
        QTest::newRow("decibel") << "decibel" << false;
        QTest::newRow("another channel") << "channel" << false;
        QTest::newRow("window function") << "window" << true;
    }
    void setupAfterAZoom()
    {
        QFETCH(QString, change);
        QFETCH(bool, zoomKept);
        Document doc;
        // 4096 records give a spectrum of more than 2000 points, enough that a zoom hides most of
        // them.
        FillSine(doc, 4096, 4096);
        Attached t;
        t.attach(doc);
        CFFTGraphView* view = t.ctrl->GraphView();
        const int points = PointCount(view);
        QVERIFY(points > 2000);
        const QCPRange x = view->xAxis->range(), y = view->yAxis->range();
        // Zooms in on the band from 20% to 40% of the x range and keeps the y range.
        DragZoom(view, QCPRange(x.lower + 0.2 * x.size(), x.lower + 0.4 * x.size()), y);
        QCOMPARE(view->ZoomDepth(), 1);
        const QCPRange zoomed = view->xAxis->range();
        QVERIFY(PointsInView(view) < points / 2);

        CSpectrumPlotCtrl::SetSetupDialogRunner([&](CSpectrumSetupDialog& d) {
            d.show();
            if (change == "periods")
                d.PeriodsCheck()->setChecked(true);
            else if (change == "log")
                d.LogFrequencyCheck()->setChecked(true);
            else if (change == "decibel")
                d.DecibelCheck()->setChecked(true);
            else if (change == "channel")
                d.ChannelList()->item(2)->setCheckState(Qt::Checked);
            else
                d.WindowGroup()->button(WindowHamming)->click();
            d.accept();
            return d.result();
        });
        // The setup is opened through its toolbar button, as a user would, rather than through
        // RunCommand.
        QVERIFY(ClickToolButton(t.toolBar, ID_SPECTRUM_SETUP));
        if (zoomKept) {
            QCOMPARE(view->xAxis->range(), zoomed);
            QCOMPARE(view->ZoomDepth(), 1);
            return;
        }
        QCOMPARE(view->ZoomDepth(), 0);
        QCOMPARE(PointsInView(view), PointCount(view));
        QVERIFY(PointCount(view) > 2000);
        if (change == "periods")
            QVERIFY(!SaveScreenshot(&t.tabs, QStringLiteral("spectrum-period-axis-after-zoom")).isEmpty());
        const QCPRange shown = view->xAxis->range();
        // After the reset no zoom is stored, so zooming out leaves the range as it is.
        QVERIFY(ClickToolButton(t.toolBar, ID_CHART_ZOOM_OUT));
        QCOMPARE(view->xAxis->range(), shown);
    }

    void zeroPadSwitchesTheAveragingGroup()
    {
        SpectrumSettings s;
        CSpectrumSetupDialog d({ QStringLiteral("Channel 1"), QStringLiteral("Channel 2") }, s, 64);
        d.show();
        QVERIFY(d.AveragingGroup()->isEnabled());
        // Clicks 4 pixels from the left edge at mid-height, where the check box's indicator sits.
        QTest::mouseClick(d.ZeroPadCheck(), Qt::LeftButton, {}, QPoint(4, d.ZeroPadCheck()->height() / 2));
        QVERIFY(!d.AveragingGroup()->isEnabled());
        // Padding turns off the averaging group and the complex check box, while the padding check
        // box itself stays enabled.
        QVERIFY(!d.ComplexCheck()->isEnabled());
        QVERIFY(d.ZeroPadCheck()->isEnabled());
        QTest::mouseClick(d.ZeroPadCheck(), Qt::LeftButton, {}, QPoint(4, d.ZeroPadCheck()->height() / 2));
        QVERIFY(d.ComplexCheck()->isEnabled());
        // Padding keeps the averages as they were; an empty list gives 0.
        CSpectrumSetupDialog empty({ QStringLiteral("Channel 1") }, s, 2);
        QCOMPARE(empty.AveragesBox()->count(), 0);
        empty.accept();
        QCOMPARE(empty.Settings().averages, 0);
    }
};

QTEST_MAIN(SpectrumPlotTest)
#include "spectrum_plot_test.moc"
