// The engineering-values graph tool against in-memory documents.
#include "listkit/widgets/coolbar.h"
#include "tools/common/ui/hoverbitmapbutton.h"
#include "tools/common/ui/timeaxis.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/unitsplot/ui/enggraphsetupdialog.h"
#include "tools/unitsplot/ui/enggraphview.h"
#include "tools/unitsplot/ui/unitsplotctrl.h"
#include "tools/unitsplot/ui/unitsplotids.h"

#include "tools/common/ui/timewindowgroup.h"

#include "chartgestures.h"
#include "countsplot_hostframe.h"
#include "fakestores.h"

#include "formula/component/functionparser.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"
#include "tests/support/pdftext.h"
#include "tests/support/printdialog/printdialogsteps.h"
#include "tests/support/windowwait/windowwait.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>

using namespace fakes;
using namespace charttest;
using marlog::ui::MessageBoxResponder;

namespace {

// Times are day numbers, so one minute is 1/1440 of a day; 60 records kMinute apart span exactly
// one hour.
constexpr double kMinute = 1.0 / 1440.0;
// 09:00 on 1 May 2024 as a day number; most documents start here.
const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

using HostFrame = RecordingHostFrame;

// Column 0 holds 1000 in every record; column c from 1 up starts at 10 × c and rises by 0.5 per
// record, e.g. ramp(2, 1) = 11. Column c feeds channel c + 1, as the plottable counts and names in
// the tests show.
double ramp(int r, int c) { return c == 0 ? 1000.0 : r * 0.5 + 10.0 * c; }

// A tool attached to a document the way the host attaches it.
struct Attached {
    // Each fixture has its own registry, which plays the host's data server.
    ComPtr<FakeRegistry> registry { new FakeRegistry };
    ComPtr<IToolPlugin> plugin;
    // tabs parents the control window like the host's tab; host collects the messages the tool
    // sends, such as the busy messages.
    QWidget tabs;
    HostFrame host;
    QToolBar* toolBar = nullptr;
    CUnitsPlotCtrl* ctrl = nullptr;
    std::uint32_t toolBarId = 0;

    void open(FakeDocument& d, bool withEngdata = true) { registry->add(d, withEngdata); }

    // Follows the host's attach order: plug-in, control window, tab info, data, tool bar, data
    // server, sizing and showing, then Initialize. With initialize false the graph is left
    // unbuilt.
    void attach(FakeDocument& d, bool initialize = true)
    {
        QVERIFY(CreateComObject(QString::fromLatin1(UnitsPlotProgId), plugin));
        auto window = plugin.as<IControlWindow>();
        QWidget* w = nullptr;
        QCOMPARE(window->CreateControlWindow(&tabs, ToolControlId, &w), S_OK);
        ctrl = qobject_cast<CUnitsPlotCtrl*>(w);
        QVERIFY(ctrl);
        // Titles come from the fixture's titles map; a document not in it gets an empty title.
        ctrl->Model().titleOf = [this, &d](CDocument* doc) { return titles.value(doc); };
        QIcon large, small;
        QString tab;
        // The tab info is not checked; the call only keeps the host's sequence.
        plugin->GetTabInfo(&large, &small, &tab);
        plugin->SetData(d.raw.get(), d.eng.get());
        QWidget* owner = nullptr;
        // The tool bar comes back with its owner, which must be the control itself.
        plugin->GetToolBar(&host, &owner, &toolBarId, &toolBar);
        QCOMPARE(owner, static_cast<QWidget*>(ctrl));
        if (auto link = plugin.as<IToolDataLink>())
            link->SetDataServer(registry.get());
        // tabs has no layout, so the control is sized along with it.
        tabs.resize(640, 420);
        ctrl->resize(640, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        if (initialize)
            plugin->Initialize();
    }
    // Releases the plug-in before deleting the tool bar it handed out, then clears the
    // library-wide data server so the next test starts without one.
    ~Attached()
    {
        plugin.reset();
        delete toolBar;
        CUnitsPlotCtrl::SetLibraryDataServer(nullptr);
    }
    // Filled by the tests before attach; keyed by document pointer.
    QMap<CDocument*, QString> titles;
};

// Runs the Graph Setup from its toolbar button as the user does: the dialog
// shows, `choose` sets its controls, then OK.
void RunSetup(Attached& t, const std::function<void(CEngGraphSetupDialog&)>& choose)
{
    // ran proves the dialog opened: a click that is taken but refused, as without data, would
    // otherwise pass.
    bool ran = false;
    // The runner is static, so it is reset right after the click; cleanup resets it again in case
    // a check fails first.
    CUnitsPlotCtrl::SetSetupDialogRunner([&](CEngGraphSetupDialog& d) {
        ran = true;
        d.show();
        choose(d);
        d.accept();
        // accept runs the dialog's validation; a refused input leaves the result other than
        // Accepted.
        return d.result();
    });
    QVERIFY(ClickToolButton(t.toolBar, ID_QUICK_SETUP));
    CUnitsPlotCtrl::SetSetupDialogRunner({});
    QVERIFY(ran);
}

// The fixed window on the dialog's date and time pickers.
void ChooseWindow(CEngGraphSetupDialog& d, double start, double end)
{
    // Checking the group switches to a fixed window; each end is written into its own date and
    // time picker pair.
    d.FixedTimeGroup()->setChecked(true);
    SetPickedTime(d.StartDate(), d.StartTime(), TimeTag::fromDate(start));
    SetPickedTime(d.EndDate(), d.EndTime(), TimeTag::fromDate(end));
}

bool SameRange(const QCPRange& a, const QCPRange& b)
{
    // The tolerance grows with the size of the lower bound and never drops below 1e-9, so
    // day-number ranges that differ only by rounding in the zoom arithmetic still match; e.g. a
    // lower bound of 2000 allows 2e-6.
    const double slack = 1e-9 * std::max(1.0, std::abs(a.lower));
    return std::abs(a.lower - b.lower) < slack && std::abs(a.upper - b.upper) < slack;
}

QString RangeText(const QCPRange& r)
{
    // Eight decimals show differences well under a second, which is about 1.16e-5 of a day.
    return QStringLiteral("%1 .. %2").arg(r.lower, 0, 'f', 8).arg(r.upper, 0, 'f', 8);
}

// Looks the caption up by object name; nullptr when there is none, so callers that use the result
// directly rely on the view having created it.
QCPItemText* DateCaption(QCustomPlot* view)
{
    for (int i = 0; i < view->itemCount(); ++i)
        if (view->item(i)->objectName() == QStringLiteral("dateCaption"))
            return qobject_cast<QCPItemText*>(view->item(i));
    return nullptr;
}

// One hour as a fraction of a day.
constexpr double kHour = 1.0 / 24.0;

// Dates day first (0) or month first (1), as the settings say.
void SetUsDate(std::uint32_t value)
{
    RegistryKey key;
    QVERIFY(key.create(Hive::CurrentUser, QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings")));
    key.setDword(QStringLiteral("USDateFormat"), value);
}

QString artifactDir()
{
    // Created on demand; a failed mkpath shows up later as a failed save.
    const QString dir = QStringLiteral(MARLOG_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class UnitsPlotTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, so every test below finds the tool's classes registered.
    void initTestCase() { RegisterUnitsPlotClasses(); }
    // The setup and tool dialog runners are static; clearing them after each test keeps a chooser
    // from reaching the next one.
    void cleanup()
    {
        CUnitsPlotCtrl::SetSetupDialogRunner({});
        SetToolDialogRunner({});
    }

    void pluginAnswersWithoutWindowOrData()
    {
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(UnitsPlotProgId), plugin));
        QIcon large, small;
        QString label;
        double version = 0;
        QCOMPARE(plugin->GetInfo(&large, &small, &label, &version), S_OK);
        QCOMPARE(label, QStringLiteral("Engineering Graphs"));
        QCOMPARE(version, 1.0);
        QCOMPARE(large.availableSizes().value(0), QSize(32, 32));
        QCOMPARE(small.availableSizes().value(0), QSize(16, 16));
        QString tab;
        plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(tab, QStringLiteral("Engineering Graph"));
        // both interface ids lead to the same pointer
        auto link = plugin.as<IToolDataLink>();
        QVERIFY(link);
        // Asking for the data-link interface and casting back gives the very same pointer: one
        // object serves both interfaces.
        QCOMPARE(static_cast<IToolPlugin*>(link.get()), plugin.get());
        // calls without a window do nothing and succeed
        QCOMPARE(plugin->Refresh(7), S_OK);
        QCOMPARE(plugin->MarkDirty(-1), S_OK);
        QCOMPARE(plugin->Initialize(), S_OK);
        QCOMPARE(plugin->Reserved(3), S_OK);
    }

    void attachingBuildsTheGraphWithBusyMessages()
    {
        Attached t;
        FakeDocument doc;
        doc.fill(100, 3, kStart, kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        QCOMPARE(t.toolBarId, std::uint32_t(IDR_UNITSPLOT_TOOLBAR));
        QVERIFY(t.toolBar);
        QList<int> ids;
        for (QAction* a : ToolBarCommands(t.toolBar))
            ids << (a->isSeparator() ? 0 : a->data().toInt());
        // The command ids in tool-bar order, with 0 standing for each separator.
        QCOMPARE(ids, (QList<int> { 53510, 53509, 57634, 0, 57606, 57609, 57607, 0, 53506, 38008, 38011, 38007, 0,
                          53505, 53508, 38015, 38012 }));
        // every button has its own tip
        QStringList tips;
        for (QAction* a : ToolBarCommands(t.toolBar))
            if (!a->isSeparator())
                tips << a->toolTip();
        QCOMPARE(tips, (QStringList { "Save as JPEG", "Save as bitmap", "Copy to clipboard", "Page setup",
                           "Print preview", "Print", "Zoom out", "Refresh graph with updated data",
                           "Recalculate Engineering Values", "Show quick setup dialog", "Edit graph elements",
                           "Graph wizard", "Shift date one step forward", "Shift dates one step backward" }));
        // A build with data brackets its work with exactly one busy-begin and one busy-end message
        // to the host.
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        CEngGraphView* view = t.ctrl->GraphView();
        // Three columns give channels 1 to 3; by default channels 2 and 3 are plotted, 100 points
        // each.
        QCOMPARE(view->plottableCount(), 2); // channels 2 and 3 of the own document
        QCOMPARE(view->graph(0)->dataCount(), 100);
        QVERIFY(view->OverlayText().isEmpty());
        QCOMPARE(view->objectName(), QStringLiteral("Eng Graph View"));
        QCOMPARE(t.ctrl->InnerFrame()->objectName(), QStringLiteral("Eng Graph Frame"));
        // the averaging caption
        QVERIFY(view->Footnote(Qt::AlignRight));
        // A fresh graph averages over one record.
        QCOMPARE(view->Footnote(Qt::AlignRight)->text(), QStringLiteral("Averaging: 1"));
    }

    void innerFrameOverlapsTheControl()
    {
        Attached t;
        FakeDocument doc;
        t.attach(doc, false);
        for (QSize size : { QSize(300, 200), QSize(3, 2) }) {
            t.ctrl->resize(size);
            // The frame sits 2 pixels outside every edge of the control, so its border is hidden;
            // e.g. 300 × 200 gives QRect(-2, -2, 304, 204), and the view fills the frame from its
            // origin. This holds down to a 3 × 2 control.
            QCOMPARE(t.ctrl->InnerFrame()->geometry(), QRect(-2, -2, size.width() + 4, size.height() + 4));
            QCOMPARE(t.ctrl->GraphView()->geometry(), QRect(QPoint(0, 0), size + QSize(4, 4)));
        }
    }

    void emptyAndStaleTexts()
    {
        Attached t;
        FakeDocument doc; // no records
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        // An empty document shows the undefined text and, as below, sends no busy messages.
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kUndefinedText));
        QVERIFY(t.host.messages.isEmpty()); // no busy messages without data

        doc.fill(50, 2, kStart, kMinute, ramp);
        // A refresh after data has arrived builds the graph and clears the text.
        t.ctrl->RunCommand(ID_REFRESH_GRAPH);
        QVERIFY(view->OverlayText().isEmpty());
        t.plugin->MarkDirty(0);
        // MarkDirty does not rebuild; it puts up the refresh text.
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kRefreshText));
        // a stale repaint recalculates dirty values but keeps the text
        doc.eng->dirty = TRUE;
        view->repaint();
        QCOMPARE(doc.eng->recalculations, 1);
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kRefreshText));
        // nothing selected: the chart holds no value
        t.ctrl->Model().maps.selections.first() = { { 0, 0 }, { 1, 0 } };
        t.ctrl->BuildGraph();
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kUndefinedText));
    }

    // A channel whose formula does not compile holds -1 in every record:
    // the graph names it instead of drawing a flat line at -1, and the Y
    // axis follows the channels that hold data.
    void channelWithAnInvalidFormulaIsNamedNotPlotted()
    {
        // The formula engine must be registered for the station's formulas to be compiled.
        RegisterFormulaEngineClasses();
        Attached t;
        FakeDocument doc;
        // Column 2, channel 3, holds -1 in every record, as an uncompiled formula leaves it.
        doc.fill(100, 3, kStart, kMinute, [](int r, int c) { return c == 2 ? -1.0 : ramp(r, c); });
        doc.station->names = { { 2, QStringLiteral("Speed") }, { 3, QStringLiteral("Knots") } };
        // This text is meant not to compile; the one that does, below, declares spd from
        // CHANNEL(2, 0) and assigns y.
        doc.station->formulas = { { 3, QStringLiteral(":spd * 0.0194384") } };
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 1); // Speed only
        // The first Speed value is ramp(0, 1) = 10.
        QCOMPARE(view->graph(0)->data()->at(0)->value, 10.0);
        // The -1 values of the invalid channel do not pull the Y axis below zero.
        QVERIFY(view->yAxis->range().lower >= 0.0);
        QCPItemText* caption = nullptr;
        for (int i = 0; i < view->itemCount(); ++i)
            if (view->item(i)->objectName() == QStringLiteral("invalidFormulaCaption"))
                caption = qobject_cast<QCPItemText*>(view->item(i));
        QVERIFY(caption);
        QVERIFY2(caption->text().startsWith(QStringLiteral("Formula invalid, not plotted: "))
                     && caption->text().contains(QStringLiteral("Knots")),
                 qPrintable(caption->text()));
        QVERIFY(view->OverlayText().isEmpty());
        QVERIFY(view->grab().save(artifactDir() + QStringLiteral("/enggraph-invalid-formula.png")));

        // Only the invalid channel selected: the chart says why it is empty.
        t.ctrl->Model().maps.selections.first() = { { 0, 0 }, { 1, 0 }, { 2, 1 } };
        t.ctrl->BuildGraph();
        QCOMPARE(view->plottableCount(), 0);
        QCOMPARE(view->OverlayText(), view->InvalidFormulaText());
        QVERIFY(view->OverlayText().contains(QStringLiteral("Knots")));

        // A formula that compiles is plotted as data again.
        doc.station->formulas = { { 3, QStringLiteral(":spd = CHANNEL( 2 , 0 );\r\n\r\ny = spd * 0.0194384;") } };
        t.ctrl->BuildGraph();
        QCOMPARE(view->plottableCount(), 1);
        QCOMPARE(view->InvalidFormulaText(), QString());
    }

    void showingRecalculatesAndRebuilds()
    {
        Attached t;
        FakeDocument doc;
        doc.fill(30, 2, kStart, kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        // Counts the recalculations a showing triggers.
        QSignalSpy changed(t.ctrl, &CUnitsPlotCtrl::EngdataChanged);
        // clean values: showing fires nothing
        t.ctrl->hide();
        t.ctrl->show();
        QCOMPARE(changed.count(), 0);
        // dirty values: once per showing, and a stale graph is rebuilt
        doc.eng->dirty = TRUE;
        // A Refresh between the two dirty markings leaves a graph that the next showing rebuilds
        // with the 40 new records.
        t.plugin->Refresh(0);
        doc.fill(40, 2, kStart, kMinute, ramp);
        doc.eng->dirty = TRUE;
        t.ctrl->hide();
        t.ctrl->show();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(doc.eng->recalculations, 1);
        QVERIFY(!t.ctrl->GraphView()->IsStale());
        QCOMPARE(t.ctrl->GraphView()->graph(0)->dataCount(), 40);
        // A further showing, with the values now clean, fires nothing more.
        t.ctrl->hide();
        t.ctrl->show();
        QCOMPARE(changed.count(), 1);
    }

    void decimationMessage()
    {
        MessageBoxResponder responder;
        Attached t;
        FakeDocument doc;
        // 10000 records pass the 2000 limit; the message names 6 as the factor.
        doc.fill(10000, 2, kStart, kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        QCOMPARE(responder.texts(),
            QStringList { "The number of records exceeds 2000.\nThe number of records will be decimated by 6" });
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Tolvane Engineering Graph COM"));
        QCOMPARE(responder.boxes()[0].style & MB_ICONMASK, MB_ICONWARNING);
        // Every sixth record kept: records 0, 6, ..., 9996, which is ceil(10000 / 6) = 1667
        // points.
        QCOMPARE(t.ctrl->GraphView()->graph(0)->dataCount(), 1667);
    }

    void quickSetupRefusesWithoutData()
    {
        MessageBoxResponder responder;
        Attached t;
        FakeDocument doc;
        // A single record counts as no data for the setup dialog: its runner is never reached and
        // a warning comes instead.
        doc.fill(1, 2, kStart, kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        bool opened = false;
        CUnitsPlotCtrl::SetSetupDialogRunner([&](CEngGraphSetupDialog&) {
            opened = true;
            return int(QDialog::Rejected);
        });
        t.ctrl->RunCommand(ID_QUICK_SETUP);
        QVERIFY(!opened);
        QCOMPARE(responder.texts(), QStringList { "The document system contains no data\nCannot open dialog" });
        QCOMPARE(responder.boxes()[0].style & MB_ICONMASK, MB_ICONWARNING);
    }

    void setupDialogChoicesAndValidation()
    {
        MessageBoxResponder responder;
        Attached t;
        FakeDocument small(QStringLiteral("Small.kvb")), large(QStringLiteral("Large.kvb"));
        small.fill(40, 3, kStart, kMinute, ramp);
        // large is over the decimation limit, but attaching it without Initialize builds nothing,
        // so the first message box recorded is the dialog's own.
        large.fill(10000, 3, kStart, kMinute, ramp);
        t.titles[small.document()] = small.title;
        t.titles[large.document()] = large.title;
        t.open(small);
        t.open(large);
        // large is the own document; its tab comes first although small was opened first.
        t.attach(large, false);

        QStringList averaging, tabs, messages;
        CUnitsPlotCtrl::SetSetupDialogRunner([&](CEngGraphSetupDialog& d) {
            d.show();
            for (int i = 0; i < d.AveragingBox()->count(); ++i)
                averaging << d.AveragingBox()->itemText(i);
            for (int i = 0; i < d.PageSheet()->count(); ++i)
                tabs << d.PageSheet()->tabText(i);
            d.grab().save(artifactDir() + "/graph-setup.png");
            // equal manual limits are refused
            d.ManualScaleGroup()->setChecked(true);
            d.YMaxEdit()->setText("5");
            d.YMinEdit()->setText("5");
            d.accept();
            if (d.result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            d.ManualScaleGroup()->setChecked(false);
            // nothing selected on the own page is refused after the write
            d.ClearButton()->click();
            d.accept();
            if (d.result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            messages = responder.texts();
            // choose channel 2, averaging 3
            d.Pages()[0]->ChannelList()->item(1)->setCheckState(Qt::Checked);
            d.AveragingBox()->setCurrentText("3");
            d.LineWidthBox()->setCurrentText("4");
            d.accept();
            return d.result();
        });
        t.ctrl->RunCommand(ID_QUICK_SETUP);
        // Averaging offers the odd counts 1 to 9.
        QCOMPARE(averaging, (QStringList { "1", "3", "5", "7", "9" }));
        // Tab texts drop the file extension.
        QCOMPARE(tabs, (QStringList { "Large", "Small" })); // own document first
        QCOMPARE(messages, (QStringList { "Y-Axis maximum less than Y-Axis minimum",
                               "Please select at least one channel or click CANCEL!" }));
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Tolvane Engineering Graph COM"));
        // Validation boxes carry the error icon, where the other notices carry the warning icon.
        QCOMPARE(responder.boxes()[0].style & MB_ICONMASK, MB_ICONERROR);
        const EngGraphSettings& s = t.ctrl->Model().settings;
        QCOMPARE(s.averaging, 3);
        QCOMPARE(s.lineWidth, 4);
        QVERIFY(!s.manualScale);
        CEngGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 1);
        QCOMPARE(view->graph(0)->pen().width(), 4);
        QCOMPARE(view->graph(0)->name(), QStringLiteral("Large - Ch.2"));
    }

    void setupDialogKeepsPagesNeverShown()
    {
        MessageBoxResponder responder;
        Attached t;
        FakeDocument own, other;
        own.fill(20, 2, kStart, kMinute, ramp);
        other.fill(20, 2, kStart, kMinute, ramp);
        t.titles[own.document()] = QStringLiteral("Own.kvb");
        t.titles[other.document()] = QStringLiteral("Other.kvb");
        t.open(own);
        t.open(other);
        t.attach(own);
        std::int64_t otherId = 0;
        t.registry->GetDocumentId(other.document(), &otherId);
        // The other document's choices are put straight into the model, keyed by the id the
        // registry gives it.
        t.ctrl->Model().maps.selections[otherId] = { { 0, 1 }, { 1, 1 } };
        t.ctrl->Model().maps.leadTexts[otherId] = QStringLiteral("Kept - ");
        // The chooser touches only the own page; the other page is never opened.
        CUnitsPlotCtrl::SetSetupDialogRunner([&](CEngGraphSetupDialog& d) {
            d.show();
            // the own page: drop the lead text annotation
            d.Pages()[0]->AnnotationGroup()->setChecked(false);
            d.accept();
            return d.result();
        });
        t.ctrl->RunCommand(ID_QUICK_SETUP);
        // The page never shown keeps its selection and lead text.
        QCOMPARE(t.ctrl->Model().maps.selections.value(otherId), (ChannelSelection { { 0, 1 }, { 1, 1 } }));
        QCOMPARE(t.ctrl->Model().maps.leadTexts.value(otherId), QStringLiteral("Kept - "));
        CEngGraphView* view = t.ctrl->GraphView();
        QStringList names;
        for (int i = 0; i < view->plottableCount(); ++i)
            names << view->plottable(i)->name();
        // The own document plots channel 2 with no lead text, its annotation being dropped; the
        // other document plots channels 1 and 2 with the kept lead text.
        QCOMPARE(names, (QStringList { "Ch.2", "Kept - Ch.1", "Kept - Ch.2" }));
    }

    void shiftCommandsFollowTheFixedWindow()
    {
        Attached t;
        FakeDocument doc;
        const double nine = TimeTag::fromParts(2024, 5, 1, 9).date;
        // 241 records a minute apart: 09:00 to 13:00, both ends included.
        doc.fill(241, 2, nine, kMinute, ramp); // 09:00 .. 13:00
        t.open(doc);
        t.attach(doc);
        auto action = [&](int id) {
            for (QAction* a : ToolBarCommands(t.toolBar))
                if (a->data().toInt() == id)
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        // Without a fixed window both shift commands are disabled and RunCommand refuses.
        QVERIFY(!action(ID_SHIFT_DATE_FORWARD)->isEnabled());
        QVERIFY(!t.ctrl->RunCommand(ID_SHIFT_DATE_FORWARD));
        EngGraphSettings& s = t.ctrl->Model().settings;
        s.fixedTime = true;
        s.timeStart = TimeTag::fromParts(2024, 5, 1, 10);
        s.timeEnd = TimeTag::fromParts(2024, 5, 1, 11);
        // Settings changed in the model only take effect on BuildGraph, which also enables the
        // shift buttons.
        t.ctrl->BuildGraph();
        QVERIFY(action(ID_SHIFT_DATE_FORWARD)->isEnabled());
        QVERIFY(action(ID_SHIFT_DATE_BACKWARD)->isEnabled());
        // A shift moves by the window's length: 10:00–11:00 becomes 11:00–12:00.
        action(ID_SHIFT_DATE_FORWARD)->trigger();
        QCOMPARE(s.timeStart.hour(), 11);
        CEngGraphView* view = t.ctrl->GraphView();
        // 61 records lie in 11:00–12:00, both ends included.
        QCOMPARE(view->graph(0)->dataCount(), 61);
        QCOMPARE(view->xAxis->range().lower, s.timeStart.date);
        // a one-hour window gets the date caption
        bool caption = false;
        for (int i = 0; i < view->itemCount(); ++i)
            if (auto* text = qobject_cast<QCPItemText*>(view->item(i)))
                caption = caption || text->text() == QStringLiteral("01 May, 2024");
        QVERIFY(caption);
    }

    void pageSetupRunsAfterTheCommand()
    {
        Attached t;
        FakeDocument doc;
        t.attach(doc, false);
        int runs = 0;
        // RunCommand returns before page setup runs; only once the event loop runs does it run,
        // once, which QTRY_COMPARE waits for.
        SetPageSetupFunction([&] { ++runs; });
        QVERIFY(t.ctrl->RunCommand(ID_FILE_PAGE_SETUP));
        QCOMPARE(runs, 0);
        QTRY_COMPARE(runs, 1);
    }

    void usDateFormatFromTheRegistry()
    {
        RegistryKey key;
        QVERIFY(key.create(Hive::CurrentUser, QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings")));
        key.setDword(QStringLiteral("USDateFormat"), 1);
        Attached t;
        FakeDocument doc;
        // 73 hourly records: three days and the closing hour.
        doc.fill(3 * 24 + 1, 2, kStart, 1.0 / 24, ramp); // three days
        t.open(doc);
        t.attach(doc);
        QVERIFY(CUnitsPlotCtrl::UsDateFormat());
        CEngGraphView* view = t.ctrl->GraphView();
        view->replot();
        auto scale = view->xAxis->ticker().dynamicCast<TimeDateScale>();
        QVERIFY(scale);
        QVERIFY(!scale->labels().isEmpty());
        // Month first, padded with a space on each side.
        QCOMPARE(scale->labels().first().text, QStringLiteral(" 05/01 09:00:00 "));
        key.setDword(QStringLiteral("USDateFormat"), 0);
        // BuildGraph reads the setting again and the same scale object relabels on the next
        // replot.
        t.ctrl->BuildGraph();
        view->replot();
        QCOMPARE(scale->labels().first().text, QStringLiteral(" 01/05 09:00:00 "));
    }

    void dataTipOfAPoint()
    {
        Attached t;
        FakeDocument doc;
        doc.fill(10, 2, kStart, kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        const QString tip = view->DataTip(view->graph(0), 2);
        // Formats with the default locale's short format, as the tip does, so the check holds in
        // any locale.
        const QString time = QLocale().toString(TimeTag::fromDate(kStart + 2 * kMinute).toDateTime(), QLocale::ShortFormat);
        // The value of record 2 on channel 2 is ramp(2, 1) = 11.
        QCOMPARE(tip, QStringLiteral("Time: ") + time + QStringLiteral("\nValue: 11"));
        // the point under the mouse
        const QPointF px = view->graph(0)->coordsToPixels(kStart + 2 * kMinute, 11.0);
        QCPAbstractPlottable* hit = nullptr;
        int index = -1;
        QVERIFY(view->PointAt(px.toPoint(), &hit, &index));
        QCOMPARE(hit, static_cast<QCPAbstractPlottable*>(view->graph(0)));
        QCOMPARE(index, 2);
    }

    void recordsGoingBackInTimeKeepTheirOrder()
    {
        Attached t;
        FakeDocument doc;
        doc.fill(6, 2, kStart, kMinute, ramp);
        // Record 3 is stamped before record 0, so the times no longer rise.
        doc.eng->records[3].time = TimeTag::fromDate(kStart - kMinute);
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        // Such a series is drawn as a curve, which keeps the record order instead of sorting by
        // key.
        auto* curve = qobject_cast<QCPCurve*>(view->plottable(0));
        QVERIFY(curve);
        QCOMPARE(curve->dataCount(), 6);
        double key = 0, value = 0;
        // Record 3 keeps its own time and value at its place.
        QVERIFY(CChartView::PointKeyValue(curve, 3, &key, &value));
        QCOMPARE(key, kStart - kMinute);
        QCOMPARE(value, ramp(3, 1));
    }

    void zoomStack()
    {
        Attached t;
        FakeDocument doc;
        doc.fill(100, 2, kStart, kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        const QCPRange x0 = view->xAxis->range(), y0 = view->yAxis->range();
        view->ZoomTo(QCPRange(kStart + 10 * kMinute, kStart + 20 * kMinute), QCPRange(10, 20));
        view->ZoomTo(QCPRange(kStart + 12 * kMinute, kStart + 14 * kMinute), QCPRange(12, 14));
        QCOMPARE(view->ZoomDepth(), 2);
        // The first zoom out returns to the first zoom, Y from 10; the second to the ranges before
        // zooming; after that there is nothing left.
        QVERIFY(t.ctrl->RunCommand(ID_CHART_ZOOM_OUT));
        QCOMPARE(view->yAxis->range().lower, 10.0);
        t.ctrl->RunCommand(ID_CHART_ZOOM_OUT);
        QCOMPARE(view->xAxis->range().lower, x0.lower);
        QCOMPARE(view->yAxis->range().upper, y0.upper);
        QVERIFY(!view->ZoomOut());
    }

    // An edit or a tab switch rebuilds the graph; a zoomed user stays where
    // they zoomed to, and zooming out still leads back to the whole series.
    void rebuildWhileZoomedKeepsTheRanges()
    {
        Attached t;
        FakeDocument doc;
        doc.fill(100, 2, kStart, kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        const QCPRange x0 = view->xAxis->range();
        const QCPRange x(kStart + 10 * kMinute, kStart + 20 * kMinute), y(10, 20);
        view->ZoomTo(x, y);
        // A rebuild keeps the zoomed ranges exactly.
        t.ctrl->RunCommand(ID_REFRESH_GRAPH);
        QCOMPARE(view->xAxis->range(), x);
        QCOMPARE(view->yAxis->range(), y);
        // Zooming out after the rebuild still reaches the whole series, and a later refresh keeps
        // that range.
        QVERIFY(t.ctrl->RunCommand(ID_CHART_ZOOM_OUT));
        QCOMPARE(view->xAxis->range(), x0);
        t.ctrl->RunCommand(ID_REFRESH_GRAPH);
        QCOMPARE(view->xAxis->range(), x0);
    }

    // A shift moves the window on purpose: the zoom into the old window is
    // forgotten, the whole new window shows and "Zoom out" has nothing of
    // the old window to go back to. A zoom into the new window survives a
    // refresh.
    void shiftWhileZoomedShowsTheNewWindow()
    {
        Attached t;
        FakeDocument doc;
        const double day = TimeTag::fromParts(2024, 5, 1).date;
        // 433 records ten minutes apart: three days and the closing record.
        doc.fill(3 * 144 + 1, 2, day, 10 * kMinute, ramp); // three days of 10-minute records
        t.open(doc);
        t.attach(doc);
        RunSetup(t, [&](CEngGraphSetupDialog& d) { ChooseWindow(d, day, day + 12 * kHour); });
        CEngGraphView* view = t.ctrl->GraphView();
        // 12 hours at six records an hour plus the closing record: 73.
        QCOMPARE(PointsInView(view), 73);

        // DragZoom zooms by dragging with the mouse; two hours hold at most 13 records.
        DragZoom(view, QCPRange(day + 3 * kHour, day + 5 * kHour), view->yAxis->range());
        QCOMPARE(view->ZoomDepth(), 1);
        QVERIFY(PointsInView(view) < 20);

        QVERIFY(ClickToolButton(t.toolBar, ID_SHIFT_DATE_FORWARD));
        const QCPRange second(day + 12 * kHour, day + 24 * kHour);
        QVERIFY2(SameRange(view->xAxis->range(), second), qPrintable(RangeText(view->xAxis->range())));
        QCOMPARE(PointsInView(view), 73);
        // All points are in view: no zoom into the new window is left.
        QCOMPARE(PointCount(view), 73);
        QVERIFY(!SaveScreenshot(&t.tabs, QStringLiteral("engineering-graph-shifted-while-zoomed")).isEmpty());
        // Zoom out finds nothing of the old window; the range stays.
        QVERIFY(ClickToolButton(t.toolBar, ID_CHART_ZOOM_OUT));
        QVERIFY(SameRange(view->xAxis->range(), second));
        QVERIFY(ClickToolButton(t.toolBar, ID_REFRESH_GRAPH));
        QVERIFY(SameRange(view->xAxis->range(), second));
        QCOMPARE(PointsInView(view), 73);

        DragZoom(view, QCPRange(day + 14 * kHour, day + 16 * kHour), view->yAxis->range());
        const QCPRange zoomed = view->xAxis->range();
        QVERIFY(ClickToolButton(t.toolBar, ID_REFRESH_GRAPH));
        QVERIFY(SameRange(view->xAxis->range(), zoomed));
        // A backward shift returns to the first 12 hours, whole again.
        QVERIFY(ClickToolButton(t.toolBar, ID_SHIFT_DATE_BACKWARD));
        QVERIFY(SameRange(view->xAxis->range(), QCPRange(day, day + 12 * kHour)));
        QCOMPARE(PointsInView(view), 73);
    }

    // Manual Y limits chosen while zoomed are the Y axis; a refresh with the
    // same limits keeps a zoom.
    void manualLimitsReplaceTheZoom_data()
    {
        QTest::addColumn<bool>("manualBefore");
        QTest::addColumn<double>("yMin");
        QTest::addColumn<double>("yMax");
        // "switched on" starts without manual limits; "changed" first sets 0..50.
        QTest::newRow("switched on") << false << 0.0 << 60.0;
        QTest::newRow("changed") << true << -10.0 << 80.0;
    }
    void manualLimitsReplaceTheZoom()
    {
        QFETCH(bool, manualBefore);
        QFETCH(double, yMin);
        QFETCH(double, yMax);
        Attached t;
        FakeDocument doc;
        // Channel values swing 5 to 55 over 200 records ten minutes apart, about 33 hours.
        doc.fill(200, 2, kStart, 10 * kMinute, [](int r, int c) { return c == 0 ? 0.0 : 30.0 + 25.0 * std::sin(r / 10.0); });
        t.open(doc);
        t.attach(doc);
        // Returns a chooser that holds the limits by value, so the same factory serves both
        // set-ups.
        auto manual = [](double min, double max) {
            return [=](CEngGraphSetupDialog& d) {
                d.ManualScaleGroup()->setChecked(true);
                d.YMinEdit()->setText(QString::number(min));
                d.YMaxEdit()->setText(QString::number(max));
            };
        };
        if (manualBefore)
            RunSetup(t, manual(0, 50));
        CEngGraphView* view = t.ctrl->GraphView();
        const QCPRange whole = view->xAxis->range();
        DragZoom(view, QCPRange(kStart + 5 * kHour, kStart + 15 * kHour), QCPRange(5, 20));
        QCOMPARE(view->ZoomDepth(), 1);

        RunSetup(t, manual(yMin, yMax));
        // The manual limits replace the zoomed Y range and the X axis goes back to the whole
        // series.
        QCOMPARE(view->yAxis->range(), QCPRange(yMin, yMax));
        QVERIFY(SameRange(view->xAxis->range(), whole));
        QCOMPARE(PointsInView(view), PointCount(view));
        // Zoom out has no zoom to undo and leaves the manual limits.
        QVERIFY(ClickToolButton(t.toolBar, ID_CHART_ZOOM_OUT));
        QCOMPARE(view->yAxis->range(), QCPRange(yMin, yMax));

        DragZoom(view, QCPRange(kStart + 5 * kHour, kStart + 15 * kHour), QCPRange(5, 20));
        const QCPRange zoomedY = view->yAxis->range();
        // A refresh with unchanged limits keeps the zoomed Y range.
        QVERIFY(ClickToolButton(t.toolBar, ID_REFRESH_GRAPH));
        QCOMPARE(view->yAxis->range(), zoomedY);
    }

    // A set-up that changes the window or the channels forgets the zoom and
    // its history; one that changes how the same channels are drawn keeps
    // it.
    void setupChangesWhatIsPlotted_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("zoomKept");
        QTest::newRow("fixed window") << "window" << false;
        QTest::newRow("another channel") << "channel" << false;
        QTest::newRow("averaging") << "averaging" << true;
        QTest::newRow("line width") << "width" << true;
    }
    void setupChangesWhatIsPlotted()
    {
        QFETCH(QString, change);
        QFETCH(bool, zoomKept);
        Attached t;
        FakeDocument doc;
        // 300 records ten minutes apart cover 50 hours, so the window from hour 24 to 36 lies
        // inside them.
        doc.fill(300, 3, kStart, 10 * kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        // Two nested zooms leave a history two steps deep.
        DragZoom(view, QCPRange(kStart + 10 * kHour, kStart + 20 * kHour), view->yAxis->range());
        DragZoom(view, QCPRange(kStart + 12 * kHour, kStart + 14 * kHour), view->yAxis->range());
        QCOMPARE(view->ZoomDepth(), 2);
        const QCPRange zoomed = view->xAxis->range();
        const double windowStart = kStart + 24 * kHour, windowEnd = kStart + 36 * kHour;

        RunSetup(t, [&](CEngGraphSetupDialog& d) {
            if (change == "window")
                ChooseWindow(d, windowStart, windowEnd);
            else if (change == "channel")
                d.Pages()[0]->ChannelList()->item(2)->setCheckState(Qt::Unchecked);
            else if (change == "averaging")
                d.AveragingBox()->setCurrentText("3");
            else
                d.LineWidthBox()->setCurrentText("4");
        });
        // A change in drawing keeps the range and both history steps.
        if (zoomKept) {
            QVERIFY(SameRange(view->xAxis->range(), zoomed));
            QVERIFY(PointsInView(view) < PointCount(view));
            QCOMPARE(view->ZoomDepth(), 2);
            return;
        }
        QCOMPARE(view->ZoomDepth(), 0);
        QCOMPARE(PointsInView(view), PointCount(view));
        if (change == "window")
            QVERIFY(SameRange(view->xAxis->range(), QCPRange(windowStart, windowEnd)));
        const QCPRange shown = view->xAxis->range();
        // With the history forgotten, zoom out stays on the range shown.
        QVERIFY(ClickToolButton(t.toolBar, ID_CHART_ZOOM_OUT));
        QVERIFY(SameRange(view->xAxis->range(), shown));
    }

    // The pickers give some record times back a few ULPs early; a window
    // confirmed on such a record still ends with it.
    void confirmedWindowKeepsItsLastRecord()
    {
        Attached t;
        FakeDocument doc;
        // Records counted on from a time stamp at 09:13:27, 600 s apart.
        const double day = TimeTag::fromParts(2024, 5, 1, 9, 13, 27).date;
        // 600 s as a fraction of a day.
        doc.fill(144, 2, day, DateSpan::fromSeconds(600).days, ramp);
        t.open(doc);
        t.attach(doc);
        QDateEdit date;
        QTimeEdit time;
        int last = -1;
        // Searches from record 20 for the first record time the pickers give back earlier than
        // stored; without one the test would prove nothing, so it fails.
        for (int r = 20; r < 144 && last < 0; ++r) {
            SetPickedTime(&date, &time, doc.eng->records[size_t(r)].time);
            if (PickedTime(&date, &time).date < doc.eng->records[size_t(r)].time.date)
                last = r;
        }
        QVERIFY2(last > 0, "no record time the pickers give back early");
        const TimeTag end = doc.eng->records[size_t(last)].time;
        RunSetup(t, [&](CEngGraphSetupDialog& d) { ChooseWindow(d, day, end.date); });
        CEngGraphView* view = t.ctrl->GraphView();
        // The window must end with that record, so records 0 to last are plotted: last + 1 points.
        QCOMPARE(PointCount(view), last + 1);
        QCOMPARE(view->graph(0)->data()->at(last)->key, end.date);
    }

    // The time axis of a zoom says which day and which hour it shows: a
    // few days in the day-and-hour form, a day or less with the date
    // caption under its times of day.
    void zoomedTimeAxisNamesDayAndHour()
    {
        MessageBoxResponder responder; // the decimation notice of a month
        SetUsDate(0);
        Attached t;
        FakeDocument doc;
        const double may = TimeTag::fromParts(2024, 5, 1).date;
        // 30 days of ten-minute records, 4320 in all, pass the decimation limit, hence the
        // responder.
        doc.fill(30 * 144, 2, may, 10 * kMinute, [](int r, int c) {
            return c == 0 ? 0.0 : 12.0 + 3.0 * std::sin(r / 72.0 * 3.14159) + (r % 7) * 0.1;
        });
        t.open(doc);
        t.attach(doc);
        // The larger size gives the axis room for more than eight labels.
        t.tabs.resize(900, 560);
        t.ctrl->resize(900, 560);
        CEngGraphView* view = t.ctrl->GraphView();
        // The whole month shows no caption.
        QVERIFY(!DateCaption(view)->visible());
        auto labels = [&] {
            view->replot();
            QStringList texts;
            for (const timescale::Label& l : TimeGraphDisplay::DateScale(view->xAxis)->labels())
                texts << l.text;
            return texts;
        };

        // Nine days after 1 May 00:00 and 77 minutes in: 10 May 01:17.
        const double from = may + 9 + (1 * 60 + 17) / 1440.0; // 10 May 01:17
        DragZoom(view, QCPRange(from, from + 3), view->yAxis->range());
        const QStringList days = labels();
        QVERIFY(days.size() > 8);
        // Day first, as SetUsDate(0) chose; the three days from 10 May 01:17 run to 13 May 01:17,
        // hence days 10 to 13.
        static const QRegularExpression dayAndHour(QStringLiteral("^ (1[0-3])/05 \\d\\d:\\d\\d:\\d\\d $"));
        for (const QString& text : days)
            QVERIFY2(dayAndHour.match(text).hasMatch(), qPrintable(text));
        // Not every label falls at 01:, so the labels show different hours.
        QVERIFY(days.filter(QStringLiteral(" 01:")).size() < days.size());
        QVERIFY(!DateCaption(view)->visible());
        QVERIFY(!SaveScreenshot(&t.tabs, QStringLiteral("engineering-graph-3-day-zoom")).isEmpty());

        // may + 10 is 11 May 00:00; the zoom shows 06:00 to 18:00.
        const double eleventh = may + 10;
        DragZoom(view, QCPRange(eleventh + 6 * kHour, eleventh + 18 * kHour), view->yAxis->range());
        static const QRegularExpression timeOfDay(QStringLiteral("^ \\d\\d:\\d\\d:\\d\\d $"));
        for (const QString& text : labels())
            QVERIFY2(timeOfDay.match(text).hasMatch(), qPrintable(text));
        QVERIFY(DateCaption(view)->visible());
        QCOMPARE(DateCaption(view)->text(), QStringLiteral("11 May, 2024"));
        QVERIFY(!SaveScreenshot(&t.tabs, QStringLiteral("engineering-graph-1-day-zoom")).isEmpty());

        // Back in the three days, no caption again.
        QVERIFY(ClickToolButton(t.toolBar, ID_CHART_ZOOM_OUT));
        QVERIFY(!DateCaption(view)->visible());

        // Past midnight the times of day start again: the caption names
        // both days, and the labels after 00:00:00 belong to the second.
        DragZoom(view, QCPRange(eleventh + 20 * kHour, eleventh + 28 * kHour), view->yAxis->range());
        const QStringList night = labels();
        QVERIFY2(night.filter(QRegularExpression(QStringLiteral("^ 2[0-3]:"))).size() > 0, qPrintable(night.join('|')));
        QVERIFY2(night.filter(QRegularExpression(QStringLiteral("^ 0[0-3]:"))).size() > 0, qPrintable(night.join('|')));
        QVERIFY(DateCaption(view)->visible());
        QCOMPARE(DateCaption(view)->text(), QStringLiteral("11 May, 2024 - 12 May, 2024"));
        QVERIFY(!SaveScreenshot(&t.tabs, QStringLiteral("engineering-graph-midnight-zoom")).isEmpty());

        // The caption follows the zoom back out.
        QVERIFY(ClickToolButton(t.toolBar, ID_CHART_ZOOM_OUT));
        QVERIFY(!DateCaption(view)->visible());
        QVERIFY(ClickToolButton(t.toolBar, ID_CHART_ZOOM_OUT));
        QVERIFY(!DateCaption(view)->visible());
        QCOMPARE(view->ZoomDepth(), 0);
    }

    // The date caption stands under any view of at most 24 whole hours,
    // with the date of the view's times of day: a window from 20:00 that
    // reaches past midnight names both days.
    void dateCaptionOfShortWindows_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("caption");
        // Every window starts 01 May 20:00: 4 hours end right at midnight and already name both
        // days; 24.5 hours still hold at most 24 whole hours, 25 do not.
        QTest::newRow("1 h") << 1.0 << "01 May, 2024";
        QTest::newRow("4 h, up to midnight") << 4.0 << "01 May, 2024 - 02 May, 2024";
        QTest::newRow("8 h, past midnight") << 8.0 << "01 May, 2024 - 02 May, 2024";
        QTest::newRow("24 h") << 24.0 << "01 May, 2024 - 02 May, 2024";
        QTest::newRow("24.5 h") << 24.5 << "01 May, 2024 - 02 May, 2024";
        QTest::newRow("25 h") << 25.0 << "";
    }
    void dateCaptionOfShortWindows()
    {
        QFETCH(double, hours);
        QFETCH(QString, caption);
        SetUsDate(0);
        Attached t;
        FakeDocument doc;
        const double start = TimeTag::fromParts(2024, 5, 1, 20).date;
        // 300 ten-minute records cover 50 hours, enough for the longest window.
        doc.fill(300, 2, start, 10 * kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        RunSetup(t, [&](CEngGraphSetupDialog& d) { ChooseWindow(d, start, start + hours * kHour); });
        QCPItemText* text = DateCaption(t.ctrl->GraphView());
        QVERIFY(text);
        // The caption is shown exactly when one is expected, and a hidden one holds no text.
        QCOMPARE(text->visible(), !caption.isEmpty());
        QCOMPARE(text->text(), caption);
    }

    // The files it writes and reads back lie in a folder of its own; the
    // pictures to look at go to the artifacts.
    void printAndExport()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString files = scratch.path();
        Attached t;
        FakeDocument doc;
        doc.station->names = { { 2, "Temperature" }, { 3, "Pressure" } };
        doc.station->units = { { 2, "degC" }, { 3, "dbar" } };
        // Channel 2 swings 9 to 15, channel 3 30 to 50.
        doc.fill(500, 3, kStart, 10 * kMinute, [](int r, int c) {
            return c == 0 ? 1000.0 : (c == 1 ? 12 + 3 * std::sin(r / 30.0) : 40 + 10 * std::cos(r / 50.0));
        });
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = files + "/unitsplot.pdf";
        printer.setOutputFileName(pdf);
        // The document carries station names and units, so the printed page holds named channels.
        QVERIFY(view->PrintChart(&printer));
        // Read back, the chart's texts are on the page at their type size
        // (a few points high), not blown up by the printer's resolution.
        QString error;
        const QList<PdfPage> pages = ReadPdfPages(pdf, &error);
        QCOMPARE(pages.size(), 1);
        const QString text = pages[0].LineTexts().join(QLatin1Char('|'));
        QVERIFY2(text.contains(QStringLiteral("Temperature")), qPrintable(text));
        QVERIFY2(pages[0].words.size() > 10, qPrintable(text));
        for (const PdfWord& word : pages[0].words) {
            // (date labels may stand turned: their type size is across)
            const double size = std::min(word.box.width(), word.box.height());
            QVERIFY2(size > 3 && size < 20, qPrintable(word.text + QLatin1Char(' ') + QString::number(size)));
            QVERIFY2(QRectF(QPointF(0, 0), pages[0].size).contains(word.box), qPrintable(word.text));
        }
        // PrintChart must leave the printer's resolution as it found it.
        QCOMPARE(printer.resolution(), 1200); // the printer is left as it was
        QVERIFY(RenderPdfPage(pdf, 1, 80, artifactDir() + "/unitsplot-print.png"));

        // Print on the toolbar: the chart is one page, the print dialog
        // offers no other; two copies into a file are two pages of it.
        const QString copies = files + "/unitsplot-copies.pdf";
        int lastPage = 0;
        marlog::ui::MessageBoxResponder boxes;
        // Runs when the print dialog shows: reads the last page it offers, keeps a screenshot,
        // then prints page 1 to 1 twice into a file.
        windowwait::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            if (auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to")))
                lastPage = to->maximum();
            if (QTest::qWaitForWindowExposed(dialog) && dialog->screen()) {
                dialog->repaint();
                dialog->screen()->grabWindow(0).save(artifactDir() + "/unitsplot-print-dialog.png");
            }
            printdialog::PrintPagesToFile(dialog, copies, 1, 1, 2);
        });
        QVERIFY(ClickToolButton(t.toolBar, ID_FILE_PRINT));
        QCOMPARE(lastPage, 1);
        // Printing must raise no message box.
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        const QList<PdfPage> printed = ReadPdfPages(copies, &error);
        QCOMPARE(printed.size(), 2);
        // Each printed copy holds the same line texts as the direct print.
        for (const PdfPage& page : printed)
            QCOMPARE(page.LineTexts(), pages[0].LineTexts());

        struct Case {
            const char* format;
            const char* file;
            QByteArray readerFormat;
        };
        for (const Case& c : { Case { "JPG", "unitsplot.jpg", "jpeg" }, Case { "BMP", "unitsplot.bmp", "bmp" },
                 Case { "PNG", "unitsplot.png", "png" } }) {
            const QString path = files + "/" + c.file;
            // Each format is exported at 800 × 500; the reader tells the format from the file's
            // content.
            QVERIFY(view->ExportImage(path, c.format, 800, 500));
            QImageReader reader(path);
            QCOMPARE(reader.format(), c.readerFormat);
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(800, 500));
        }
        // the save command asks for a name and adds the extension
        const QString chosen = files + "/via-command";
        // Stands in for the file dialog with a name without extension; the command adds ".jpg".
        CChartView::SetFileNameFunction([&](QWidget*, const QString&, const QString&) { return chosen; });
        QVERIFY(t.ctrl->RunCommand(ID_CHART_SAVE_JPEG));
        QVERIFY(!QImage(chosen + ".jpg").isNull());
        // the print command prints on the library's printer after its dialog
        QPrinter* shared = ToolPrinter();
        shared->setOutputFormat(QPrinter::PdfFormat);
        shared->setOutputFileName(files + "/via-print-command.pdf");
        int dialogs = 0;
        SetToolDialogRunner([&](QDialog&) {
            ++dialogs;
            return int(QDialog::Accepted);
        });
        QVERIFY(t.ctrl->RunCommand(ID_FILE_PRINT));
        QCOMPARE(dialogs, 1);
        // More than 1000 bytes shows a page was written.
        QVERIFY(QFileInfo(files + "/via-print-command.pdf").size() > 1000);
        SetToolDialogRunner({});
        // copy puts the chart's picture on the clipboard
        QVERIFY(t.ctrl->RunCommand(ID_EDIT_COPY));
        // Copy puts a picture of the view's own size on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), view->size());
        // a folder that does not exist: nothing is written
        QVERIFY(!view->ExportImage(files + "/missing/dir/x.jpg", "JPG"));
        // The file name function is static and is cleared for later tests.
        CChartView::SetFileNameFunction({});
    }

    void chartPropertiesSetTheTimeAxis()
    {
        Attached t;
        FakeDocument doc;
        // 200 records 30 minutes apart span about four days.
        doc.fill(200, 2, kStart, 30 * kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        QString shot;
        SetToolDialogRunner([&](QDialog& dialog) {
            dialog.show();
            if (QTest::qWaitForWindowExposed(&dialog))
                shot = SaveScreenshot(&dialog, QStringLiteral("engineering-graph-edit-graph-elements"));
            auto boxes = dialog.findChildren<QComboBox*>();
            auto edits = dialog.findChildren<QLineEdit*>();
            // The first combo box and the first line edit, by search order, set the step and the
            // format.
            boxes[0]->setCurrentText(QStringLiteral("1 days"));
            edits[0]->setText(QStringLiteral("%d.%m."));
            dialog.accept();
            return dialog.result();
        });
        QVERIFY(ClickToolButton(t.toolBar, ID_CHART_EDITOR));
        QVERIFY(!shot.isEmpty());
        CEngGraphView* view = t.ctrl->GraphView();
        auto scale = view->xAxis->ticker().dynamicCast<TimeDateScale>();
        // "1 days" becomes a step of 1.0 day.
        QCOMPARE(scale->userStep(), 1.0);
        QCOMPARE(scale->userFormat(), QStringLiteral("%d.%m."));
        view->replot();
        // The first label shows the start day in the chosen format.
        QCOMPARE(scale->labels().first().text, QStringLiteral("01.05."));
        // the setting survives a rebuild
        t.ctrl->BuildGraph();
        QCOMPARE(scale->userFormat(), QStringLiteral("%d.%m."));
    }

    // Calendar steps count from midnight of the first day, before the axis
    // begins: that label still names the start day, at the start of the
    // axis.
    void calendarStepsKeepTheStartDay()
    {
        QCustomPlot plot;
        plot.resize(600, 300);
        auto scale = TimeGraphDisplay::DateScale(plot.xAxis);
        // A 30-day step over a 70-day range that starts at 09:00, not at midnight.
        scale->setUserStep(30.0);
        const double start = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;
        const QCPRange range(start, start + 70.0);
        QVector<double> ticks;
        QVector<QString> labels;
        scale->generate(range, QLocale(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
        QVERIFY(ticks.size() >= 3);
        // The first tick sits at the start of the range, not at the midnight before it.
        QCOMPARE(ticks.first(), range.lower);
        QCOMPARE(labels.first(), QStringLiteral(" 01/05/24 "));
        QCOMPARE(labels.at(1), QStringLiteral(" 01/06/24 "));
    }

    void hoverButton()
    {
        QWidget parent;
        parent.resize(300, 100);
        auto* button = new CHoverBitmapButton(&parent);
        button->setText(QStringLiteral("Clear channel selection list"));
        button->setGeometry(10, 10, 220, 30);
        auto* other = new QLineEdit(&parent);
        other->setGeometry(10, 60, 100, 20);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Empty pixmaps are refused; 200, 0, 0 loads a normal bitmap with no hot one, as the hover
        // check below relies on.
        QVERIFY(!button->LoadBitmaps(QPixmap(), QPixmap(), QPixmap()));
        QVERIFY(button->LoadBitmaps(200, 0, 0));
        // Focus starts on another widget, so the later click is seen to take it.
        other->setFocus();
        QSignalSpy clicks(button, &QAbstractButton::clicked);

        // hovering without a hot bitmap keeps the normal one
        QTest::mouseMove(button, QPoint(20, 15));
        QCOMPARE(button->EdgeState(), CHoverBitmapButton::Raised);
        QVERIFY(button->IsHovering());
        QCOMPARE(button->CurrentBitmap(), CHoverBitmapButton::Normal);

        // press, drag out, release outside: no click
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 15));
        QVERIFY(button->IsPressed());
        // Built by hand so the move to x = 400, outside the 220-wide button, carries the held left
        // button.
        QMouseEvent move(QEvent::MouseMove, QPointF(400, 15), button->mapToGlobal(QPointF(400, 15)), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(button, &move);
        // Leaving while pressed flattens the edge and gives up the capture, so the release outside
        // is no click.
        QCOMPARE(button->EdgeState(), CHoverBitmapButton::Flat);
        QVERIFY(!button->HasCapture());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(400, 15));
        QCOMPARE(clicks.count(), 0);

        // a click inside: focused, blue caption, hot bitmap when there is one
        QVERIFY(button->LoadBitmaps(200, 201, 200));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 15));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(button->hasFocus());
        QCOMPARE(button->CaptionColour(), QColor(0, 0, 255));
        QCOMPARE(button->CurrentBitmap(), CHoverBitmapButton::Hot);

        // a disabled button: its own bitmap, content not moved when pressed
        const QRect content = button->ContentRect();
        button->setEnabled(false);
        QCOMPARE(button->CurrentBitmap(), CHoverBitmapButton::Disabled);
        QCOMPARE(button->ContentRect(), content);

        // caption placement by mode and variant
        button->SetTextAlignment(3);
        QCOMPARE(button->CaptionFlags() & Qt::AlignTop, int(Qt::AlignTop));
        button->SetTextAlignment(0);
        button->SetCaptionStyle(CHoverBitmapButton::CaptionStyle::CentredForModes0And1);
        QCOMPARE(button->CaptionFlags() & Qt::AlignHCenter, int(Qt::AlignHCenter));
        QVERIFY(!button->grab().isNull());
    }
};

QTEST_MAIN(UnitsPlotTest)
#include "unitsplot_test.moc"
