// The statistics graph tool against in-memory documents.
#include "tools/common/ui/toolruntime.h"
#include "tools/summaryplot/ui/statisticsgraphview.h"
#include "tools/summaryplot/ui/summaryplotctrl.h"
#include "tools/summaryplot/ui/summaryplotids.h"
#include "tools/summaryplot/ui/summarysetupdialog.h"

#include "chartgestures.h"
#include "spectrum_toolhost.h"

#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <QToolBar>

using namespace spectrumfakes;
using namespace charttest;
using marlog::ui::MessageBoxResponder;

namespace {

// Channel 1 steps through 1..5, channel 2 is 10 + record % 3, channel 3
// holds 100.
void Fill(Document& doc, int engRecords, int rawRecords)
{
    // Raw words are the engineering values cut to int, and every value is already whole, so both
    // readings of a record agree and a test may switch between them.
    auto value = [](int r, int c) { return c == 0 ? 1.0 + r % 5 : c == 1 ? 10.0 + r % 3 : 100.0; };
    doc.fillEng(engRecords, 3, value);
    doc.fillRaw(rawRecords, 3, [&](int r, int c) { return int(value(r, c)); });
}

struct Attached : ToolHost<CTLVStatisricsCtrl> {
    void attach(Document& d) { ToolHost::attach(SummaryPlotProgId, d); }
    int cellCount() const
    {
        // The first plottable is taken as the outline curve, which has two points per cell; -1
        // when it is missing or not a curve, so a count of 0 stays distinguishable.
        auto* curve = qobject_cast<QCPCurve*>(ctrl->GraphView()->plottable(0));
        return curve ? curve->dataCount() / 2 : -1;
    }
};

QString LabelText(QCustomPlot* plot, const QString& name)
{
    // Finds a text item by object name; a missing label and an empty one both give an empty
    // string.
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)); text && text->objectName() == name)
            return text->text();
    return QString();
}

} // namespace

class SummaryPlotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterSummaryPlotClasses(); }
    // Clears the dialog runner so one that a test installed never drives the setup dialog of the
    // next test.
    void cleanup() { CTLVStatisricsCtrl::SetSetupDialogRunner({}); }

    void pluginAnswersWithoutWindowOrData()
    {
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(SummaryPlotProgId), plugin));
        QIcon large, small;
        QString label, tab;
        double version = 0;
        // GetInfo and GetTabInfo answer with no window and no document attached, and the plugin
        // offers no IToolDataLink interface, which the null result of as shows.
        plugin->GetInfo(&large, &small, &label, &version);
        plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(label, QStringLiteral("Statistics Graph"));
        QCOMPARE(tab, QStringLiteral("Statistics"));
        QVERIFY(!plugin.as<IToolDataLink>());
    }

    void buildShowsCellsTitleAndKeyFigures()
    {
        Document doc;
        Fill(doc, 30, 30);
        doc.station->addSensor(2, QStringLiteral("Temperature"), QStringLiteral("C"));
        Attached t;
        t.attach(doc);
        QCOMPARE(t.toolBarId, std::uint32_t(IDR_SUMMARYPLOT_TOOLBAR));
        QCOMPARE(t.toolBarIds(), (QList<int> { 53510, 53509, 57634, 0, 57606, 57609, 57607, 0, 53506, 38008, 0, 38010, 38011,
                          38007, 0, 53505, 53508 }));
        // Building the chart while attaching sends one busy begin and one busy end to the host
        // frame.
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        CStatisticsGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->objectName(), QStringLiteral("Statistics Graph View"));
        // The sensor added under 2 names the default channel, index 1, together with its unit.
        QCOMPARE(view->Title(), QStringLiteral("Distribution Ch.2 - Temperature[C]"));
        QCOMPARE(t.cellCount(), 25);
        // Channel 2 is 10 + record % 3 over 30 records, ten each of 10, 11 and 12, so mean 11, max
        // 12, min 10.
        QCOMPARE(t.ctrl->Result().mean, 11.0);
        QVERIFY(LabelText(view, QStringLiteral("keyFigures")).startsWith(QStringLiteral(" Max=      12.00\r\n Min=      10.00\r\n")));
        QCOMPARE(LabelText(view, QStringLiteral("yUnit")), QStringLiteral("%"));
        QCOMPARE(view->BackgroundColour(), QColor(224, 224, 224));
        t.plugin->Refresh(0);
        // After Refresh the overlay shows the stale text, and it switches to the recalculate text
        // as soon as the data is dirty, with no call between.
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kStaleText));
        doc.eng->dirty = TRUE;
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kRecalculateText));
        t.ctrl->RunCommand(ID_SUMMARY_REFRESH);
        QVERIFY(view->OverlayText().isEmpty());
        // The refresh command rebuilds and clears the overlay without asking the engineering data
        // to recalculate.
        QCOMPARE(doc.eng->recalculations, 0);
    }

    // The automatic value axis leaves room above the tallest cell: its top
    // is drawn inside the frame, not on it.
    void tallestCellLiesInsideTheFrame()
    {
        Document doc;
        Fill(doc, 30, 30);
        Attached t;
        t.attach(doc);
        CStatisticsGraphView* view = t.ctrl->GraphView();
        view->replot();
        double tallest = -INFINITY;
        for (int i = 0; i < view->plottableCount(); ++i)
            if (QCPPlottableInterface1D* cells = view->plottable(i)->interface1D())
                for (int k = 0; k < cells->dataCount(); ++k)
                    tallest = std::max(tallest, cells->dataMainValue(k));
        QVERIFY(std::isfinite(tallest));
        QVERIFY(view->yAxis->range().upper > tallest);
        // Pixel rows grow downward, so a row more than 2 below the rect's top means the tallest
        // cell is drawn inside the frame.
        QVERIFY(view->yAxis->coordToPixel(tallest) > view->axisRect()->top() + 2);
    }

    void cellWidthCommands()
    {
        MessageBoxResponder responder;
        Document doc;
        Fill(doc, 30, 30);
        Attached t;
        t.attach(doc);
        for (int i = 0; i < 3; ++i)
            t.ctrl->RunCommand(ID_DECREASE_CELL_WIDTH);
        QCOMPARE(t.ctrl->Settings().cellsEachSide, 15);
        QCOMPARE(t.cellCount(), 31);
        t.ctrl->Settings().cellsEachSide = 1;
        t.ctrl->RunCommand(ID_INCREASE_CELL_WIDTH);
        // At one cell each side an increase is refused with a message box, yet the chart is
        // rebuilt with the new setting, giving 3 cells.
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("Minimum cellwidth already used!") });
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Tolvane Statistics Graph COM"));
        QCOMPARE(t.cellCount(), 3);

        t.ctrl->Settings().histogram = true;
        t.ctrl->RunCommand(ID_INCREASE_CELL_WIDTH);
        // The expected steps fit increase doubling the step and decrease halving it while the
        // start stays: 2.0 gives 10 cells and 0.5 gives 40, both covering a range of 20.
        QCOMPARE(t.ctrl->Settings().stepValue, 2.0);
        QCOMPARE(t.cellCount(), 10);
        t.ctrl->RunCommand(ID_DECREASE_CELL_WIDTH);
        t.ctrl->RunCommand(ID_DECREASE_CELL_WIDTH);
        QCOMPARE(t.ctrl->Settings().stepValue, 0.5);
        QCOMPARE(t.ctrl->Settings().startValue, 0.0);
        QCOMPARE(t.cellCount(), 40);
    }

    void fewEngineeringRecordsUseRawWords()
    {
        Document doc;
        Fill(doc, 2, 10);
        Attached t;
        t.attach(doc);
        // Two engineering records are too few while the raw words have ten, so the tool uses raw
        // data and says so in the title.
        QVERIFY(!t.ctrl->Settings().engineering);
        QCOMPARE(t.ctrl->GraphView()->Title(), QStringLiteral("Distribution Channel 2 - Raw data"));

        Document none;
        Fill(none, 2, 2);
        Attached empty;
        empty.attach(none);
        QVERIFY(empty.ctrl->GraphView()->IsEmptyChart());
        // With two records of each kind nothing is built, so the host gets no busy messages at
        // all.
        QVERIFY(empty.host.messages.isEmpty());
    }

    void oneChannelGivesAnEmptySeries()
    {
        MessageBoxResponder responder;
        Document doc;
        doc.fillEng(5, 1, [](int r, int) { return double(r); });
        Attached t;
        t.attach(doc);
        // One channel leaves the default index 1 with nothing to read; the empty series is
        // reported in a message box, noise stays 0 and the busy pair is still sent.
        QCOMPARE(responder.texts(), QStringList { QString::fromLatin1(kArrayEmptyText) });
        QCOMPARE(t.ctrl->Result().noiseStd, 0.0);
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
    }

    void setupMessagesWithoutData()
    {
        MessageBoxResponder responder;
        Document doc;
        Attached t;
        t.attach(doc); // no records: nothing built, no headings
        t.ctrl->RunCommand(ID_SUMMARY_SETUP);
        // Without records there are no headings, and with raw data but no engineering data the
        // setup command reports no data.
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("No headings") });
        t.ctrl->SetData(doc.raw.get(), nullptr);
        t.ctrl->RunCommand(ID_SUMMARY_SETUP);
        QCOMPARE(responder.texts().last(), QStringLiteral("No data"));
    }

    void escapeKeepsTicksAndLastReadValues()
    {
        Document doc;
        Fill(doc, 30, 30);
        Attached t;
        t.attach(doc);
        CTLVStatisricsCtrl::SetSetupDialogRunner([](CSummarySetupDialog& d) {
            d.show();
            // A newly ticked channel becomes the only selected one.
            d.ChannelList()->item(2)->setCheckState(Qt::Checked);
            // A radio click reads the fields; what is typed afterwards is lost.
            d.SpanFactorEdit()->setText(QStringLiteral("2"));
            d.NoShadowsCheck()->setChecked(true);
            d.HistogramRadio()->click();
            d.StatisticalRadio()->click();
            d.SpanFactorEdit()->setText(QStringLiteral("9"));
            d.reject();
            return d.result();
        });
        // Although the dialog is rejected, the new channel and the values read at the clicks
        // stand, and the chart is rebuilt for channel 3, whose values are all 100.
        t.ctrl->RunCommand(ID_SUMMARY_SETUP);
        QCOMPARE(t.ctrl->Selection().SelectedChannel(), 3);
        QCOMPARE(t.ctrl->Settings().spanFactor, 2.0);
        QVERIFY(t.ctrl->Settings().noShadows);
        QCOMPARE(t.ctrl->Result().mean, 100.0);
        QCOMPARE(t.ctrl->GraphView()->BackgroundColour(), QColor(255, 255, 255));
    }

    void closeReadsTheFields()
    {
        MessageBoxResponder responder;
        Document doc;
        Fill(doc, 30, 30);
        Attached t;
        t.attach(doc);
        bool stayedOpen = false;
        QList<bool> groups;
        CTLVStatisricsCtrl::SetSetupDialogRunner([&](CSummarySetupDialog& d) {
            d.show();
            groups << d.StatisticalGroup()->isEnabled() << d.HistogramGroup()->isEnabled();
            d.HistogramRadio()->click();
            groups << d.StatisticalGroup()->isEnabled() << d.HistogramGroup()->isEnabled();
            d.StepEdit()->setText(QStringLiteral("abc"));
            d.accept();
            // The step "abc" makes accept show the enter-a-number message and keep the dialog
            // open, so the corrected fields can follow.
            stayedOpen = d.isVisible();
            d.StepEdit()->setText(QStringLiteral("0.5"));
            d.StartEdit()->setText(QStringLiteral("9"));
            d.EndEdit()->setText(QStringLiteral("13"));
            d.NoiseAverageBox()->setEditText(QStringLiteral("5"));
            d.LineWidthBox()->setCurrentIndex(3);
            d.KeyFiguresCheck()->setChecked(false);
            d.accept();
            return d.result();
        });
        t.ctrl->RunCommand(ID_SUMMARY_SETUP);
        QVERIFY(stayedOpen);
        QCOMPARE(groups, (QList<bool> { true, false, false, true }));
        QCOMPARE(responder.texts(), QStringList { QString::fromLatin1(kEnterNumberText) });
        const SummarySettings& s = t.ctrl->Settings();
        QVERIFY(s.histogram);
        QCOMPARE(s.stepValue, 0.5);
        QCOMPARE(s.startValue, 9.0);
        QCOMPARE(s.noiseAverage, 5);
        QCOMPARE(s.lineWidth, 4);
        QVERIFY(!s.showKeyFigures);
        // Start 9 to end 13 in steps of 0.5 gives (13 - 9) / 0.5 = 8 cells; combo index 3 gives
        // line width 4.
        QCOMPARE(t.cellCount(), 8);
        QVERIFY(LabelText(t.ctrl->GraphView(), QStringLiteral("keyFigures")).isEmpty());
    }

    // Another channel shows its own distribution whole, with no zoom of
    // the old one to go back to; narrower cells of the same channel keep
    // the zoom.
    void changesAfterAZoom_data()
    {
        QTest::addColumn<bool>("otherChannel");
        QTest::newRow("another channel") << true;
        QTest::newRow("narrower cells") << false;
    }
    void changesAfterAZoom()
    {
        QFETCH(bool, otherChannel);
        Document doc;
        Fill(doc, 300, 300);
        Attached t;
        t.attach(doc);
        CStatisticsGraphView* view = t.ctrl->GraphView();
        const QCPRange x = view->xAxis->range(), y = view->yAxis->range();
        // Drags a zoom over 30 % to 60 % of the x range at full height, one level deep.
        DragZoom(view, QCPRange(x.lower + 0.3 * x.size(), x.lower + 0.6 * x.size()), y);
        QCOMPARE(view->ZoomDepth(), 1);
        const QCPRange zoomed = view->xAxis->range();
        if (otherChannel) {
            CTLVStatisricsCtrl::SetSetupDialogRunner([](CSummarySetupDialog& d) {
                d.show();
                d.ChannelList()->item(0)->setCheckState(Qt::Checked);
                d.accept();
                return d.result();
            });
            // Ticking entry 0 selects another channel, which clears the zoom stack and shows every
            // point of the new distribution.
            QVERIFY(ClickToolButton(t.toolBar, ID_SUMMARY_SETUP));
            QCOMPARE(view->ZoomDepth(), 0);
            QCOMPARE(PointsInView(view), PointCount(view));
        } else {
            // Narrower cells of the same channel leave the zoomed x range and depth as they were.
            QVERIFY(ClickToolButton(t.toolBar, ID_DECREASE_CELL_WIDTH));
            QCOMPARE(view->xAxis->range(), zoomed);
            QCOMPARE(view->ZoomDepth(), 1);
        }
    }

    void dialogWithoutMapsOpensBare()
    {
        ChannelSelection selection;
        CSummarySetupDialog d(&selection, SummarySettings {});
        // A selection that was never updated has no headings, so the dialog shows no heading text
        // and an empty channel list.
        QVERIFY(d.Heading()->text().isEmpty());
        QCOMPARE(d.ChannelList()->count(), 0);
        selection.Update(2, {});
        CSummarySetupDialog filled(&selection, SummarySettings {});
        QCOMPARE(filled.Heading()->text(), QStringLiteral("Distribution Graph"));
        QCOMPARE(filled.ChannelList()->count(), 2);
        QCOMPARE(filled.ChannelList()->item(1)->checkState(), Qt::Checked);
    }
};

QTEST_MAIN(SummaryPlotTest)
#include "summary_plot_test.moc"
