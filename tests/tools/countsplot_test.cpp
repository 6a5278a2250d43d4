// The raw-data graph tool attached the way the host attaches it.
#include "listkit/widgets/coolbar.h"
#include "tools/common/ui/hoverbitmapbutton.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/countsplot/ui/countsplotctrl.h"
#include "tools/countsplot/ui/countsplotids.h"
#include "tools/countsplot/ui/rawgraphsetupdialog.h"
#include "tools/countsplot/ui/rawgraphview.h"

#include "countsplot_rawstore.h"

#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include "chartgestures.h"
#include "countsplot_hostframe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QTest>
#include <QDialog>
#include <QTabWidget>
#include <QMenu>
#include <QTimeEdit>
#include <QToolBar>

using namespace fakes;
using namespace charttest;
using marlog::ui::MessageBoxResponder;

namespace {

constexpr double kMinute = 1.0 / 1440.0;
// The first record is at nine o'clock, so with minute steps 120 records end at 10:59, as the
// set-up dialog test expects.
const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

using HostFrame = RecordingHostFrame;

// Attached holds the fake stores, the plug-in and the windows for one test. The destructor
// releases the plug-in before deleting the toolbar that GetToolBar handed out.
struct Attached {
    ComPtr<FakeWordRawdata> raw { new FakeWordRawdata };
    ComPtr<FakeEngdata> eng { new FakeEngdata };
    ComPtr<fakes::FakeStation> station { new fakes::FakeStation };
    ComPtr<IToolPlugin> plugin;
    QWidget tabs;
    HostFrame host;
    QToolBar* toolBar = nullptr;
    CCountsPlotCtrl* ctrl = nullptr;
    std::uint32_t toolBarId = 0;

    Attached() { eng->station = station.get(); }
    ~Attached()
    {
        plugin.reset();
        delete toolBar;
    }
    void fill(int n, int width)
    {
        for (int r = 0; r < n; ++r) {
            WordArray w;
            for (int c = 0; c < width; ++c)
                w.push_back(c == 0 ? 1000 + r : 100 * c + r); // word 0 never looks like a time stamp
            raw->add(w, kStart + r * kMinute);
        }
    }
    // SetData comes before GetToolBar and Initialize, so the first build sees the stores. The
    // control must report itself as the toolbar's owner. With initialize set to false, the first
    // build is left to the caller.
    void attach(bool initialize = true)
    {
        QVERIFY(CreateComObject(QString::fromLatin1(CountsPlotProgId), plugin));
        QWidget* w = nullptr;
        QCOMPARE(plugin.as<IControlWindow>()->CreateControlWindow(&tabs, ToolControlId, &w), S_OK);
        ctrl = qobject_cast<CCountsPlotCtrl*>(w);
        QVERIFY(ctrl);
        plugin->SetData(raw.get(), eng.get());
        QWidget* owner = nullptr;
        plugin->GetToolBar(&host, &owner, &toolBarId, &toolBar);
        QCOMPARE(owner, static_cast<QWidget*>(ctrl));
        tabs.resize(640, 420);
        ctrl->resize(640, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        if (initialize)
            plugin->Initialize();
    }
};

} // namespace

class CountsPlotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterCountsPlotClasses(); }
    void cleanup() { SetToolDialogRunner({}); }

    // Without SetData or a control window, Initialize and Refresh still answer S_OK.
    void pluginAnswers()
    {
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(CountsPlotProgId), plugin));
        QIcon large, small;
        QString label, tab;
        double version = 0;
        QCOMPARE(plugin->GetInfo(&large, &small, &label, &version), S_OK);
        QCOMPARE(label, QStringLiteral("Raw Data Graph"));
        QCOMPARE(version, 1.0);
        QCOMPARE(large.availableSizes().value(0), QSize(32, 32));
        plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(tab, QStringLiteral("Raw Data Graph"));
        QVERIFY(!plugin.as<IToolDataLink>()); // never sees other documents
        QCOMPARE(plugin->Initialize(), S_OK);
        QCOMPARE(plugin->Refresh(5), S_OK);
    }

    void initializeBuildsWithBusyMessagesAndToolbar()
    {
        Attached t;
        t.station->names = { { 2, QStringLiteral("Temp") } };
        t.fill(50, 3);
        t.attach();
        // Each command id of the toolbar is collected in order, with 0 standing for a separator.
        QCOMPARE(t.toolBarId, std::uint32_t(IDR_COUNTSPLOT_TOOLBAR));
        // The tool-container toolbar is the kit's cool bar.
        QVERIFY(qobject_cast<CToolBarEx*>(t.toolBar));
        QList<int> ids;
        for (QAction* a : ToolBarCommands(t.toolBar))
            ids << (a->isSeparator() ? 0 : a->data().toInt());
        QCOMPARE(ids, (QList<int> { 53510, 53509, 57634, 0, 57606, 57609, 57607, 0, 53506, 38008, 38007, 0, 53505,
                          53508 }));
        // Building 50 records sends exactly one busy-begin and busy-end pair to the host frame.
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        CRawGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->objectName(), QStringLiteral("Binary Graph View"));
        QCOMPARE(t.ctrl->InnerFrame()->objectName(), QStringLiteral("Binary Graph Frame"));
        // Channel 1 is off by default with three-word records, so only channels 2 and 3 are drawn.
        QCOMPARE(view->plottableCount(), 2);
        QCOMPARE(view->graph(0)->name(), QStringLiteral("2. Temp"));
        QCOMPARE(view->graph(1)->name(), QStringLiteral("Channel 3"));
        QCOMPARE(view->yAxis->range(), QCPRange(0, 1023));
        QVERIFY(view->legend->visible());
        QVERIFY(view->OverlayText().isEmpty());
        // The second line of the tip for point 7 of graph 0 is word 1 of record 7, which is 107,
        // padded to four digits.
        QCOMPARE(view->DataTip(view->graph(0), 7).section(QLatin1Char('\n'), 1), QStringLiteral("Value: 0107"));
    }

    void staleUntilRefreshAndEmptyText()
    {
        Attached t;
        // A single record is too few to build, so the view shows the no-data text.
        t.fill(1, 3);
        t.attach();
        CRawGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kNoBinaryDataText));
        // Busy from before the records were read, ended on the short path.
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));

        // Records downloaded into the document after the empty build: the
        // tab asks for a refresh instead of claiming there are no data.
        t.fill(10, 3);
        // MarkDirty after new records switches the text to a refresh request. Refresh(0) from the
        // host brings that request back rather than building, and showing the control builds
        // nothing either. Only the refresh command clears the text.
        t.plugin->MarkDirty(0);
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kRawRefreshText));
        t.ctrl->RunCommand(ID_RAW_REFRESH_GRAPH);
        QVERIFY(view->OverlayText().isEmpty());
        t.plugin->Refresh(0);
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kRawRefreshText));
        t.ctrl->show(); // showing rebuilds nothing
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kRawRefreshText));
        t.ctrl->RunCommand(ID_RAW_REFRESH_GRAPH);
        QVERIFY(view->OverlayText().isEmpty());
    }

    // The value axis is fixed at 0 to 1023: words that all lie beyond it
    // leave an empty frame, which the view explains. One word inside the
    // range is enough for an ordinary chart.
    void wordsOutsideTheRawRangeAreExplained()
    {
        struct Case {
            int base;
            bool explained;
        };
        // With base 1200, the words run from 1200 to 1278, all above 1023. With base -500, they
        // run from -500 to -422, all below 0. With base 1000, word 1 stays within 1023 for records
        // 0 to 23, so no text is shown.
        for (const Case c : { Case { 1200, true }, Case { -500, true }, Case { 1000, false } }) {
            Attached t;
            for (int r = 0; r < 40; ++r)
                t.raw->add({ 4490, c.base + r, c.base + 2 * r }, kStart + r * kMinute);
            t.attach();
            CRawGraphView* view = t.ctrl->GraphView();
            QVERIFY(!view->IsEmptyChart());
            QCOMPARE(view->OverlayText(), c.explained ? QString::fromLatin1(kRawOutOfRangeText) : QString());
        }
    }

    // The properties verb, from the control's context menu: a "General"
    // page with nothing to set.
    void propertiesFromTheContextMenu()
    {
        Attached t;
        t.fill(10, 3);
        t.attach();
        QString title;
        QStringList tabs;
        // The runner records the title and every tab label of the dialog's tab widgets, then
        // accepts the dialog.
        SetToolDialogRunner([&](QDialog& d) {
            title = d.windowTitle();
            for (QTabWidget* w : d.findChildren<QTabWidget*>())
                for (int i = 0; i < w->count(); ++i)
                    tabs << w->tabText(i);
            return int(QDialog::Accepted);
        });
        QMenu menu;
        // The item is added to a menu the test owns, and triggering it opens the page through the
        // runner.
        t.ctrl->AddPropertiesItem(&menu);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("Properties..."));
        menu.actions().first()->trigger();
        QCOMPARE(title, QStringLiteral("Binary Graph Properties"));
        QCOMPARE(tabs, QStringList { QStringLiteral("General") });
    }

    void messagesOfTheBuild()
    {
        Attached t;
        // 2000 records give factor 2, so one box announces the decimation and 1000 points are
        // drawn.
        t.fill(2000, 2);
        MessageBoxResponder responder;
        t.attach();
        QCOMPARE(responder.texts(), (QStringList { QStringLiteral(
                                        "The number of records exceeds 2000.\nThe number of records will be decimated by 2") }));
        QCOMPARE(responder.boxes().value(0).caption, QStringLiteral("Binary graph ActiveX"));
        QCOMPARE(t.ctrl->GraphView()->graph(0)->dataCount(), 1000);

        responder.clear();
        t.host.messages.clear();
        // Record 10 is turned into a time-stamp record before the refresh command rebuilds the
        // graph.
        t.raw->words[10] = { TimeStampMarker, 24, 5, 1, 9, 10 };
        t.ctrl->RunCommand(ID_RAW_REFRESH_GRAPH);
        // A downloaded document still holds its time stamps: one message,
        // no word about decimating a graph that is not drawn, and the empty
        // chart says why it is empty rather than that there are no data.
        QCOMPARE(responder.texts(), (QStringList { QStringLiteral("Please remove time stamps before graphing!") }));
        QCOMPARE(responder.boxes().last().style & MB_ICONMASK, MB_ICONINFORMATION);
        QVERIFY(t.ctrl->GraphView()->IsEmptyChart());
        QCOMPARE(t.ctrl->GraphView()->OverlayText(), QString::fromLatin1(kRawTimeStampText));
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));

        // Once the stamps are removed the tab asks for a refresh, and the
        // refresh draws the records.
        t.raw->words[10] = { 1010, 110 };
        t.plugin->MarkDirty(0);
        QCOMPARE(t.ctrl->GraphView()->OverlayText(), QString::fromLatin1(kRawRefreshText));
        responder.clear();
        t.ctrl->RunCommand(ID_RAW_REFRESH_GRAPH);
        QVERIFY(!t.ctrl->GraphView()->IsEmptyChart());
        QVERIFY(t.ctrl->GraphView()->OverlayText().isEmpty());
    }

    // With stores attached but empty, the set-up answers "No headings". Once the stores are
    // cleared it answers "No data". The dialog runs in neither case.
    void setupRefusesWithoutData()
    {
        Attached t;
        MessageBoxResponder responder;
        t.attach();
        bool ran = false;
        SetToolDialogRunner([&](QDialog&) { ran = true; return int(QDialog::Rejected); });
        t.ctrl->RunCommand(ID_RAW_QUICK_SETUP);
        t.plugin->SetData(nullptr, nullptr);
        t.ctrl->RunCommand(ID_RAW_QUICK_SETUP);
        QCOMPARE(responder.texts(), (QStringList { QStringLiteral("No headings"), QStringLiteral("No data") }));
        QVERIFY(!ran);
    }

    void setupProposesWindowAndAppliesChoices()
    {
        Attached t;
        t.fill(120, 3);
        t.attach();
        SetToolDialogRunner([&](QDialog& d) {
            // QCOMPARE returns from its enclosing function on failure, so the checks run inside a
            // void lambda because this runner has to return an int.
            auto& dialog = static_cast<CRawGraphSetupDialog&>(d);
            dialog.InitDialog();
            // the first and last record times are proposed
            [&] {
                QCOMPARE(dialog.StartDate()->date(), QDate(2024, 5, 1));
                QCOMPARE(dialog.StartTime()->time(), QTime(9, 0, 0));
                QCOMPARE(dialog.EndTime()->time(), QTime(10, 59, 0));
                QCOMPARE(dialog.ChannelList()->count(), 3);
                // Channel 1 starts unchecked, matching the default selection of the built graph.
                QCOMPARE(dialog.ChannelList()->item(0)->checkState(), Qt::Unchecked);
            }();
            // The window from 9:30 to 9:39 holds 10 records, and unchecking index 2 leaves one
            // plotted channel. A line-width box with no choice still ends with a width of 2, and
            // the title group adds the date caption.
            dialog.StartTime()->setTime(QTime(9, 30, 0));
            dialog.EndTime()->setTime(QTime(9, 39, 0));
            dialog.FixedTimeGroup()->setChecked(true);
            dialog.ChannelList()->item(2)->setCheckState(Qt::Unchecked);
            dialog.LineWidthBox()->setCurrentIndex(-1); // no choice
            dialog.TitleGroup()->setChecked(true);
            dialog.accept();
            return dialog.result();
        });
        t.ctrl->RunCommand(ID_RAW_QUICK_SETUP);
        const RawGraphSettings& s = t.ctrl->Model().settings;
        QCOMPARE(s.lineWidth, 2);
        QVERIFY(s.fixedTime && s.showTitle);
        // Only index 1 stays selected: index 0 was off already, and index 2 was unchecked in the
        // dialog.
        QCOMPARE(t.ctrl->Model().selected, (QMap<int, int> { { 0, 0 }, { 1, 1 }, { 2, 0 } }));
        CRawGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 1);
        QCOMPARE(view->graph(0)->dataCount(), 10);
        bool caption = false;
        for (int i = 0; i < view->itemCount(); ++i)
            if (auto* text = qobject_cast<QCPItemText*>(view->item(i)))
                caption = caption || text->text() == QStringLiteral("01 May, 2024");
        QVERIFY(caption);
    }

    void dateCaptionFollowsTheDateOrderSetting()
    {
        Attached t;
        t.fill(60, 2);
        t.attach();
        RawGraphSettings& s = t.ctrl->Model().settings;
        s.fixedTime = true;
        s.timeStart = TimeTag::fromDate(kStart);
        s.timeEnd = TimeTag::fromDate(kStart + 30 * kMinute);
        // The first text item of the view is taken as the caption.
        auto caption = [&] {
            CRawGraphView* view = t.ctrl->GraphView();
            for (int i = 0; i < view->itemCount(); ++i)
                if (auto* text = qobject_cast<QCPItemText*>(view->item(i)))
                    return text->text();
            return QString();
        };
        // Each pass writes the current user's USDateFormat value, then rebuilds. A value of 1 puts
        // the month first and 0 puts the day first, and the fixed window set on the model takes
        // effect at that rebuild.
        for (const auto& [us, text] : { std::pair { 1u, "May 01, 2024" }, std::pair { 0u, "01 May, 2024" } }) {
            RegistryKey key;
            QVERIFY(key.create(Hive::CurrentUser, QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings")));
            key.setDword(QStringLiteral("USDateFormat"), us);
            t.ctrl->RunCommand(ID_RAW_REFRESH_GRAPH);
            QCOMPARE(caption(), QString::fromLatin1(text));
        }
    }

    void clearedSelectionStaysAfterCancel()
    {
        Attached t;
        t.fill(20, 3);
        t.attach();
        // Clear unchecks every channel. Even after Rejected the selection stays cleared, so the
        // next refresh plots nothing.
        SetToolDialogRunner([](QDialog& d) {
            auto& dialog = static_cast<CRawGraphSetupDialog&>(d);
            dialog.InitDialog();
            dialog.ClearButton()->click();
            return int(QDialog::Rejected);
        });
        t.ctrl->RunCommand(ID_RAW_QUICK_SETUP);
        QCOMPARE(t.ctrl->Model().selected, (QMap<int, int> { { 0, 0 }, { 1, 0 }, { 2, 0 } }));
        t.ctrl->RunCommand(ID_RAW_REFRESH_GRAPH);
        QCOMPARE(t.ctrl->GraphView()->plottableCount(), 0);
    }

    // ZoomTo sets both axes, the rebuild keeps the zoomed value range, and ZoomOut returns to the
    // full 0 to 1023 range.
    void zoomSurvivesARebuild()
    {
        Attached t;
        t.fill(100, 2);
        t.attach();
        CRawGraphView* view = t.ctrl->GraphView();
        const QCPRange y(100, 150);
        view->ZoomTo(QCPRange(kStart, kStart + 10 * kMinute), y);
        t.ctrl->RunCommand(ID_RAW_REFRESH_GRAPH);
        QCOMPARE(view->yAxis->range(), y);
        QVERIFY(view->ZoomOut());
        QCOMPARE(view->yAxis->range(), QCPRange(0, 1023));
    }

    // A set-up that plots other channels shows them whole; one that only
    // adds a title keeps the zoom.
    void setupAfterAZoom_data()
    {
        QTest::addColumn<bool>("otherChannels");
        QTest::newRow("other channels") << true;
        QTest::newRow("title only") << false;
    }
    void setupAfterAZoom()
    {
        QFETCH(bool, otherChannels);
        Attached t;
        t.fill(120, 3);
        t.attach();
        CRawGraphView* view = t.ctrl->GraphView();
        // A mouse drag zooms one level deep before the set-up is run from its toolbar button.
        DragZoom(view, QCPRange(kStart + 10 * kMinute, kStart + 20 * kMinute), QCPRange(50, 600));
        QCOMPARE(view->ZoomDepth(), 1);
        const QCPRange zoomed = view->xAxis->range();
        SetToolDialogRunner([&](QDialog& d) {
            auto& dialog = static_cast<CRawGraphSetupDialog&>(d);
            dialog.InitDialog();
            if (otherChannels)
                dialog.ChannelList()->item(2)->setCheckState(Qt::Unchecked);
            else
                dialog.TitleGroup()->setChecked(true);
            dialog.accept();
            return dialog.result();
        });
        QVERIFY(ClickToolButton(t.toolBar, ID_RAW_QUICK_SETUP));
        SetToolDialogRunner({});
        // Adding only a title keeps the zoomed time range as it was.
        if (!otherChannels) {
            QCOMPARE(view->xAxis->range(), zoomed);
            return;
        }
        // Plotting a different set of channels drops the zoom entirely, so the full value range
        // returns and every point lies in view.
        QCOMPARE(view->ZoomDepth(), 0);
        QCOMPARE(view->yAxis->range(), QCPRange(0, 1023));
        QCOMPARE(PointsInView(view), PointCount(view));
    }
};

QTEST_MAIN(CountsPlotTest)
#include "countsplot_test.moc"
