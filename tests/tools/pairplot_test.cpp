// The inter-dependency graph tool attached the way the host attaches it.
#include "listkit/widgets/coolbar.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/pairplot/ui/dependencygraphview.h"
#include "tools/pairplot/ui/interdepsetupdialog.h"
#include "tools/pairplot/ui/pairplotctrl.h"
#include "tools/pairplot/ui/pairplotids.h"

#include "pairplot_fakes.h"

#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include "chartgestures.h"
#include "countsplot_hostframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

using namespace fakes;
using namespace charttest;
using marlog::ui::MessageBoxResponder;

namespace {

// One minute in days; the records here are a minute apart.
constexpr double kMinute = 1.0 / 1440.0;
const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

// Column c of record r holds 10 c + r, so over 30 records column 1 runs 10 to 39 and column 2 runs
// 20 to 49.
double grid(int r, int c) { return 10.0 * c + r; }

using HostFrame = RecordingHostFrame;

// Hosts the plugin the way the host application does: a registry of open documents, a widget that
// parents the control window, and a host frame that records the messages the tool posts.
struct Attached {
    ComPtr<FakeRegistry> registry { new FakeRegistry };
    ComPtr<IToolPlugin> plugin;
    QWidget tabs;
    HostFrame host;
    QToolBar* toolBar = nullptr;
    CPairPlotCtrl* ctrl = nullptr;
    std::uint32_t toolBarId = 0;
    QMap<CDocument*, QString> titles;

    // Registering puts the document among those the tool can offer, and the title map feeds the
    // model's titleOf.
    void open(SessionDocument& d)
    {
        d.registerWith(*registry);
        titles[d.document()] = d.title;
    }
    void attach(SessionDocument& d, bool initialize = true)
    {
        // Creating by ProgId relies on RegisterPairPlotClasses, which initTestCase calls.
        QVERIFY(CreateComObject(QString::fromLatin1(PairPlotProgId), plugin));
        QWidget* w = nullptr;
        QCOMPARE(plugin.as<IControlWindow>()->CreateControlWindow(&tabs, ToolControlId, &w), S_OK);
        ctrl = qobject_cast<CPairPlotCtrl*>(w);
        QVERIFY(ctrl);
        // Titles come from documents opened through open; any other handle yields an empty title.
        ctrl->Model().titleOf = [this](CDocument* doc) { return titles.value(doc); };
        plugin->SetData(d.raw.get(), d.eng.get());
        QWidget* owner = nullptr;
        // The toolbar is built against the host frame and handed back to the test, which deletes
        // it in the destructor.
        plugin->GetToolBar(&host, &owner, &toolBarId, &toolBar);
        if (auto link = plugin.as<IToolDataLink>())
            link->SetDataServer(registry.get());
        tabs.resize(640, 420);
        ctrl->resize(640, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        // Data and the data server are set before Initialize builds the chart; passing false
        // leaves the first build to the test.
        if (initialize)
            plugin->Initialize();
    }
    ~Attached()
    {
        // The plugin is released first, then the toolbar it created is deleted, and last the
        // library-wide data server is cleared so it does not reach the next test.
        plugin.reset();
        delete toolBar;
        CPairPlotCtrl::SetLibraryDataServer(nullptr);
    }
};

// Runs the set-up dialog through `act`, which returns the dialog's result.
void RunSetup(CPairPlotCtrl* ctrl, std::function<int(CInterDepSetupDialog&)> act)
{
    // The runner takes the place of showing the dialog: it fills the controls with InitDialog,
    // then lets act work on them, and act's return value becomes the dialog's result.
    SetToolDialogRunner([act](QDialog& d) {
        auto& dialog = static_cast<CInterDepSetupDialog&>(d);
        dialog.InitDialog();
        return act(dialog);
    });
    ctrl->RunCommand(ID_INTERDEP_SETUP);
    // Resetting the runner keeps later dialogs from reaching this act.
    SetToolDialogRunner({});
}

QStringList ComboTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

class PairPlotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterPairPlotClasses(); }
    // Clears the runner again when a test stopped early, as a failed check does, before reaching
    // its own reset.
    void cleanup() { SetToolDialogRunner({}); }

    void pluginAnswers()
    {
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(PairPlotProgId), plugin));
        QIcon large, small;
        QString label, tab;
        double version = 0;
        plugin->GetInfo(&large, &small, &label, &version);
        QCOMPARE(label, QStringLiteral("Interdependency Graph"));
        QCOMPARE(version, 1.0);
        plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(tab, QStringLiteral("Interdependence Graph"));
        auto link = plugin.as<IToolDataLink>();
        QVERIFY(link);
        // The data link and the plugin are one and the same object.
        QCOMPARE(static_cast<IToolPlugin*>(link.get()), plugin.get());
    }

    void initializeBuildsWithBusyMessages()
    {
        Attached t;
        SessionDocument doc(QStringLiteral("Own.kvb"));
        doc.fill(30, 4, kStart, kMinute, grid);
        t.open(doc);
        t.attach(doc);
        QCOMPARE(t.toolBarId, std::uint32_t(IDR_PAIRPLOT_TOOLBAR));
        QCOMPARE(ToolBarCommands(t.toolBar).size(), 14);
        // Initialize wraps its build in a busy begin and a busy end message to the host frame.
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        CDependencyGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->objectName(), QStringLiteral("Raw Graph View"));
        QCOMPARE(t.ctrl->InnerFrame()->objectName(), QStringLiteral("Interdependent Graph Frame"));
        QCOMPARE(view->plottableCount(), 1);
        // No names are set on the station here, so column 1 gets the plain Channel 2 label.
        QCOMPARE(view->xAxis->label(), QStringLiteral("Channel 2"));
        QVERIFY(view->OverlayText().isEmpty());
    }

    void staleChartRecalculatesQuietlyWhenPainted()
    {
        Attached t;
        SessionDocument doc;
        doc.fill(30, 4, kStart, kMinute, grid);
        t.open(doc);
        t.attach(doc);
        QSignalSpy changed(t.ctrl, &CToolControl::EngdataChanged);
        // Marking the store dirty and telling the plugin makes the chart stale, which shows the
        // refresh text instead of rebuilding at once.
        doc.eng->dirty = TRUE;
        t.plugin->MarkDirty(0);
        CDependencyGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kPairRefreshText));
        // Painting the stale chart recalculates the engineering values once without emitting
        // EngdataChanged.
        view->repaint();
        QCOMPARE(doc.eng->recalculations, 1);
        QCOMPARE(changed.count(), 0);
        t.ctrl->RunCommand(ID_INTERDEP_REFRESH);
        QVERIFY(view->OverlayText().isEmpty());

        // One record is too few to plot, so the refresh shows the undefined text.
        doc.fill(1, 4, kStart, kMinute, grid);
        t.ctrl->RunCommand(ID_INTERDEP_REFRESH);
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kPairUndefinedText));
    }

    void setupRefusesWithoutData()
    {
        Attached t;
        SessionDocument doc;
        t.open(doc);
        // The responder collects message boxes instead of showing them; it is made before attach
        // so that any box raised there is caught too.
        MessageBoxResponder responder;
        t.attach(doc);
        // The document was never filled, so the set-up refuses for lack of headings; once the data
        // is taken away it refuses for lack of data.
        t.ctrl->RunCommand(ID_INTERDEP_SETUP);
        t.plugin->SetData(nullptr, nullptr);
        t.ctrl->RunCommand(ID_INTERDEP_SETUP);
        QCOMPARE(responder.texts(), (QStringList { QStringLiteral("No headings"), QStringLiteral("No data") }));
        QCOMPARE(responder.boxes().value(0).caption, QStringLiteral("Interdepency Graph ActiveX"));
    }

    void oneDocumentDisablesTimeTagChecking()
    {
        Attached t;
        SessionDocument doc(QStringLiteral("Own.kvb"));
        doc.fill(30, 4, kStart, kMinute, grid);
        t.open(doc);
        t.attach(doc);
        bool ran = false;
        RunSetup(t.ctrl, [&](CInterDepSetupDialog& dialog) {
            ran = true;
            // QVERIFY and QCOMPARE return on failure, which needs a void function; the immediately
            // invoked lambda gives them one inside an act that must return an int.
            [&] {
                QVERIFY(!dialog.TimeTagCheck()->isEnabled());
                QCOMPARE(ComboTexts(dialog.DocumentBox()), QStringList { QStringLiteral("Own") });
                QCOMPARE(dialog.DocumentBox()->currentIndex(), 0);
                QCOMPARE(dialog.IndependentDocumentEdit()->text(), QStringLiteral("Own"));
                // Rows follow zero-based columns: the independent list marks column 1 and the
                // dependent list column 2, the model's defaults.
                QCOMPARE(dialog.IndependentList()->item(1)->checkState(), Qt::Checked);
                QCOMPARE(dialog.DependentList()->item(2)->checkState(), Qt::Checked);
            }();
            return int(QDialog::Rejected);
        });
        QVERIFY(ran);
    }

    void documentsOfferedByTimeTags()
    {
        Attached t;
        SessionDocument own(QStringLiteral("Own.kvb")), longer(QStringLiteral("Longer.kvb")),
            shorter(QStringLiteral("Shorter.kvb")), later(QStringLiteral("Later.kvb"));
        own.fill(30, 4, kStart, kMinute, grid);
        longer.fill(40, 3, kStart, kMinute, grid);
        shorter.fill(20, 3, kStart, kMinute, grid);
        // Later starts one second after the others, as a day has 86400 seconds, while Longer holds
        // 40 records and Shorter 20 against Own's 30.
        later.fill(30, 3, kStart + 1.0 / 86400, kMinute, grid);
        for (SessionDocument* d : { &own, &longer, &shorter, &later })
            t.open(*d);
        t.attach(own);
        RunSetup(t.ctrl, [&](CInterDepSetupDialog& dialog) {
            [&] {
                QVERIFY(dialog.TimeTagCheck()->isEnabled());
                // With checking on, only documents with the same start and interval and at least
                // Own's record count are offered, which leaves Longer and Own.
                QCOMPARE(ComboTexts(dialog.DocumentBox()), (QStringList { QStringLiteral("Longer"), QStringLiteral("Own") }));
                dialog.TimeTagCheck()->click(); // off
                QCOMPARE(ComboTexts(dialog.DocumentBox()),
                    (QStringList { QStringLiteral("Later"), QStringLiteral("Longer"), QStringLiteral("Own"),
                        QStringLiteral("Shorter") }));
                // Turning checking off keeps the current choice on Own.
                QCOMPARE(dialog.DocumentBox()->currentText(), QStringLiteral("Own"));
            }();
            return int(QDialog::Rejected);
        });
        // Cancel copies nothing back.
        QVERIFY(t.ctrl->Model().settings.timeTagChecking);
    }

    void choosingAnotherDocumentClearsTheDependentSelection()
    {
        Attached t;
        SessionDocument own(QStringLiteral("Own.kvb")), other(QStringLiteral("Other.kvb"));
        own.fill(30, 4, kStart, kMinute, grid);
        other.fill(30, 3, kStart, kMinute, grid);
        t.open(own);
        t.open(other);
        t.attach(own);
        // Picking the other document and cancelling: nothing selected, and
        // the names still those of the own document.
        RunSetup(t.ctrl, [&](CInterDepSetupDialog& dialog) {
            dialog.DocumentBox()->setCurrentIndex(dialog.DocumentBox()->findText(QStringLiteral("Other")));
            return int(QDialog::Rejected);
        });
        QCOMPARE(t.ctrl->Model().dependentDocument, 0);
        QCOMPARE(t.ctrl->Model().channelNames.size(), 4);
        QCOMPARE(t.ctrl->Model().selected, (QMap<int, int> { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } }));

        RunSetup(t.ctrl, [&](CInterDepSetupDialog& dialog) {
            dialog.DocumentBox()->setCurrentIndex(dialog.DocumentBox()->findText(QStringLiteral("Other")));
            [&] {
                // The dependent list now shows the other document's three columns, none checked.
                QCOMPARE(dialog.DependentList()->count(), 3);
                for (int i = 0; i < 3; ++i)
                    QCOMPARE(dialog.DependentList()->item(i)->checkState(), Qt::Unchecked);
            }();
            dialog.accept();
            return dialog.result();
        });
        // Accepting with nothing checked switches the dependent document to index 1 and leaves the
        // chart empty.
        QCOMPARE(t.ctrl->Model().dependentDocument, 1);
        QCOMPARE(t.ctrl->GraphView()->plottableCount(), 0);

        // Now pick channel 2 of the other document.
        RunSetup(t.ctrl, [&](CInterDepSetupDialog& dialog) {
            // Row 1 is column 1 of Other, shown as Channel 2 with its title before it and plotted
            // against column 1 of Own.
            dialog.DependentList()->item(1)->setCheckState(Qt::Checked);
            dialog.accept();
            return dialog.result();
        });
        CDependencyGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 1);
        QCOMPARE(view->plottable(0)->name(), QStringLiteral("Other - Channel 2"));
        QCOMPARE(view->xAxis->label(), QStringLiteral("Own - Channel 2"));
    }

    void independentChoiceAndAxis()
    {
        Attached t;
        SessionDocument own(QStringLiteral("Own.kvb"));
        own.fill(30, 4, kStart, kMinute, grid);
        t.open(own);
        t.attach(own);
        RunSetup(t.ctrl, [&](CInterDepSetupDialog& dialog) {
            // Checking row 2 moves the single independent choice there from row 1.
            dialog.IndependentList()->item(2)->setCheckState(Qt::Checked);
            [&] {
                QCOMPARE(dialog.IndependentList()->item(1)->checkState(), Qt::Unchecked);
                QCOMPARE(dialog.IndependentList()->item(2)->checkState(), Qt::Checked);
                // the same line of the dependent list is unchecked
                QCOMPARE(dialog.DependentList()->item(2)->checkState(), Qt::Unchecked);
            }();
            dialog.DependentList()->item(3)->setCheckState(Qt::Checked);
            // With the independent channel on Y, its label goes to the Y axis and the X label is
            // left empty.
            dialog.YAxisRadio()->setChecked(true);
            dialog.LineCheck()->setChecked(false);
            dialog.accept();
            return dialog.result();
        });
        const PairGraphSettings& s = t.ctrl->Model().settings;
        // independentChannel holds the zero-based column 2, which is labelled Channel 3.
        QCOMPARE(s.independentChannel, 2);
        QVERIFY(s.independentOnY);
        QVERIFY(!s.lineBetweenPoints);
        CDependencyGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 1);
        QCOMPARE(view->yAxis->label(), QStringLiteral("Channel 3"));
        QVERIFY(view->xAxis->label().isEmpty());
        auto* curve = qobject_cast<QCPCurve*>(view->plottable(0));
        QVERIFY(curve);
        // Clearing the line check leaves the curve as points only.
        QCOMPARE(curve->lineStyle(), QCPCurve::lsNone);
        // the pair order: channel 4 on X, channel 3 on Y
        QCOMPARE(curve->data()->constBegin()->key, 30.0);
        QCOMPARE(curve->data()->constBegin()->value, 20.0);
    }

    // A zoom belongs to what it shows: a set-up or refresh that plots the
    // same channels on the same axes keeps it; another independent or
    // dependent channel, the other axis or a zoom reset shows the new
    // chart whole instead of an empty corner of it.
    void zoomAfterASetup_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("keepsZoom");
        QTest::newRow("refresh") << "refresh" << true;
        QTest::newRow("title and points") << "title" << true;
        QTest::newRow("independent channel") << "independent" << false;
        QTest::newRow("dependent channel added") << "dependent" << false;
        QTest::newRow("independent on Y") << "axis" << false;
        QTest::newRow("reset zoom level") << "reset" << false;
    }
    void zoomAfterASetup()
    {
        QFETCH(QString, change);
        QFETCH(bool, keepsZoom);
        Attached t;
        SessionDocument own(QStringLiteral("Own.kvb"));
        own.fill(30, 4, kStart, kMinute, grid);
        t.open(own);
        t.attach(own);
        CDependencyGraphView* view = t.ctrl->GraphView();
        // 30 records give 30 points for the one default series.
        QCOMPARE(PointCount(view), 30);
        // channel 2 (20..49) against channel 1 (10..39): a corner of it
        DragZoom(view, QCPRange(12, 18), QCPRange(22, 28));
        QCOMPARE(view->ZoomDepth(), 1);
        const QCPRange zoomedX = view->xAxis->range(), zoomedY = view->yAxis->range();
        // The zoom covers x 12 to 18 and y 22 to 28, which only records 2 to 8 reach: 7 of the 30
        // points.
        QVERIFY(PointsInView(view) < 10);

        if (change == QLatin1String("refresh")) {
            QVERIFY(ClickToolButton(t.toolBar, ID_INTERDEP_REFRESH));
        } else {
            SetToolDialogRunner([&](QDialog& d) {
                auto& dialog = static_cast<CInterDepSetupDialog&>(d);
                dialog.InitDialog();
                // Title and line style change how the chart is drawn but not which channels sit on
                // which axes.
                if (change == QLatin1String("title")) {
                    dialog.TitleGroup()->setChecked(true);
                    dialog.LineCheck()->setChecked(false);
                } else if (change == QLatin1String("independent")) {
                    dialog.IndependentList()->item(3)->setCheckState(Qt::Checked);
                } else if (change == QLatin1String("dependent")) {
                    dialog.DependentList()->item(3)->setCheckState(Qt::Checked);
                } else if (change == QLatin1String("axis")) {
                    dialog.YAxisRadio()->setChecked(true);
                } else {
                    dialog.ResetZoomCheck()->setChecked(true);
                }
                dialog.accept();
                return dialog.result();
            });
            QVERIFY(ClickToolButton(t.toolBar, ID_INTERDEP_SETUP));
            SetToolDialogRunner({});
        }
        // At least 30, because an added dependent channel brings a second series of 30 points.
        QVERIFY(PointCount(view) >= 30);
        if (keepsZoom) {
            QCOMPARE(view->ZoomDepth(), 1);
            QCOMPARE(view->xAxis->range(), zoomedX);
            QCOMPARE(view->yAxis->range(), zoomedY);
            // and zooming out goes back to the whole chart
            QVERIFY(ClickToolButton(t.toolBar, ID_CHART_ZOOM_OUT));
        } else {
            // A depth of 0 means the zoom was dropped, and the last check confirms the new chart
            // is shown whole.
            QCOMPARE(view->ZoomDepth(), 0);
        }
        // Either way every point ends up in view: after zooming out, or because the zoom was
        // dropped.
        QCOMPARE(PointsInView(view), PointCount(view));
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot as a test;
// Q_OBJECT in this source needs the moc output included after it.
QTEST_MAIN(PairPlotTest)
#include "pairplot_test.moc"
