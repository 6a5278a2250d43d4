// The graphs with a legend below the data, in the started program under a
// window manager, for stations of many sizes: opened as a user opens them,
// then the main window made lower step by step down to the least it allows
// and restored again. The legend's grid takes as many columns as its entries' widths
// allow, so at some sizes the entries leave cells of its last row empty;
// at every size the graph stays and its legend names every channel
// plotted. Lowered in one step, the document window fills the workbook
// again and the chart is laid out as when lowered step by step.
#include "programfixture.h"
#include "toolcharts.h"

#include "childframe/childtabwnd.h"
#include "mainframe/mainframe.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

#include <qcustomplot.h>

using namespace e2e;

namespace {

// The chart view of the tool on tab `tab`, or null.
QWidget* ChartOnTab(CChildTabWnd* tabs, int tab)
{
    for (QWidget* w : tabs->widget(tab)->findChildren<QWidget*>())
        if (w->inherits("CChartView"))
            return w;
    return nullptr;
}

// The active document given `count` records of `channels` words, ten
// minutes apart, and a station of as many channels (so that it has
// engineering values).
bool FillDocument(Program& program, int count, int channels)
{
    CMarlogDoc* doc = program.ActiveDocument();
    if (!doc)
        return false;
    const TimeTag start = TimeTag::fromParts(2026, 5, 1, 9, 0, 0);
    for (int i = 0; i < count; ++i) {
        WordArray words;
        for (int c = 0; c < channels; ++c)
            words.push_back(c == 0 ? 4490 : 100 * c + (i * 7 + c * 13) % 90);
        const TimeTag time = start + DateSpan { i / 144.0, true };
        if (doc->m_pRawdata->AddRecord(&words, &time) != S_OK)
            return false;
    }
    for (int channel = 1; channel <= channels; ++channel)
        if (doc->m_pStation->AddEmptyChannel(channel) != S_OK)
            return false;
    doc->RecalculateEngineeringValues();
    return true;
}


// Starts the program with a document of 60 records of `channels` words,
// restores the main window at 935 x `height` with the document window
// maximized in it and opens `tool` on the document: its chart, once the
// legend names every channel plotted; null when any step fails.
QWidget* OpenGraph(Program& program, const QString& tool, int channels, int height)
{
    if (!program.StartWithNewDocument() || !FillDocument(program, 60, channels))
        return nullptr;
    program.Boxes().clear();
    CMainFrame* frame = program.Frame();
    frame->showNormal();
    frame->resize(935, height);
    // The document window stays maximized in the restored main window: it
    // fills the workbook and follows the main window's size.
    QMdiSubWindow* window = program.ActiveChild();
    if (!QTest::qWaitFor([&] { return frame->size() == QSize(935, height) && window->isMaximized(); }))
        return nullptr;
    ClickToolItem(program, tool);
    CChildTabWnd* tabs = program.ActiveChild()->TabWindow();
    if (!QTest::qWaitFor([&] { return tabs->count() == 2; }))
        return nullptr;
    QWidget* chart = ChartOnTab(tabs, 1);
    if (!chart || !QTest::qWaitFor([&] { return ChartLegendTexts(chart).size() == channels - 1; }))
        return nullptr;
    return chart;
}

// Where a chart has laid out its parts, as lines that compare.
QStringList LayoutRects(QCustomPlot* plot)
{
    QStringList lines;
    const auto describe = [](const QRect& r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    lines << QStringLiteral("chart ") + describe(plot->rect());
    for (QCPLayoutElement* element : plot->plotLayout()->elements(true))
        if (element)
            lines << QString::fromLatin1(element->metaObject()->className()) + QLatin1Char(' ') + describe(element->outerRect());
    return lines;
}

// Lowers or raises the main window to `height` and waits until the
// document window fills the workbook again and the chart has followed it
// and been laid out.
bool ResizeFrame(CMainFrame* frame, QMdiSubWindow* window, QPointer<QWidget>& chart, int height)
{
    frame->resize(935, height);
    const int expected = qMax(height, frame->minimumHeight());
    if (!QTest::qWaitFor([&] { return frame->height() == expected; }))
        return false;
    auto* workbook = qobject_cast<QMdiArea*>(frame->centralWidget());
    if (!workbook || !QTest::qWaitFor([&] { return window->geometry() == workbook->viewport()->rect(); }))
        return false;
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents();
        return chart && ChartLaidOut(chart);
    });
}

} // namespace

class ChartLegendTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    // Channels 2 to n are plotted: stations of 5, 6 and 11 channels gave
    // legends whose last row was not full in the engineering graph's three
    // columns as it opened, 16 channels once the window was made lower;
    // the raw data graph asks for four columns.
    // The main window lowered in one step (as a window manager snaps or
    // restores it): the chart is laid out for the height it gets, its
    // time labels, legend and averaging above the status bar, as when the
    // same height is reached step by step.
    void graphLaidOutAfterOneStepDown_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addRow("engineering graph, 620 to 300") << QStringLiteral("Engineering Graphs") << 7 << 620 << 300;
        QTest::addRow("raw data graph, 450 to 350") << QStringLiteral("Raw Data Graph") << 16 << 450 << 350;
        QTest::addRow("raw data graph, 620 to 350") << QStringLiteral("Raw Data Graph") << 6 << 620 << 350;
    }

    void graphLaidOutAfterOneStepDown()
    {
        QFETCH(QString, tool);
        QFETCH(int, channels);
        QFETCH(int, from);
        QFETCH(int, to);
        Program program;
        QPointer<QWidget> chart = OpenGraph(program, tool, channels, from);
        QVERIFY(chart);
        CMainFrame* frame = program.Frame();
        QMdiSubWindow* window = program.ActiveChild();

        QVERIFY(ResizeFrame(frame, window, chart, to));
        auto* plot = qobject_cast<QCustomPlot*>(chart.data());
        QVERIFY(plot);
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        frame->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_legend_one_step_%1.png")
                               .arg(tool.split(QLatin1Char(' ')).first().toLower()));
        const QStringList oneStep = LayoutRects(plot);
        // The chart ends above the status bar, and its legend and bottom
        // strip lie inside it.
        // (The chart reaches 2 pixels past its tool's window on every side.)
        const QRect shown = QRect(chart->mapTo(frame, QPoint(0, 0)), chart->size()).adjusted(2, 2, -2, -2);
        QVERIFY2(shown.bottom() < frame->statusBar()->geometry().top(),
            qPrintable(QStringLiteral("chart bottom %1, status bar top %2").arg(shown.bottom()).arg(frame->statusBar()->geometry().top())));
        QVERIFY2(plot->rect().contains(plot->legend->outerRect()), qPrintable(oneStep.join(QLatin1Char('\n'))));
        const QList<QCPLayoutElement*> elements = plot->plotLayout()->elements(false);
        for (QCPLayoutElement* element : elements)
            if (element)
                QVERIFY2(plot->rect().contains(element->outerRect()), qPrintable(oneStep.join(QLatin1Char('\n'))));

        // Reached step by step, the same layout.
        QVERIFY(ResizeFrame(frame, window, chart, from));
        for (int h = from - 20; h > to; h -= 20)
            QVERIFY(ResizeFrame(frame, window, chart, h));
        QVERIFY(ResizeFrame(frame, window, chart, to));
        QCOMPARE(oneStep, LayoutRects(plot));
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    void graphsTakeEveryStationSizeAtEveryWindowHeight_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("channels");
        for (int channels : { 5, 6, 11, 16 })
            QTest::addRow("engineering graph, %d channels", channels) << QStringLiteral("Engineering Graphs") << channels;
        for (int channels : { 6, 16 })
            QTest::addRow("raw data graph, %d channels", channels) << QStringLiteral("Raw Data Graph") << channels;
    }

    void graphsTakeEveryStationSizeAtEveryWindowHeight()
    {
        QFETCH(QString, tool);
        QFETCH(int, channels);
        Program program;
        QPointer<QWidget> chart = OpenGraph(program, tool, channels, 620);
        QVERIFY(chart);
        CMainFrame* frame = program.Frame();
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));

        // Lower step by step, as a user drags the window's edge, down to
        // the least height the window takes; then restored.
        QList<int> heights;
        for (int h = 600; h > frame->minimumHeight() - 20; h -= 20)
            heights << h;
        heights << 620 << 450 << 620;
        bool lowestShot = false;
        int lowestChart = chart->height();
        for (int h : heights) {
            frame->resize(935, h);
            const int expected = qMax(h, frame->minimumHeight());
            QTRY_COMPARE(frame->height(), expected);
            QCoreApplication::sendPostedEvents();
            QTRY_VERIFY(chart && ChartLaidOut(chart));
            QCOMPARE(ChartLegendTexts(chart).size(), channels - 1);
            lowestChart = qMin(lowestChart, chart->height());
            // Pictures of the lowest window and of the restored one.
            if ((expected == frame->minimumHeight() && !lowestShot) || h == 450) {
                lowestShot = true;
                QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
                frame->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_legend_%1_%2ch_%3.png")
                                       .arg(tool.split(QLatin1Char(' ')).first().toLower())
                                       .arg(channels)
                                       .arg(h));
            }
        }
        QVERIFY(chart);
        // The chart was made lower with the window: down to where its
        // plot gives way to the title, the legend and the captions.
        QVERIFY2(lowestChart < 200, qPrintable(QString::number(lowestChart)));
        program.ActiveDocument()->SetModifiedFlag(false);
    }
};

QTEST_MAIN(ChartLegendTest)
#include "chartlegend_test.moc"
