// The engineering-values graph tool against in-memory documents.
#include "tools/common/ui/hoverbitmapbutton.h"
#include "tools/common/ui/timeaxis.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/unitsplot/ui/enggraphsetupdialog.h"
#include "tools/unitsplot/ui/enggraphview.h"
#include "tools/unitsplot/ui/unitsplotctrl.h"
#include "tools/unitsplot/ui/unitsplotids.h"

#include "countsplot_hostframe.h"
#include "fakestores.h"

#include "formula/component/functionparser.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>

using namespace fakes;
using marlog::ui::MessageBoxResponder;

namespace {

constexpr double kMinute = 1.0 / 1440.0;
const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

using HostFrame = RecordingHostFrame;

double ramp(int r, int c) { return c == 0 ? 1000.0 : r * 0.5 + 10.0 * c; }

// A tool attached to a document the way the host attaches it.
struct Attached {
    ComPtr<FakeRegistry> registry { new FakeRegistry };
    ComPtr<IToolPlugin> plugin;
    QWidget tabs;
    HostFrame host;
    QToolBar* toolBar = nullptr;
    CUnitsPlotCtrl* ctrl = nullptr;
    std::uint32_t toolBarId = 0;

    void open(FakeDocument& d, bool withEngdata = true) { registry->add(d, withEngdata); }

    void attach(FakeDocument& d, bool initialize = true)
    {
        QVERIFY(CreateComObject(QString::fromLatin1(UnitsPlotProgId), plugin));
        auto window = plugin.as<IControlWindow>();
        QWidget* w = nullptr;
        QCOMPARE(window->CreateControlWindow(&tabs, ToolControlId, &w), S_OK);
        ctrl = qobject_cast<CUnitsPlotCtrl*>(w);
        QVERIFY(ctrl);
        ctrl->Model().titleOf = [this, &d](CDocument* doc) { return titles.value(doc); };
        QIcon large, small;
        QString tab;
        plugin->GetTabInfo(&large, &small, &tab);
        plugin->SetData(d.raw.get(), d.eng.get());
        QWidget* owner = nullptr;
        plugin->GetToolBar(&host, &owner, &toolBarId, &toolBar);
        QCOMPARE(owner, static_cast<QWidget*>(ctrl));
        if (auto link = plugin.as<IToolDataLink>())
            link->SetDataServer(registry.get());
        tabs.resize(640, 420);
        ctrl->resize(640, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        if (initialize)
            plugin->Initialize();
    }
    ~Attached()
    {
        plugin.reset();
        delete toolBar;
        CUnitsPlotCtrl::SetLibraryDataServer(nullptr);
    }
    QMap<CDocument*, QString> titles;
};

QString artifactDir()
{
    const QString dir = QStringLiteral(MARLOG_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class UnitsPlotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterUnitsPlotClasses(); }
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
        for (QAction* a : t.toolBar->actions())
            ids << (a->isSeparator() ? 0 : a->data().toInt());
        QCOMPARE(ids, (QList<int> { 53510, 53509, 57634, 0, 57606, 57609, 57607, 0, 53506, 38008, 38011, 38007, 0,
                          53505, 53508, 38015, 38012 }));
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        CEngGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 2); // channels 2 and 3 of the own document
        QCOMPARE(view->graph(0)->dataCount(), 100);
        QVERIFY(view->OverlayText().isEmpty());
        QCOMPARE(view->objectName(), QStringLiteral("Eng Graph View"));
        QCOMPARE(t.ctrl->InnerFrame()->objectName(), QStringLiteral("Eng Graph Frame"));
        // the averaging caption
        bool caption = false;
        for (int i = 0; i < view->itemCount(); ++i)
            if (auto* text = qobject_cast<QCPItemText*>(view->item(i)))
                caption = caption || text->text() == QStringLiteral("Averaging: 1");
        QVERIFY(caption);
    }

    void innerFrameOverlapsTheControl()
    {
        Attached t;
        FakeDocument doc;
        t.attach(doc, false);
        for (QSize size : { QSize(300, 200), QSize(3, 2) }) {
            t.ctrl->resize(size);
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
        QCOMPARE(view->OverlayText(), QString::fromLatin1(kUndefinedText));
        QVERIFY(t.host.messages.isEmpty()); // no busy messages without data

        doc.fill(50, 2, kStart, kMinute, ramp);
        t.ctrl->RunCommand(ID_REFRESH_GRAPH);
        QVERIFY(view->OverlayText().isEmpty());
        t.plugin->MarkDirty(0);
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
        RegisterFormulaEngineClasses();
        Attached t;
        FakeDocument doc;
        doc.fill(100, 3, kStart, kMinute, [](int r, int c) { return c == 2 ? -1.0 : ramp(r, c); });
        doc.station->names = { { 2, QStringLiteral("Speed") }, { 3, QStringLiteral("Knots") } };
        doc.station->formulas = { { 3, QStringLiteral(":spd * 0.0194384") } };
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 1); // Speed only
        QCOMPARE(view->graph(0)->data()->at(0)->value, 10.0);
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
        QSignalSpy changed(t.ctrl, &CUnitsPlotCtrl::EngdataChanged);
        // clean values: showing fires nothing
        t.ctrl->hide();
        t.ctrl->show();
        QCOMPARE(changed.count(), 0);
        // dirty values: once per showing, and a stale graph is rebuilt
        doc.eng->dirty = TRUE;
        t.plugin->Refresh(0);
        doc.fill(40, 2, kStart, kMinute, ramp);
        doc.eng->dirty = TRUE;
        t.ctrl->hide();
        t.ctrl->show();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(doc.eng->recalculations, 1);
        QVERIFY(!t.ctrl->GraphView()->IsStale());
        QCOMPARE(t.ctrl->GraphView()->graph(0)->dataCount(), 40);
        t.ctrl->hide();
        t.ctrl->show();
        QCOMPARE(changed.count(), 1);
    }

    void decimationMessage()
    {
        MessageBoxResponder responder;
        Attached t;
        FakeDocument doc;
        doc.fill(10000, 2, kStart, kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        QCOMPARE(responder.texts(),
            QStringList { "The number of records exceeds 2000.\nThe number of records will be decimated by 6" });
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Tolvane Engineering Graph COM"));
        QCOMPARE(responder.boxes()[0].style & MB_ICONMASK, MB_ICONWARNING);
        QCOMPARE(t.ctrl->GraphView()->graph(0)->dataCount(), 1667);
    }

    void quickSetupRefusesWithoutData()
    {
        MessageBoxResponder responder;
        Attached t;
        FakeDocument doc;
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
        large.fill(10000, 3, kStart, kMinute, ramp);
        t.titles[small.document()] = small.title;
        t.titles[large.document()] = large.title;
        t.open(small);
        t.open(large);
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
        QCOMPARE(averaging, (QStringList { "1", "3", "5", "7", "9" }));
        QCOMPARE(tabs, (QStringList { "Large", "Small" })); // own document first
        QCOMPARE(messages, (QStringList { "Y-Axis maximum less than Y-Axis minimum",
                               "Please select at least one channel or click CANCEL!" }));
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Tolvane Engineering Graph COM"));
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
        t.ctrl->Model().maps.selections[otherId] = { { 0, 1 }, { 1, 1 } };
        t.ctrl->Model().maps.leadTexts[otherId] = QStringLiteral("Kept - ");
        CUnitsPlotCtrl::SetSetupDialogRunner([&](CEngGraphSetupDialog& d) {
            d.show();
            // the own page: drop the lead text annotation
            d.Pages()[0]->AnnotationGroup()->setChecked(false);
            d.accept();
            return d.result();
        });
        t.ctrl->RunCommand(ID_QUICK_SETUP);
        QCOMPARE(t.ctrl->Model().maps.selections.value(otherId), (ChannelSelection { { 0, 1 }, { 1, 1 } }));
        QCOMPARE(t.ctrl->Model().maps.leadTexts.value(otherId), QStringLiteral("Kept - "));
        CEngGraphView* view = t.ctrl->GraphView();
        QStringList names;
        for (int i = 0; i < view->plottableCount(); ++i)
            names << view->plottable(i)->name();
        QCOMPARE(names, (QStringList { "Ch.2", "Kept - Ch.1", "Kept - Ch.2" }));
    }

    void shiftCommandsFollowTheFixedWindow()
    {
        Attached t;
        FakeDocument doc;
        const double nine = TimeTag::fromParts(2024, 5, 1, 9).date;
        doc.fill(241, 2, nine, kMinute, ramp); // 09:00 .. 13:00
        t.open(doc);
        t.attach(doc);
        auto action = [&](int id) {
            for (QAction* a : t.toolBar->actions())
                if (a->data().toInt() == id)
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        QVERIFY(!action(ID_SHIFT_DATE_FORWARD)->isEnabled());
        QVERIFY(!t.ctrl->RunCommand(ID_SHIFT_DATE_FORWARD));
        EngGraphSettings& s = t.ctrl->Model().settings;
        s.fixedTime = true;
        s.timeStart = TimeTag::fromParts(2024, 5, 1, 10);
        s.timeEnd = TimeTag::fromParts(2024, 5, 1, 11);
        t.ctrl->BuildGraph();
        QVERIFY(action(ID_SHIFT_DATE_FORWARD)->isEnabled());
        QVERIFY(action(ID_SHIFT_DATE_BACKWARD)->isEnabled());
        action(ID_SHIFT_DATE_FORWARD)->trigger();
        QCOMPARE(s.timeStart.hour(), 11);
        CEngGraphView* view = t.ctrl->GraphView();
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
        doc.fill(3 * 24 + 1, 2, kStart, 1.0 / 24, ramp); // three days
        t.open(doc);
        t.attach(doc);
        QVERIFY(CUnitsPlotCtrl::UsDateFormat());
        CEngGraphView* view = t.ctrl->GraphView();
        view->replot();
        auto scale = view->xAxis->ticker().dynamicCast<TimeDateScale>();
        QVERIFY(scale);
        QVERIFY(!scale->labels().isEmpty());
        QCOMPARE(scale->labels().first().text, QStringLiteral(" 05/01/24 "));
        key.setDword(QStringLiteral("USDateFormat"), 0);
        t.ctrl->BuildGraph();
        view->replot();
        QCOMPARE(scale->labels().first().text, QStringLiteral(" 01/05/24 "));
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
        const QString time = QLocale().toString(TimeTag::fromDate(kStart + 2 * kMinute).toDateTime(), QLocale::ShortFormat);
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
        doc.eng->records[3].time = TimeTag::fromDate(kStart - kMinute);
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();
        auto* curve = qobject_cast<QCPCurve*>(view->plottable(0));
        QVERIFY(curve);
        QCOMPARE(curve->dataCount(), 6);
        double key = 0, value = 0;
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
        t.ctrl->RunCommand(ID_REFRESH_GRAPH);
        QCOMPARE(view->xAxis->range(), x);
        QCOMPARE(view->yAxis->range(), y);
        QVERIFY(t.ctrl->RunCommand(ID_CHART_ZOOM_OUT));
        QCOMPARE(view->xAxis->range(), x0);
        t.ctrl->RunCommand(ID_REFRESH_GRAPH);
        QCOMPARE(view->xAxis->range(), x0);
    }

    void printAndExport()
    {
        Attached t;
        FakeDocument doc;
        doc.station->names = { { 2, "Temperature" }, { 3, "Pressure" } };
        doc.station->units = { { 2, "degC" }, { 3, "dbar" } };
        doc.fill(500, 3, kStart, 10 * kMinute, [](int r, int c) {
            return c == 0 ? 1000.0 : (c == 1 ? 12 + 3 * std::sin(r / 30.0) : 40 + 10 * std::cos(r / 50.0));
        });
        t.open(doc);
        t.attach(doc);
        CEngGraphView* view = t.ctrl->GraphView();

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = artifactDir() + "/unitsplot.pdf";
        printer.setOutputFileName(pdf);
        QVERIFY(view->PrintChart(&printer));
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QVERIFY(pdfFile.read(5) == "%PDF-");

        struct Case {
            const char* format;
            const char* file;
            QByteArray readerFormat;
        };
        for (const Case& c : { Case { "JPG", "unitsplot.jpg", "jpeg" }, Case { "BMP", "unitsplot.bmp", "bmp" },
                 Case { "PNG", "unitsplot.png", "png" } }) {
            const QString path = artifactDir() + "/" + c.file;
            QVERIFY(view->ExportImage(path, c.format, 800, 500));
            QImageReader reader(path);
            QCOMPARE(reader.format(), c.readerFormat);
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(800, 500));
        }
        // the save command asks for a name and adds the extension
        const QString chosen = artifactDir() + "/via-command";
        CChartView::SetFileNameFunction([&](QWidget*, const QString&, const QString&) { return chosen; });
        QVERIFY(t.ctrl->RunCommand(ID_CHART_SAVE_JPEG));
        QVERIFY(!QImage(chosen + ".jpg").isNull());
        // the print command prints on the library's printer after its dialog
        QPrinter* shared = ToolPrinter();
        shared->setOutputFormat(QPrinter::PdfFormat);
        shared->setOutputFileName(artifactDir() + "/via-print-command.pdf");
        int dialogs = 0;
        SetToolDialogRunner([&](QDialog&) {
            ++dialogs;
            return int(QDialog::Accepted);
        });
        QVERIFY(t.ctrl->RunCommand(ID_FILE_PRINT));
        QCOMPARE(dialogs, 1);
        QVERIFY(QFileInfo(artifactDir() + "/via-print-command.pdf").size() > 1000);
        SetToolDialogRunner({});
        // copy puts the chart's picture on the clipboard
        QVERIFY(t.ctrl->RunCommand(ID_EDIT_COPY));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), view->size());
        // a folder that does not exist: nothing is written
        QVERIFY(!view->ExportImage(artifactDir() + "/missing/dir/x.jpg", "JPG"));
        CChartView::SetFileNameFunction({});
    }

    void chartPropertiesSetTheTimeAxis()
    {
        Attached t;
        FakeDocument doc;
        doc.fill(200, 2, kStart, 30 * kMinute, ramp);
        t.open(doc);
        t.attach(doc);
        SetToolDialogRunner([](QDialog& dialog) {
            auto boxes = dialog.findChildren<QComboBox*>();
            auto edits = dialog.findChildren<QLineEdit*>();
            boxes[0]->setCurrentText(QStringLiteral("1 days"));
            edits[0]->setText(QStringLiteral("%d.%m."));
            dialog.accept();
            return dialog.result();
        });
        QVERIFY(t.ctrl->RunCommand(ID_CHART_EDITOR));
        CEngGraphView* view = t.ctrl->GraphView();
        auto scale = view->xAxis->ticker().dynamicCast<TimeDateScale>();
        QCOMPARE(scale->userStep(), 1.0);
        QCOMPARE(scale->userFormat(), QStringLiteral("%d.%m."));
        view->replot();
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
        scale->setUserStep(30.0);
        const double start = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;
        const QCPRange range(start, start + 70.0);
        QVector<double> ticks;
        QVector<QString> labels;
        scale->generate(range, QLocale(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
        QVERIFY(ticks.size() >= 3);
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
        QVERIFY(!button->LoadBitmaps(QPixmap(), QPixmap(), QPixmap()));
        QVERIFY(button->LoadBitmaps(200, 0, 0));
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
        QMouseEvent move(QEvent::MouseMove, QPointF(400, 15), button->mapToGlobal(QPointF(400, 15)), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(button, &move);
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
