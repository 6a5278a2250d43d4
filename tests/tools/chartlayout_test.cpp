// What the charts draw must not lie over itself or be cut at any window
// size a user gives: the time labels, the legend and the averaging caption
// of the engineering graph, the key figures of the statistics graph, the
// legend of every chart that shows it below the data. Measured on the real
// widgets in small, short, normal and maximised windows; run at 100 % and
// at 200 % (QT_SCALE_FACTOR=2) and under a window manager. Pictures go to
// test-artifacts/layout/, named with the scale and "-wm" under the window
// manager.
#include "chartgeometry.h"
#include "countsplot_rawstore.h"
#include "fakestores.h"
#include "pairplot_fakes.h"
#include "spectrum_fakes.h"

#include "tools/common/measurementrecords.h"
#include "tools/countsplot/ui/countsplotctrl.h"
#include "tools/countsplot/ui/countsplotids.h"
#include "tools/pairplot/ui/pairplotctrl.h"
#include "tools/pairplot/ui/pairplotids.h"
#include "tools/common/ui/chartview.h"
#include "tools/common/ui/statgraphview.h"
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/summaryplot/ui/summaryplotids.h"
#include "tools/unitsplot/ui/enggraphview.h"
#include "tools/unitsplot/ui/unitsplotctrl.h"
#include "tools/unitsplot/ui/unitsplotids.h"

#include "interfaces/icontrolwindow.h"
#include "interfaces/itoolplugin.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <functional>

using namespace charttest;

// The statistics tool's headers share names with the engineering graph's;
// its classes are registered through this one function.
void RegisterSummaryPlotClasses();

namespace {

constexpr double kMinute = 1.0 / 1440.0;
const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

// The window sizes a user gives; an empty size is the maximised window.
struct WindowSize {
    const char* name;
    QSize size;
};
const WindowSize kSizes[] = {
    { "small", QSize(540, 380) },
    { "short", QSize(1000, 300) },
    { "narrow", QSize(430, 620) },
    { "normal", QSize(1000, 640) },
    // A document window as restored on a 1024 x 768 screen, and lower.
    { "restored", QSize(935, 640) },
    { "restored low", QSize(935, 440) },
    { "low", QSize(640, 430) },
    { "maximised", QSize() },
};
// Charts lower still, where the engineering graph's plot gives way to its
// title, legend and footnotes: the chart in a program window about 430
// pixels high, as wide as a restored window and narrower.
const WindowSize kLowSizes[] = {
    { "very low", QSize(935, 260) },
    { "very low, narrower", QSize(640, 260) },
};

QString ArtifactPath(const QString& name)
{
    const QString dir = QStringLiteral(MARLOG_TEST_ARTIFACTS "/layout");
    QDir().mkpath(dir);
    const QString wm = QGuiApplication::platformName() == QLatin1String("xcb") ? QStringLiteral("-wm") : QString();
    return dir + QStringLiteral("/%1@%2x%3.png").arg(name).arg(qRound(qApp->devicePixelRatio())).arg(wm);
}

// The present data row's tag as part of a file name.
QString TagName()
{
    return QString::fromLatin1(QTest::currentDataTag())
        .replace(QStringLiteral(", "), QStringLiteral("-"))
        .replace(QLatin1Char(' '), QLatin1Char('-'));
}

// A document window: the tool's control with its toolbar docked on the
// right, at the size given or maximised.
struct ToolWindow {
    QWidget window;
    ComPtr<IToolPlugin> plugin;
    QToolBar* toolBar = nullptr;
    QWidget* control = nullptr;
    QWidget host;

    bool create(const char* progId, IKVBRawdata* raw, ITLVEngdata* eng, IKVBDataInterface* registry)
    {
        if (!CreateComObject(QString::fromLatin1(progId), plugin))
            return false;
        plugin.as<IControlWindow>()->CreateControlWindow(&window, ToolControlId, &control);
        if (!control)
            return false;
        plugin->SetData(raw, eng);
        QWidget* owner = nullptr;
        std::uint32_t id = 0;
        plugin->GetToolBar(&host, &owner, &id, &toolBar);
        if (auto link = plugin.as<IToolDataLink>())
            link->SetDataServer(registry);
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(control, 1);
        if (toolBar) {
            toolBar->setOrientation(Qt::Vertical);
            layout->addWidget(toolBar);
        }
        return true;
    }

    // Shows the window at `size` (maximised when empty) and waits until
    // the window system has given it that size.
    bool show(const QSize& size)
    {
        if (size.isEmpty()) {
            window.showMaximized();
            if (!QTest::qWaitForWindowExposed(&window))
                return false;
            const QSize screen = window.screen()->availableGeometry().size();
            // Maximised: as wide as the screen leaves room for, less the
            // window manager's frame.
            return QTest::qWaitFor([&] {
                return window.isMaximized() && window.width() >= screen.width() * 9 / 10;
            });
        }
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        return QTest::qWaitFor([&] { return window.size() == size; });
    }

    ~ToolWindow()
    {
        if (toolBar)
            toolBar->setParent(nullptr);
        plugin.reset();
        delete toolBar;
    }
};

// Waits until the chart has been laid out for its present size.
bool LaidOut(QCustomPlot* plot)
{
    return QTest::qWaitFor([plot] {
        plot->replot();
        return plot->viewport() == plot->rect() && plot->axisRect()->rect().width() > 0;
    });
}

// The rectangle a text element's text takes inside the element.
QRectF TextRect(QCPTextElement* element)
{
    const QFontMetrics metrics(element->font());
    return metrics.boundingRect(element->rect(), element->textFlags(), element->text());
}

QCPItemText* FindItem(QCustomPlot* plot, const QString& name)
{
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)); text && text->objectName() == name)
            return text;
    return nullptr;
}

// No two tick labels overlap, every one lies inside the chart.
void CheckTickLabels(QCustomPlot* plot, const QList<QRectF>& labels)
{
    QVERIFY2(labels.size() >= 2, "the axis shows its labels");
    const QRectF chart = plot->rect();
    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY2(chart.contains(labels[i]), qPrintable(QStringLiteral("label %1 %2 cut by the chart %3")
                                                        .arg(i).arg(Describe(labels[i]), Describe(chart))));
        for (int j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!labels[i].intersects(labels[j]),
                qPrintable(QStringLiteral("labels %1 %2 and %3 %4 overlap")
                               .arg(i).arg(Describe(labels[i])).arg(j).arg(Describe(labels[j]))));
    }
}

// The legend lies inside the chart, shows each entry at the size its text
// needs, and keeps clear of the axis labels.
void CheckLegend(QCustomPlot* plot, const QList<QRectF>& tickLabels, int entries)
{
    QCPLegend* legend = plot->legend;
    QVERIFY(legend->visible());
    const QList<QCPAbstractLegendItem*> items = CChartView::LegendEntries(legend);
    QCOMPARE(items.size(), entries);
    const QRectF box = legend->outerRect();
    QVERIFY2(QRectF(plot->rect()).contains(box),
        qPrintable(QStringLiteral("legend %1 cut by the chart %2").arg(Describe(box), Describe(plot->rect()))));
    for (int i = 0; i < items.size(); ++i) {
        QCPAbstractLegendItem* item = items[i];
        const QRectF r = item->outerRect();
        QVERIFY2(box.contains(r), qPrintable(QStringLiteral("entry %1 %2 outside the legend %3")
                                                .arg(i).arg(Describe(r), Describe(box))));
        const QSize needed = item->minimumOuterSizeHint();
        QVERIFY2(r.width() >= needed.width() && r.height() >= needed.height(),
            qPrintable(QStringLiteral("entry %1 %2 narrower than its text needs (%3x%4)")
                           .arg(i).arg(Describe(r)).arg(needed.width()).arg(needed.height())));
    }
    for (const QRectF& label : tickLabels)
        QVERIFY2(!box.intersects(label), qPrintable(QStringLiteral("legend %1 over the axis label %2")
                                                      .arg(Describe(box), Describe(label))));
    QVERIFY2(!box.intersects(plot->axisRect()->rect()), "legend over the data");
}

// A chart with the graph look and `count` series of two points each,
// named by `name` (from the series' index).
void AddSeries(CChartView& view, int count, const std::function<QString(int)>& name)
{
    view.SetUpGraphLook();
    for (int i = 0; i < count; ++i) {
        QCPGraph* graph = view.addGraph();
        graph->setData({ 0.0, 1.0 }, { double(i), double(i + 1) });
        graph->setPen(QPen(CChartView::SeriesColour(i), 2));
        graph->setName(name(i));
    }
}

// Every entry of the legend is laid out once, none over another, within
// the chart's width; in a chart of `roomy` height or more each shows whole
// and the legend lies inside the chart, below the data.
void CheckEntriesShown(CChartView* view, int entries, int roomy, const QString& where)
{
    const QList<QCPAbstractLegendItem*> items = CChartView::LegendEntries(view->legend);
    QVERIFY2(items.size() == entries, qPrintable(where + QStringLiteral(": %1 entries").arg(items.size())));
    const bool room = view->height() >= roomy;
    for (int i = 0; i < items.size(); ++i) {
        const QRect r = items[i]->outerRect();
        QVERIFY2(r.left() >= 0 && r.right() < view->width() && (!room || !r.isEmpty()),
            qPrintable(where + QStringLiteral(": entry %1 %2").arg(i).arg(Describe(r))));
        for (int j = i + 1; j < items.size(); ++j)
            QVERIFY2(!r.intersects(items[j]->outerRect()),
                qPrintable(where + QStringLiteral(": entry %1 %2 over entry %3 %4")
                                       .arg(i).arg(Describe(r)).arg(j).arg(Describe(items[j]->outerRect()))));
    }
    if (!room)
        return;
    const QRect box = view->legend->outerRect();
    QVERIFY2(view->rect().contains(box) && box.top() >= view->axisRect()->outerRect().bottom(),
        qPrintable(where + QStringLiteral(": legend %1, data %2")
                               .arg(Describe(box), Describe(view->axisRect()->outerRect()))));
}


// Where a chart has laid out its parts: every element of its layout, the
// legend's entries among them, and the time labels, as lines that compare.
QStringList LayoutRects(QCustomPlot* plot)
{
    QStringList lines;
    lines << QStringLiteral("chart ") + Describe(plot->rect());
    for (QCPLayoutElement* element : plot->plotLayout()->elements(true))
        if (element)
            lines << QString::fromLatin1(element->metaObject()->className()) + QLatin1Char(' ')
                    + Describe(element->outerRect());
    lines << QStringLiteral("data ") + Describe(plot->axisRect()->rect());
    for (const QRectF& label : TickLabelRects(plot->xAxis))
        lines << QStringLiteral("label ") + Describe(label);
    return lines;
}

// Waits until the chart has the size of its window and has been laid out
// for it, as the window's own events leave it: nothing here lays it out
// again.
bool FollowedItsWindow(QWidget* window, const QSize& size, QCustomPlot* plot)
{
    if (!QTest::qWaitFor([&] { return window->size() == size; }))
        return false;
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents();
        return plot->viewport() == plot->rect() && plot->rect() == QRect(QPoint(), plot->size());
    });
}

} // namespace

class ChartLayoutTest : public QObject {
    Q_OBJECT

    // Two open documents, so that every legend entry carries the
    // document's lead text; the first has seven channels, six plotted.
    fakes::FakeDocument own { QStringLiteral("Mooring 4490 west slope.kvb") };
    fakes::FakeDocument other { QStringLiteral("Mooring 4491 east slope.kvb") };
    ComPtr<fakes::FakeRegistry> registry { new fakes::FakeRegistry };

private slots:
    void initTestCase()
    {
        RegisterUnitsPlotClasses();
        RegisterSummaryPlotClasses();
        RegisterCountsPlotClasses();
        RegisterPairPlotClasses();
        // Three days and ten minutes at a ten-minute interval: no step of
        // the time axis divides the span, so the label at the end of the
        // scale falls just after a regular one.
        const int records = 3 * 144 + 2;
        const auto wave = [](int r, int c) { return c == 0 ? 1000.0 : 50.0 * c + 20.0 * std::sin(r / (7.0 + c)); };
        own.fill(records, 7, kStart, 10 * kMinute, wave);
        other.fill(records, 2, kStart, 10 * kMinute, wave);
        const QMap<int, QString> names { { 1, "Reference" }, { 2, "Current speed" }, { 3, "Current direction" },
            { 4, "Water temperature" }, { 5, "Conductivity" }, { 6, "Pressure" }, { 7, "Battery voltage" } };
        const QMap<int, QString> units { { 2, "cm/s" }, { 3, "deg" }, { 4, "degC" }, { 5, "mS/cm" }, { 6, "dbar" },
            { 7, "V" } };
        own.station->names = other.station->names = names;
        own.station->units = other.station->units = units;
        registry->add(own);
        registry->add(other);
    }

    void cleanupTestCase()
    {
        CUnitsPlotCtrl::SetLibraryDataServer(nullptr);
        CPairPlotCtrl::SetLibraryDataServer(nullptr);
    }


    // A chart is laid out for the size it has, however it got there: made
    // much lower in one step (a window maximised, restored or snapped), it
    // shows its time labels, legend and footnotes inside itself, exactly as
    // when the same size is reached by dragging the window's edge.
    void chartLaidOutForItsSizeAfterOneStep_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addRow("engineering graph, 620 to 300") << QString::fromLatin1(UnitsPlotProgId) << 6 << 620 << 300;
        QTest::addRow("engineering graph, 640 to 260") << QString::fromLatin1(UnitsPlotProgId) << 6 << 640 << 260;
        for (int channels = 1; channels <= 16; ++channels)
            QTest::addRow("raw data graph, %d channels, 450 to 350", channels)
                << QString::fromLatin1(CountsPlotProgId) << channels << 450 << 350;
        QTest::addRow("raw data graph, 16 channels, 620 to 300") << QString::fromLatin1(CountsPlotProgId) << 16 << 620
                                                                 << 300;
        for (int channels : { 1, 4, 9, 15 })
            QTest::addRow("interdependency graph, %d channels, 620 to 350", channels)
                << QString::fromLatin1(PairPlotProgId) << channels << 620 << 350;
    }

    void chartLaidOutForItsSizeAfterOneStep()
    {
        QFETCH(QString, tool);
        QFETCH(int, channels);
        QFETCH(int, from);
        QFETCH(int, to);
        marlog::ui::MessageBoxResponder responder;
        // The tool's documents: the engineering graph reads the two open
        // ones, the raw data graph words 1 to n of its records, the
        // inter-dependency graph n channels against the first.
        // The inter-dependency graph keeps the registry for its library;
        // it goes with this row.
        const auto release = qScopeGuard([] { CPairPlotCtrl::SetLibraryDataServer(nullptr); });
        ComPtr<fakes::FakeWordRawdata> words { new fakes::FakeWordRawdata };
        fakes::SessionDocument pairs(QStringLiteral("Mooring 4490 west slope.kvb"));
        ComPtr<fakes::FakeRegistry> pairRegistry { new fakes::FakeRegistry };
        IKVBRawdata* raw = own.raw.get();
        ITLVEngdata* eng = own.eng.get();
        IKVBDataInterface* documents = registry.get();
        if (tool == QLatin1String(CountsPlotProgId)) {
            for (int r = 0; r < 3 * 144 + 2; ++r) {
                WordArray w { 1000 + r % 7 };
                for (int c = 1; c <= channels; ++c)
                    w.push_back(100 * c + (r * 7 + c * 13) % 90);
                words->add(w, kStart + r * 10 * kMinute);
            }
            raw = words.get();
            documents = nullptr;
        } else if (tool == QLatin1String(PairPlotProgId)) {
            pairs.fill(200, channels + 1, kStart, 10 * kMinute, [](int r, int c) { return c + std::sin(r / (3.0 + c)); });
            pairs.registerWith(*pairRegistry);
            raw = pairs.raw.get();
            eng = pairs.eng.get();
            documents = pairRegistry.get();
        }
        // The tool alone in its window, as in a document window's tab.
        QWidget window;
        window.resize(935, from);
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(tool, plugin));
        QWidget* control = nullptr;
        plugin.as<IControlWindow>()->CreateControlWindow(&window, ToolControlId, &control);
        QVERIFY(control);
        plugin->SetData(raw, eng);
        if (auto link = plugin.as<IToolDataLink>())
            link->SetDataServer(documents);
        if (auto* units = qobject_cast<CUnitsPlotCtrl*>(control)) {
            units->Model().titleOf = [this](CDocument* d) { return d == own.document() ? own.title : other.title; };
            units->Model().settings.showLegend = true;
            units->Model().settings.showTitle = true;
        }
        if (auto* pair = qobject_cast<CPairPlotCtrl*>(control))
            pair->Model().titleOf = [&pairs](CDocument*) { return pairs.title; };
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(control);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        plugin->Initialize();
        auto* view = control->findChild<CChartView*>();
        QVERIFY(view);
        if (auto* pair = qobject_cast<CPairPlotCtrl*>(control)) {
            for (int c = 1; c <= channels; ++c)
                pair->Model().selected[c] = 1;
            pair->RunCommand(ID_INTERDEP_REFRESH);
        }
        QCOMPARE(CChartView::LegendEntries(view->legend).size(), tool == QLatin1String(UnitsPlotProgId) ? 6 : channels);
        QVERIFY(FollowedItsWindow(&window, QSize(935, from), view));

        // Lower in one step.
        window.resize(935, to);
        QVERIFY(FollowedItsWindow(&window, QSize(935, to), view));
        QVERIFY(window.grab().save(ArtifactPath(QStringLiteral("one-step-%1").arg(TagName()))));
        const QStringList oneStep = LayoutRects(view);
        // The chart shows its parts inside itself: the legend whole, the
        // time labels and the footnotes (the averaging) below the data.
        const QRect chart = view->rect();
        QVERIFY2(chart.contains(view->legend->outerRect()), qPrintable(oneStep.join(QLatin1Char('\n'))));
        for (QCPAbstractLegendItem* entry : CChartView::LegendEntries(view->legend))
            QVERIFY2(chart.contains(entry->outerRect()) && !entry->outerRect().isEmpty(),
                qPrintable(oneStep.join(QLatin1Char('\n'))));
        if (QCPTextElement* averaging = view->Footnote(Qt::AlignRight))
            QVERIFY2(QRectF(chart).contains(TextRect(averaging)), qPrintable(oneStep.join(QLatin1Char('\n'))));
        if (tool != QLatin1String(PairPlotProgId))
            CheckTickLabels(view, TickLabelRects(view->xAxis));

        // The same height reached in steps of 20 pixels gives the same
        // layout.
        window.resize(935, from);
        QVERIFY(FollowedItsWindow(&window, QSize(935, from), view));
        for (int h = from - 20; h > to; h -= 20) {
            window.resize(935, h);
            QVERIFY(FollowedItsWindow(&window, QSize(935, h), view));
        }
        window.resize(935, to);
        QVERIFY(FollowedItsWindow(&window, QSize(935, to), view));
        QCOMPARE(oneStep, LayoutRects(view));
        QVERIFY2(responder.texts().isEmpty(), qPrintable(responder.texts().join(QStringLiteral(" | "))));
    }

    void engineeringGraphLaysItsPartsApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("legend");
        QTest::addColumn<bool>("title");
        QList<WindowSize> sizes(std::begin(kSizes), std::end(kSizes));
        sizes.append(QList<WindowSize>(std::begin(kLowSizes), std::end(kLowSizes)));
        for (const WindowSize& w : sizes) {
            QTest::addRow("%s, legend and title", w.name) << w.size << true << true;
            QTest::addRow("%s, no legend", w.name) << w.size << false << false;
        }
    }

    void engineeringGraphLaysItsPartsApart()
    {
        QFETCH(QSize, size);
        QFETCH(bool, legend);
        QFETCH(bool, title);
        marlog::ui::MessageBoxResponder responder;
        ToolWindow w;
        QVERIFY(w.create(UnitsPlotProgId, own.raw.get(), own.eng.get(), registry.get()));
        auto* ctrl = qobject_cast<CUnitsPlotCtrl*>(w.control);
        QVERIFY(ctrl);
        ctrl->Model().titleOf = [this](CDocument* d) { return d == own.document() ? own.title : other.title; };
        ctrl->Model().settings.showLegend = legend;
        ctrl->Model().settings.showTitle = title;
        QVERIFY(w.show(size));
        w.plugin->Initialize();
        CEngGraphView* view = ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 6);
        QVERIFY(LaidOut(view));
        QVERIFY(w.window.grab().save(ArtifactPath(QStringLiteral("enggraph-%1").arg(TagName()))));

        const QList<QRectF> labels = TickLabelRects(view->xAxis);
        CheckTickLabels(view, labels);
        if (QTest::currentTestFailed())
            return;
        // The label at the end of the scale stays, on the last record's time.
        QCOMPARE(view->xAxis->tickVector().last(), view->xAxis->range().upper);

        // "Averaging: 1" whole, inside the chart, below the time labels and
        // the legend.
        QCPTextElement* averaging = view->Footnote(Qt::AlignRight);
        QVERIFY(averaging);
        QCOMPARE(averaging->text(), QStringLiteral("Averaging: 1"));
        const QRectF caption = TextRect(averaging);
        // The control shows its chart but for a border of 2 pixels.
        const QRectF shown(QRect(view->mapFrom(w.control, QPoint(0, 0)), w.control->size()));
        QVERIFY2(shown.contains(caption), qPrintable(Describe(caption) + QStringLiteral(" cut by ") + Describe(shown)));
        QVERIFY2(QRectF(averaging->rect()).contains(caption), "the caption is cut by its strip");
        QVERIFY2(caption.right() > view->width() * 0.8, "the caption stands at the right");
        for (const QRectF& label : labels)
            QVERIFY2(caption.top() >= label.bottom(), qPrintable(QStringLiteral("caption %1 on the time label %2")
                                                                   .arg(Describe(caption), Describe(label))));
        if (legend) {
            CheckLegend(view, labels, 6);
            for (QCPAbstractLegendItem* entry : CChartView::LegendEntries(view->legend))
                QVERIFY2(shown.contains(entry->outerRect()),
                    qPrintable(QStringLiteral("entry %1 cut by %2").arg(Describe(entry->outerRect()), Describe(shown))));
            QVERIFY(!caption.intersects(view->legend->outerRect()));
            QVERIFY(view->legend->outerRect().top() >= view->axisRect()->outerRect().bottom());
        } else {
            QVERIFY(!view->legend->visible());
        }

        QVERIFY2(responder.texts().isEmpty(), qPrintable(responder.texts().join(QStringLiteral(" | "))));
    }

    // Whatever the number and length of the entries, the legend below a
    // chart fits the chart's width and leaves the data room: the raw
    // graph, the inter-dependency graph and the engineering graph share it.
    void legendBelowFitsTheChart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("textLength");
        for (const WindowSize& w : kSizes) {
            if (w.size.isEmpty())
                continue;
            QTest::addRow("%s, 2 short", w.name) << w.size << 2 << 3 << 12;
            QTest::addRow("%s, 8 long in 4 columns", w.name) << w.size << 8 << 4 << 40;
            QTest::addRow("%s, 12 long in 3 columns", w.name) << w.size << 12 << 3 << 40;
        }
    }

    void legendBelowFitsTheChart()
    {
        QFETCH(QSize, size);
        QFETCH(int, series);
        QFETCH(int, columns);
        QFETCH(int, textLength);
        CChartView view;
        AddSeries(view, series, [textLength](int i) {
            return QStringLiteral("%1. %2").arg(i + 1).arg(QString(textLength - 3, QLatin1Char('m')));
        });
        view.ShowLegendBelow(columns);
        view.ShowFootnotes(QString(), QStringLiteral("Averaging: 1"), QFont(QStringLiteral("Arial"), 8));
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(LaidOut(&view));
        QVERIFY(view.grab().save(ArtifactPath(QStringLiteral("legend-%1").arg(TagName()))));
        CheckLegend(&view, TickLabelRects(view.xAxis), series);
        QVERIFY(view.legend->wrap() >= 1);
        QVERIFY(!TextRect(view.Footnote(Qt::AlignRight)).intersects(view.legend->outerRect()));
        // The data keeps two fifths of the chart, with a dozen long entries
        // in a small window too.
        QVERIFY2(view.axisRect()->outerRect().height() >= size.height() * 2 / 5,
            qPrintable(Describe(view.axisRect()->outerRect())));
    }

    // The legend's grid has as many columns as its entries' widths allow
    // (up to three in the engineering and inter-dependency graphs, four in
    // the raw data graph, more in a short chart), so that at some sizes
    // the entries leave cells of its last row empty, whatever their
    // count. The chart opens with every count from 1 to 16 and is made
    // lower step by step down to a pixel, then higher again, as a user
    // drags the window's edge, at the width of a restored window and
    // narrower: at every size each entry shows once.
    void legendBelowTakesEveryEntryCountAtEveryHeight_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("entries");
        for (int columns : { 3, 4 })
            for (int entries = 1; entries <= 16; ++entries)
                QTest::addRow("%d columns, %d entries", columns, entries) << columns << entries;
    }

    void legendBelowTakesEveryEntryCountAtEveryHeight()
    {
        QFETCH(int, columns);
        QFETCH(int, entries);
        // The chart sits in a window, as in a document window's tab; its
        // sizes reach it at once.
        QWidget window;
        window.resize(960, 640);
        auto* view = new CChartView(&window);
        AddSeries(*view, entries, [](int i) { return QStringLiteral("Mooring 4490.kvb - %1. Channel %1").arg(i + 2); });
        view->ShowLegendBelow(columns);
        view->ShowChartTitle(QStringLiteral("Mooring 4490"), QFont(QStringLiteral("Arial"), 11), QColor(0, 0, 0x80));
        view->ShowFootnotes(QString(), QStringLiteral("Averaging: 1"), QFont(QStringLiteral("Arial"), 8));
        view->setGeometry(0, 0, 935, 620);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<int> heights;
        for (int h = 620; h > 1; h -= 12)
            heights << h;
        heights << 1 << 150 << 300 << 450 << 620;
        for (int width : { 935, 640, 430 }) {
            for (int height : heights) {
                view->setGeometry(0, 0, width, height);
                QVERIFY(LaidOut(view));
                CheckEntriesShown(view, entries, 200, QStringLiteral("%1x%2").arg(width).arg(height));
                if (QTest::currentTestFailed())
                    return;
            }
        }
        QVERIFY(window.grab().save(ArtifactPath(QStringLiteral("legend-every-count-%1").arg(TagName()))));
    }

    void statisticsKeyFiguresKeepClearOfTheCells_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("noShadows");
        QTest::addColumn<bool>("timeStamps");
        for (const WindowSize& w : kSizes) {
            QTest::addRow("%s", w.name) << w.size << false << false;
            QTest::addRow("%s, time stamps", w.name) << w.size << false << true;
            QTest::addRow("%s, no shadows, fixed period, time stamps", w.name) << w.size << true << true;
        }
    }

    void statisticsKeyFiguresKeepClearOfTheCells()
    {
        QFETCH(QSize, size);
        QFETCH(bool, noShadows);
        QFETCH(bool, timeStamps);
        marlog::ui::MessageBoxResponder responder;
        // Most values at the top of their range: the tallest cells lie to
        // the right of the mean, under the key figures.
        spectrumfakes::Document doc;
        const auto skewed = [](int r, int) { return 20.0 - std::pow((r * 37) % 100 / 10.0, 2.0) / 10.0; };
        doc.fillEng(600, 3, skewed);
        doc.fillRaw(600, 3, [&](int r, int c) { return int(skewed(r, c) * 10); });
        doc.station->addSensor(2, QStringLiteral("Water temperature"), QStringLiteral("degC"));
        // A time stamp first and one every 144 records, as a download
        // holds them: the chart says it left 5 out.
        if (timeStamps)
            doc.raw->stamps = { 0, 144, 288, 432, 576 };
        ToolWindow w;
        QVERIFY(w.create(SummaryPlotProgId, doc.raw.get(), doc.eng.get(), nullptr));
        auto* ctrl = qobject_cast<CToolControl*>(w.control);
        QVERIFY(ctrl);
        QVERIFY(w.show(size));
        w.plugin->Initialize();
        if (noShadows) {
            // The set-up with "No shadows" and the fixed period ticked.
            SetToolDialogRunner([](QDialog& d) {
                for (QCheckBox* box : d.findChildren<QCheckBox*>()) {
                    if (box->text() == QLatin1String("No shadows"))
                        box->setChecked(true);
                    if (box->text() == QLatin1String("Base statistics on fixed time period") && !box->isChecked())
                        box->click();
                }
                d.accept();
                return d.result();
            });
            ctrl->RunCommand(ID_SUMMARY_SETUP);
            SetToolDialogRunner({});
        }
        auto* view = ctrl->findChild<CStatGraphView*>();
        QVERIFY(view);
        QVERIFY(LaidOut(view));
        QCOMPARE(FindItem(view, QStringLiteral("limitedTime")) != nullptr, noShadows);
        QVERIFY(w.window.grab().save(ArtifactPath(QStringLiteral("statistics-%1").arg(TagName()))));

        QCPItemText* heading = FindItem(view, QStringLiteral("keyFiguresTitle"));
        QCPItemText* panel = FindItem(view, QStringLiteral("keyFigures"));
        QVERIFY(heading && panel);
        const QRectF box = ItemRect(heading).united(ItemRect(panel));
        const QRectF chart = view->rect();
        QVERIFY2(chart.contains(box), qPrintable(QStringLiteral("key figures %1 cut by the chart %2")
                                                    .arg(Describe(box), Describe(chart))));
        QVERIFY2(box.right() > chart.width() * 0.6, "the key figures stand at the right");
        QCPItemText* stamps = FindItem(view, QString::fromLatin1(kTimeStampsCaptionName));
        QCOMPARE(stamps != nullptr, timeStamps);
        if (stamps)
            QCOMPARE(stamps->text(), QStringLiteral("5 time stamps left out"));

        // Every cell is a bar from 0 % up to its share.
        auto* outline = qobject_cast<QCPCurve*>(view->plottable(0));
        QVERIFY(outline && outline->dataCount() >= 2);
        double tallest = 0.0;
        int bars = 0;
        for (auto it = outline->data()->constBegin(); it + 1 < outline->data()->constEnd(); it += 2) {
            const QPointF from = outline->coordsToPixels(it->key, 0.0);
            const QPointF to = outline->coordsToPixels((it + 1)->key, it->value);
            const QRectF bar = QRectF(from, to).normalized();
            tallest = qMax(tallest, it->value);
            ++bars;
            QVERIFY2(!bar.intersects(box), qPrintable(QStringLiteral("key figures %1 over the cell %2")
                                                         .arg(Describe(box), Describe(bar))));
            if (stamps)
                QVERIFY2(!bar.intersects(ItemRect(stamps)), qPrintable(QStringLiteral("time stamps %1 over the cell %2")
                                                                         .arg(Describe(ItemRect(stamps)), Describe(bar))));
            if (bar.height() > 0.0)
                QVERIFY2(QRectF(view->axisRect()->rect()).adjusted(-1, -1, 1, 1).contains(bar),
                    qPrintable(Describe(bar)));
        }
        QVERIFY(bars >= 5);
        // The tallest cell is not flattened: it keeps a third of the frame.
        const double frame = view->axisRect()->rect().height();
        const double top = view->yAxis->coordToPixel(tallest);
        QVERIFY2(view->axisRect()->rect().bottom() - top >= frame / 3.0, qPrintable(QString::number(top)));

        // Every text (the key figures' heading and values, the unit, the
        // captions) lies whole inside the chart, off the title, the axis
        // labels and every other text.
        QCPLayoutElement* title = view->plotLayout()->elementAt(0);
        QVERIFY(qobject_cast<QCPTextElement*>(title));
        const QRectF titleText = TextRect(static_cast<QCPTextElement*>(title));
        const QList<QRectF> labels = TickLabelRects(view->xAxis);
        QList<QPair<QString, QRectF>> texts;
        for (int i = 0; i < view->itemCount(); ++i)
            if (auto* text = qobject_cast<QCPItemText*>(view->item(i)))
                texts.append({ text->objectName(), ItemRect(text) });
        QCOMPARE(texts.size(), 3 + int(noShadows) + int(timeStamps));
        // The control shows its chart but for a border of 2 pixels.
        const QRectF shown(QRect(view->mapFrom(w.control, QPoint(0, 0)), w.control->size()));
        for (int i = 0; i < texts.size(); ++i) {
            const auto& [name, r] = texts[i];
            const QString where = name + QLatin1Char(' ') + Describe(r);
            QVERIFY2(shown.contains(r), qPrintable(where + QStringLiteral(" cut by ") + Describe(shown)));
            QVERIFY2(!r.intersects(titleText), qPrintable(where + QStringLiteral(" over the title")));
            for (const QRectF& label : labels)
                QVERIFY2(!r.intersects(label), qPrintable(where + QStringLiteral(" over the axis label ") + Describe(label)));
            for (int j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!r.intersects(texts[j].second),
                    qPrintable(where + QStringLiteral(" over ") + texts[j].first + QLatin1Char(' ') + Describe(texts[j].second)));
        }

        QVERIFY2(responder.texts().isEmpty(), qPrintable(responder.texts().join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(ChartLayoutTest)
#include "chartlayout_test.moc"
