// The stick graph tool against an in-memory current-meter document.
#include "listkit/widgets/coolbar.h"
#include "tools/featherplot/ui/featherplotctrl.h"
#include "tools/currentcommon/ui/currentids.h"
#include "tools/featherplot/ui/featherplotids.h"

#include "chartgeometry.h"
#include "chartgestures.h"
#include "current_toolhost.h"

#include "platform/registry.h"
#include "tools/common/ui/timeaxis.h"
#include "tools/common/ui/timewindowgroup.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace fakes;
using namespace charttest;
using marlog::ui::MessageBoxResponder;

namespace {

// The first record's time in every test. Offsets such as kStart + 1.0 are in days, while the 600
// passed to fill is the record spacing in seconds, since 288 records make the two days noted in
// setupAfterAZoom.
const double kStart = TimeTag::fromParts(2024, 6, 1, 0, 0, 0).date;

// Writes the USDateFormat value under the per-user settings key. A QVERIFY failure here returns
// only from this helper.
void SetUsDate(std::uint32_t value)
{
    RegistryKey key;
    QVERIFY(key.create(Hive::CurrentUser, QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings")));
    key.setDword(QStringLiteral("USDateFormat"), value);
    key.close();
}

} // namespace

class FeatherPlotTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // Points the per-user configuration directory at a temporary one, removed along with the
        // test object, before any test touches settings.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // Has to run before CreateComObject can find the stick graph by its ProgId.
        RegisterFeatherPlotClasses();
    }

    void pluginInformation()
    {
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(FeatherPlotProgId), plugin));
        QIcon large, small;
        QString label, tab;
        double version = 0;
        plugin->GetInfo(&large, &small, &label, &version);
        plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(label, QStringLiteral("Stick Diagram"));
        QCOMPARE(tab, QStringLiteral("Stick Diagram"));
        QCOMPARE(version, 1.0);
        // The stick graph takes no data link from other tools.
        QVERIFY(!plugin.as<IToolDataLink>()); // reads only its own document
        // Initialize before any window exists still answers S_OK.
        QCOMPARE(plugin->Initialize(), S_OK);  // no window yet: nothing happens
    }

    void firstBuildOpensTheSetupUntilConfirmed()
    {
        SetupAnswers answers;
        // The first build shows the setup dialog; rejecting it leaves the chart unbuilt, with the
        // overlay checked below.
        answers.onSetup = [](CCurrentSetupDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        };
        CurrentDocument doc;
        doc.fill(20, kStart, 600, [](int i) { return std::pair { 10.0 + i, 30.0 * i }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        QCOMPARE(answers.runs, 1);
        QCOMPARE(t.toolBarId, std::uint32_t(205));
        QCOMPARE(ToolBarIds(t.toolBar),
            (QList<int> { 53510, 53509, 57634, 0, 57606, 57609, 57607, 0, 53506, 38008, 38007, 0, 53505, 53508 }));
        QStringList tips;
        for (QAction* action : ToolBarCommands(t.toolBar))
            if (!action->isSeparator())
                tips << action->toolTip();
        QCOMPARE(tips, (QStringList { "Save graph as JPEG file", "Save graph as BMP file", "Copy graph to clipboard",
                           "Printer Setup", "Preview printout", "Print Graph", "Zoom out", "Redraw graph",
                           "Show graph setup dialog", "Edit graph elements", "Graph wizard" }));
        QCOMPARE(t.view()->OverlayText(), QStringLiteral("Engineering values not completely defined!"));
        QVERIFY(t.host.messages.isEmpty());
        // the window defaults stay although the dialog was cancelled
        QCOMPARE(t.ctrl->Settings().series.timeStart, doc.eng->records.front().time);
        QCOMPARE(t.ctrl->Settings().series.timeEnd, doc.eng->records.back().time);

        // While setupPending stays set, command 38008 opens the dialog again instead of building.
        QVERIFY(t.ctrl->RunCommand(38008));
        QCOMPARE(answers.runs, 2);
        QVERIFY(t.ctrl->Settings().setupPending);

        answers.onSetup = [](CCurrentSetupDialog& d) {
            d.accept();
            return d.result();
        };
        // Accepting the dialog clears setupPending and builds once, bracketed by one busy begin
        // and one busy end message.
        QVERIFY(t.ctrl->RunCommand(38008));
        QCOMPARE(answers.runs, 3);
        QVERIFY(!t.ctrl->Settings().setupPending);
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        QCOMPARE(t.ctrl->Sticks().size(), 20);
        QCOMPARE(t.ctrl->StickPlot()->StickCount(), 20);
        QVERIFY(t.view()->OverlayText().isEmpty());
        // later builds do not ask again
        QVERIFY(t.ctrl->RunCommand(38008));
        QCOMPARE(answers.runs, 3);
    }

    void sticksPointWhereTheCurrentFlows()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        // north, east, south, west, and one too short to show
        const double speeds[] = { 20, 20, 20, 20, 0.3 };
        const double bearings[] = { 0, 90, 180, 270, 45 };
        doc.fill(5, kStart, 600, [&](int i) { return std::pair { speeds[i], bearings[i] }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        QCOMPARE(t.ctrl->StickPlot()->StickCount(), 4);
        CStickPlottable* sticks = t.ctrl->StickPlot();
        t.view()->replot();
        // The longest stick reaches 90 of the 100 units above the zero line.
        const double scale = 0.9 * std::abs(t.view()->yAxis->coordToPixel(100) - t.view()->yAxis->coordToPixel(0));
        // Pixel y grows downward, so north is a negative dy and south a positive one; east is a
        // positive dx.
        const QPointF expected[] = { { 0, -scale }, { scale, 0 }, { 0, scale }, { -scale, 0 } };
        for (int i = 0; i < 4; ++i) {
            const QLineF line = sticks->StickPixels(i);
            // Each stick starts at its record's time on the zero line.
            QCOMPARE(line.p1(), t.view()->xAxis->coordToPixel(doc.eng->records[i].time.date) * QPointF(1, 0)
                    + QPointF(0, t.view()->yAxis->coordToPixel(0)));
            QVERIFY(qAbs(line.dx() - expected[i].x()) < 1e-3);
            QVERIFY(qAbs(line.dy() - expected[i].y()) < 1e-3);
        }
        QCOMPARE(sticks->pen().color(), QColor(0, 192, 192));
        QCOMPARE(sticks->pen().width(), 1);
        QCOMPARE(t.view()->yAxis->range(), QCPRange(-100, 100));
        QCOMPARE(t.view()->xAxis->label(), QStringLiteral("Date"));
        QCOMPARE(t.view()->yAxis->label(), QStringLiteral("Relative magnitude"));
        QVERIFY(t.view()->FindLabel(QStringLiteral("Averaging: 1")));
        QVERIFY(!t.view()->FindLabel(QStringLiteral("Based on limited time range")));

        // the tip of the east stick names its components and time
        const QString tip = t.view()->DataTip(t.view()->plottable(0), 1);
        QVERIFY2(tip.startsWith(QStringLiteral("North: 0\nEast:   20\nTime: ")), qPrintable(tip));
    }

    // A chart built at one size and then made taller (maximised) or
    // shorter keeps its captions whole in their strip below the time
    // labels.
    void captionsStayBelowTheTimeLabelsAtAnySize()
    {
        SetupAnswers answers;
        answers.onSetup = [](CCurrentSetupDialog& d) {
            d.FixedTimeCheck()->setChecked(true);
            d.accept();
            return d.result();
        };
        CurrentDocument doc;
        doc.fill(300, kStart, 600, [](int i) { return std::pair { 10.0 + i % 7, 30.0 * i }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        CCurrentChartView* view = t.view();
        // A wide size, a taller one and a shorter one, applied in turn to the same chart.
        for (const QSize size : { QSize(640, 420), QSize(1000, 1000), QSize(900, 330) }) {
            t.tabs.resize(size);
            t.ctrl->resize(size);
            // Waits until the resize has settled, with the viewport filling the view and its
            // height within 4 pixels of the target, before measuring.
            QTRY_VERIFY(view->viewport() == view->rect() && qAbs(view->height() - size.height()) <= 4);
            view->replot();
            const QList<QRectF> labels = TickLabelRects(view->xAxis);
            QVERIFY(!labels.isEmpty());
            double labelsBottom = 0.0;
            for (const QRectF& label : labels)
                labelsBottom = qMax(labelsBottom, label.bottom());
            for (const QString& text : { QStringLiteral("Averaging: 1"), QStringLiteral("Based on limited time range") }) {
                QCPItemText* caption = view->FindLabel(text);
                QVERIFY(caption);
                const QRectF r = ItemRect(caption);
                QVERIFY2(QRectF(view->rect()).contains(r), qPrintable(text + Describe(r)));
                QVERIFY2(r.top() >= labelsBottom,
                    qPrintable(QStringLiteral("%1 %2 on the time labels ending at %3 (%4 high)")
                                   .arg(text, Describe(r)).arg(labelsBottom).arg(size.height())));
            }
        }
    }

    void optionsOfTheSetupShapeTheChart()
    {
        SetupAnswers answers;
        answers.onSetup = [](CCurrentSetupDialog& d) {
            d.ShowTitleCheck()->setChecked(true);
            d.TitleEdit()->setText(QStringLiteral("Mooring A"));
            // Index 3 in the width box gives a line width of 4, as asserted below.
            d.LineWidthBox()->setCurrentIndex(3);
            d.OptionCheck()->setChecked(true); // block averaging
            d.AveragingBox()->setCurrentIndex(d.AveragingBox()->findText(QStringLiteral("3")));
            d.FixedTimeCheck()->setChecked(true);
            d.accept();
            return d.result();
        };
        CurrentDocument doc;
        doc.fill(40, kStart, 600, [](int) { return std::pair { 10.0, 90.0 }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        const auto& s = t.ctrl->Settings();
        QCOMPARE(s.lineWidth, 4);
        QVERIFY(s.series.decimate);
        QCOMPARE(s.series.averaging, 3);
        // 40 / 3 gives 13 full blocks using 39 records, so the 40th record makes no stick.
        QCOMPARE(t.ctrl->Sticks().size(), 13); // 40 records in blocks of 3
        QCOMPARE(t.ctrl->StickPlot()->pen().width(), 4);
        QVERIFY(t.view()->TitleElement());
        QCOMPARE(t.view()->TitleElement()->text(), QStringLiteral("Mooring A"));
        QVERIFY(t.view()->FindLabel(QStringLiteral("Averaging: 3")));
        QVERIFY(t.view()->FindLabel(QStringLiteral("Based on limited time range")));
    }

    void failedPreconditionsKeepThePreviousChart()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        doc.fill(10, kStart, 600, [](int) { return std::pair { 10.0, 0.0 }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        QCOMPARE(t.ctrl->StickPlot()->StickCount(), 10);
        MessageBoxResponder boxes;
        const struct {
            const char* name;
            std::function<void()> breakIt, mendIt;
        } cases[] = {
            { "speed channel 6 of 5", [&] { t.ctrl->Settings().series.speedChannel = 6; doc.eng->channelCount = 5; },
                [&] { t.ctrl->Settings().series.speedChannel = 2; doc.eng->channelCount = -1; } },
            { "interval 0.9 s", [&] { doc.session->interval = DateSpan::fromSeconds(0.9); },
                [&] { doc.session->interval = DateSpan::fromSeconds(600); } },
            { "no work session", [&] { doc.raw->session = nullptr; }, [&] { doc.raw->session = doc.session.get(); } },
        };
        for (const auto& c : cases) {
            // Each case breaks one precondition, rebuilds, checks that nothing changed, then
            // restores the precondition.
            c.breakIt();
            t.host.messages.clear();
            // Raises the first record's speed to 99; a first magnitude still at 10 proves that no
            // build took place.
            doc.eng->records[0].values[1] = 99.0; // would change the chart
            QVERIFY(t.ctrl->RunCommand(38008));
            // No busy messages means the build stopped before it started, and without a message
            // box, as checked after the loop.
            QVERIFY2(t.host.messages.isEmpty(), c.name);
            QCOMPARE(t.ctrl->StickPlot()->StickCount(), 10);
            QCOMPARE(t.ctrl->Sticks().first().magnitude, 10.0);
            c.mendIt();
            doc.eng->records[0].values[1] = 10.0;
        }
        QVERIFY(boxes.boxes().isEmpty());

        // one record empties the chart
        doc.eng->records.resize(1);
        QVERIFY(t.ctrl->RunCommand(38008));
        QVERIFY(t.view()->IsEmptyChart());
        QCOMPARE(t.view()->OverlayText(), QStringLiteral("Engineering values not completely defined!"));
    }

    void emptyWindowAndCarriedScale()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        doc.fill(10, kStart, 600, [](int) { return std::pair { 10.0, 45.0 }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        // the time axis settings of one build carry over to the next
        auto scale = TimeGraphDisplay::DateScale(t.view()->xAxis);
        scale->setUserStep(1.0 / 24);
        scale->setUserFormat(QStringLiteral(" %H "));
        // The value range is reset to -100 to 100 by a rebuild, while the user's time step and
        // format carry over.
        t.view()->yAxis->setRange(-5, 5);
        QVERIFY(t.ctrl->RunCommand(38008));
        QCOMPARE(TimeGraphDisplay::DateScale(t.view()->xAxis)->userStep(), 1.0 / 24);
        QCOMPARE(TimeGraphDisplay::DateScale(t.view()->xAxis)->userFormat(), QStringLiteral(" %H "));
        QCOMPARE(t.view()->yAxis->range(), QCPRange(-100, 100));

        // a window that keeps no record draws no stick, although it built
        auto& p = t.ctrl->Settings().series;
        p.fixedTime = true;
        // Ten records 600 s apart span under a tenth of a day, so a window from day 5 to day 6
        // holds none of them.
        p.timeStart = TimeTag::fromDate(kStart + 5);
        p.timeEnd = TimeTag::fromDate(kStart + 6);
        t.host.messages.clear();
        QVERIFY(t.ctrl->RunCommand(38008));
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        // The build ran, as the busy messages show, but left no stick plot and showed the overlay.
        QVERIFY(!t.ctrl->StickPlot());
        QCOMPARE(t.view()->OverlayText(), QStringLiteral("Engineering values not completely defined!"));
        QVERIFY(t.view()->FindLabel(QStringLiteral("Based on limited time range")));
    }

    // Stick lengths are measured on the value axis, so a taller window
    // draws them longer, in proportion, without a rebuild.
    void sticksFollowAResize()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        doc.fill(6, kStart, 600, [](int i) { return std::pair { 10.0 + i, 60.0 * i }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        CStickPlottable* sticks = t.ctrl->StickPlot();
        QVERIFY(sticks);
        t.view()->replot();
        // Stick 5 carries the largest speed, 15, so it is the longest one.
        const double before = sticks->StickPixels(5).length();
        const double axisBefore = t.view()->axisRect()->height();
        t.ctrl->resize(t.ctrl->width(), t.ctrl->height() * 2);
        // Lets the resize reach the view before it is measured again.
        QCoreApplication::processEvents();
        t.view()->replot();
        const double after = sticks->StickPixels(5).length();
        const double axisAfter = t.view()->axisRect()->height();
        QVERIFY(axisAfter > axisBefore * 1.5);
        QVERIFY2(qAbs(after / before - axisAfter / axisBefore) < 0.02, qPrintable(QString::number(after / before)));
        // the longest stick keeps its 90 % of the half axis
        QVERIFY(qAbs(after - 0.45 * axisAfter) < 1.0);
    }

    // An edit followed by a rebuild leaves a zoomed user on the same time
    // range; the value axis is the graph's own -100 to 100 again.
    void rebuildWhileZoomedKeepsTheTimeRange()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        doc.fill(50, kStart, 600, [](int) { return std::pair { 10.0, 30.0 }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        // Zooms into a window from 0.05 to 0.1 days after the start.
        const QCPRange zoomed(kStart + 0.05, kStart + 0.1);
        t.view()->ZoomTo(zoomed, QCPRange(-20, 20));
        QVERIFY(t.ctrl->RunCommand(38008));
        QCOMPARE(t.view()->xAxis->range(), zoomed);
        QCOMPARE(t.view()->yAxis->range(), QCPRange(-100, 100));
        QVERIFY(t.view()->ZoomOut());
        QVERIFY(t.view()->xAxis->range().lower < kStart + 0.01);
        QVERIFY(t.ctrl->RunCommand(38008)); // not zoomed: the whole series
        // After zooming out, the rebuild shows the whole series with a margin before the first
        // record.
        QVERIFY(t.view()->xAxis->range().lower < kStart);
    }

    // A set-up with another fixed period shows that period whole, with no
    // zoom of the old one to go back to; one that only redraws the same
    // sticks keeps the zoom.
    void setupAfterAZoom_data()
    {
        QTest::addColumn<bool>("newPeriod");
        QTest::newRow("fixed period") << true;
        QTest::newRow("line width") << false;
    }
    void setupAfterAZoom()
    {
        QFETCH(bool, newPeriod);
        SetupAnswers answers;
        CurrentDocument doc;
        doc.fill(288, kStart, 600, [](int i) { return std::pair { 10.0 + i % 5, 7.0 * i }; }); // two days
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        // One drag zoom, which leaves one level to go back to.
        DragZoom(t.view(), QCPRange(kStart + 0.1, kStart + 0.2), QCPRange(-90, 90));
        QCOMPARE(t.view()->ZoomDepth(), 1);
        const QCPRange zoomed = t.view()->xAxis->range();
        answers.onSetup = [&](CCurrentSetupDialog& d) {
            if (newPeriod) {
                d.FixedTimeCheck()->setChecked(true);
                // From day 1.0 to day 1.5 is 43200 s, or 72 steps of 600 s, so 73 records fall
                // inside with both ends counted.
                SetPickedTime(d.StartDate(), d.StartTime(), TimeTag::fromDate(kStart + 1.0));
                SetPickedTime(d.EndDate(), d.EndTime(), TimeTag::fromDate(kStart + 1.5));
            } else {
                d.LineWidthBox()->setCurrentIndex(2);
            }
            d.accept();
            return d.result();
        };
        // Opens the setup dialog through the toolbar, as a user would.
        QVERIFY(ClickToolButton(t.toolBar, ID_SHOW_SETUP));
        if (!newPeriod) {
            QCOMPARE(t.view()->xAxis->range(), zoomed);
            return;
        }
        QCOMPARE(t.view()->ZoomDepth(), 0);
        QCOMPARE(PointsInView(t.view()), 73);
        QVERIFY(t.view()->xAxis->range().lower > kStart + 0.9);
    }

    void staleChartsAndShowing()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        doc.fill(10, kStart, 600, [](int) { return std::pair { 10.0, 0.0 }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc);
        QSignalSpy changed(t.ctrl, &CToolControl::EngdataChanged);

        t.ctrl->hide();
        // Marks the chart stale while it is hidden, so the overlay asks for a refresh.
        t.plugin->MarkDirty(0);
        doc.eng->dirty = TRUE;
        QCOMPARE(t.view()->OverlayText(), QStringLiteral("Please refresh graph!"));
        // painting a stale chart brings the values up to date, silently
        QCOMPARE(t.view()->toPixmap().isNull(), false);
        t.view()->grab();
        QCOMPARE(doc.eng->recalculations, 1);
        QCOMPARE(changed.count(), 0);

        doc.eng->dirty = TRUE;
        doc.eng->records[0].values[1] = 30.0;
        t.ctrl->show();
        // Showing the chart again recalculates and signals once, asynchronously, and the rebuild
        // picks up the new speed of 30.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(doc.eng->recalculations, 2);
        QVERIFY(!t.view()->IsStale());
        QCOMPARE(t.ctrl->Sticks().first().magnitude, 30.0);
    }

    void noStoreAnswersNoData()
    {
        SetupAnswers answers;
        MessageBoxResponder boxes;
        CurrentDocument doc;
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc, false);
        // With no stores, Initialize shows a "No data" box and never opens the setup dialog.
        t.plugin->SetData(nullptr, nullptr);
        t.plugin->Initialize();
        QCOMPARE(answers.runs, 0);
        QCOMPARE(boxes.texts(), QStringList { QStringLiteral("No data") });
        QCOMPARE(boxes.boxes().first().caption, QStringLiteral("Stick Chart ActiveX"));
    }

    void dateFormatIsReadAtEveryBuild()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        doc.fill(10, kStart, 600, [](int) { return std::pair { 10.0, 0.0 }; });
        AttachedTool<CFeatherPlotCtrl> t;
        t.attach(FeatherPlotProgId, doc, false);
        SetUsDate(1);
        t.plugin->Initialize();
        QVERIFY(CurrentUsDateFormat());
        SetUsDate(0);
        // The format is read when a build happens, so the earlier value stays until the next
        // build.
        QVERIFY(CurrentUsDateFormat()); // not before the next build
        QVERIFY(t.ctrl->RunCommand(38008));
        QVERIFY(!CurrentUsDateFormat());
    }
};

QTEST_MAIN(FeatherPlotTest)
#include "featherplot_test.moc"
