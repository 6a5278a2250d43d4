// The graphs with a legend below the data, in the started program under a
// window manager, for stations of many sizes: opened as a user opens them,
// then the main window made lower step by step down to the least it allows
// and restored again. The legend's grid takes as many columns as its entries' widths
// allow, so at some sizes the entries leave cells of its last row empty;
// at every size the graph stays and its legend names every channel
// plotted. Resized in one step by the window manager (as a user's drag of
// the frame's corner or a screen change does), the document window fills
// the workbook again, the tool's toolbar takes the columns it needs and
// the chart is laid out as when the same size is reached step by step.
#include "chartsteps.h"
#include "programfixture.h"
#include "toolcharts.h"

#include "childframe/childtabwnd.h"
#include "mainframe/mainframe.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "tests/support/framedwindows.h"
#include "tests/support/wm/windowmanager.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <qcustomplot.h>

using namespace e2e;

namespace {

// Starts the program with a document of `records` records of `channels`
// words, has the window manager restore the main window and make its
// client 935 x `height`, with the document window maximized in it, and
// opens `tool` on the document (the inter-dependency graph set up to plot
// every channel it can against its independent one): its chart, once the
// legend names every channel plotted; null when any step fails.
QWidget* OpenGraph(Program& program, const QString& tool, int channels, int height, int records = 60)
{
    if (!program.StartWithNewDocument() || !FillDocument(program, records, channels))
        return nullptr;
    program.Boxes().clear();
    CMainFrame* frame = program.Frame();
    if (!QTest::qWaitFor([frame] { return framed::Framed(frame); }, 10000)
        || (frame->isMaximized() && !framed::MaximiseAsTheUser(frame, false))
        || !framed::ResizeAsTheUser(frame, QSize(935, height)))
        return nullptr;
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
    if (!chart)
        return nullptr;
    if (tool == QStringLiteral("Interdependency Graph") && !ChooseEveryDependentChannel(program))
        return nullptr;
    if (!QTest::qWaitFor([&] { return ChartLegendTexts(chart).size() == channels - 1; }))
        return nullptr;
    return chart;
}

QString Describe(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Describe(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Where a chart has laid out its parts, as lines that compare.
QStringList LayoutRects(QCustomPlot* plot)
{
    QStringList lines;
    lines << QStringLiteral("chart ") + Describe(plot->rect());
    for (QCPLayoutElement* element : plot->plotLayout()->elements(true))
        if (element)
            lines << QString::fromLatin1(element->metaObject()->className()) + QLatin1Char(' ') + Describe(element->outerRect());
    return lines;
}

// Where the document window, the tool's toolbar and its buttons and the
// chart with its parts lie in the main window, as lines that compare.
QStringList WindowLayout(Program& program, QWidget* chart)
{
    CMainFrame* frame = program.Frame();
    QStringList lines;
    const auto inFrame = [frame](const QWidget* w) { return QRect(w->mapTo(frame, QPoint(0, 0)), w->size()); };
    if (QMdiSubWindow* window = program.ActiveChild())
        lines << QStringLiteral("document window ") + Describe(inFrame(window));
    if (QToolBar* bar = ShownToolBar(program)) {
        lines << QStringLiteral("toolbar ") + Describe(inFrame(bar));
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            if (button->isVisible() && button->defaultAction())
                lines << button->defaultAction()->toolTip() + QLatin1Char(' ') + Describe(inFrame(button));
    }
    if (auto* plot = qobject_cast<QCustomPlot*>(chart)) {
        lines << QStringLiteral("chart in the main window ") + Describe(inFrame(plot));
        lines << LayoutRects(plot);
    }
    return lines;
}

// The sizes of the windows from the main window down to the chart, and the
// least sizes they ask for: what tells where a layout stopped following.
QString WindowSizes(Program& program, QWidget* chart)
{
    CMainFrame* frame = program.Frame();
    QStringList lines;
    lines << QStringLiteral("main window %1, least %2").arg(Describe(frame->size()), Describe(frame->minimumSize()));
    if (auto* workbook = qobject_cast<QMdiArea*>(frame->centralWidget()))
        lines << QStringLiteral("workbook %1").arg(Describe(workbook->viewport()->size()));
    if (QMdiSubWindow* window = program.ActiveChild())
        lines << QStringLiteral("document window %1, least %2").arg(Describe(window->geometry()), Describe(window->minimumSizeHint()));
    if (QToolBar* bar = ShownToolBar(program))
        lines << QStringLiteral("toolbar %1, least %2").arg(Describe(bar->geometry()), Describe(bar->minimumSizeHint()));
    if (chart)
        lines << QStringLiteral("chart %1, least %2").arg(Describe(chart->geometry()), Describe(chart->minimumSizeHint()));
    return lines.join(QStringLiteral("; "));
}

// The program has laid out its windows for the main window's present size:
// the document window fills the workbook, the tool's toolbar is as wide as
// its buttons' columns ask, and the chart fills its tool's window (2 pixels
// past it on every side) and is laid out for that size.
bool LaidOut(Program& program, QWidget* chart)
{
    auto* workbook = qobject_cast<QMdiArea*>(program.Frame()->centralWidget());
    QMdiSubWindow* window = program.ActiveChild();
    QToolBar* bar = ShownToolBar(program);
    if (!workbook || !window || !bar || !chart || window->geometry() != workbook->viewport()->rect()
        || bar->width() != bar->sizeHint().width())
        return false;
    const QWidget* tool = chart->parentWidget() ? chart->parentWidget()->parentWidget() : nullptr;
    return tool && chart->size() == tool->size() + QSize(4, 4) && ChartLaidOut(chart);
}

// Waits until the program has laid out its windows for the main window's
// size; false, with the sizes the windows have in `why`, when it does not
// come to that.
bool FollowsTheMainWindow(Program& program, QPointer<QWidget>& chart, QString* why)
{
    const bool followed = QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents();
        return LaidOut(program, chart);
    }, 10000);
    if (!followed)
        *why = QStringLiteral("at %1: %2").arg(Describe(program.Frame()->size()), WindowSizes(program, chart));
    return followed;
}

// Who changes the main window's size: the window manager, as for a user's
// drag of the frame's corner or a screen change, or the program itself.
enum class ResizedBy { WindowManager, Program };

// Makes the main window's client 935 x `height` and waits until the
// program has followed.
bool ResizeFrame(Program& program, QPointer<QWidget>& chart, int height, ResizedBy by, QString* why)
{
    CMainFrame* frame = program.Frame();
    const QSize size(935, height);
    bool resized = false;
    if (by == ResizedBy::WindowManager) {
        resized = framed::ResizeAsTheUser(frame, size);
    } else {
        frame->resize(size);
        resized = QTest::qWaitFor([&] { return frame->size() == size; }, 10000);
    }
    if (!resized) {
        *why = QStringLiteral("the main window did not become 935x%1: %2").arg(height).arg(WindowSizes(program, chart));
        return false;
    }
    return FollowsTheMainWindow(program, chart, why);
}

} // namespace

Q_DECLARE_METATYPE(ResizedBy)

class ChartLegendTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    // The main window's client made lower in one step, as the window
    // manager does for a user's drag of the frame's corner or a screen
    // change (or the program itself): the document window fills the
    // workbook, the tool's toolbar wraps into the columns the lower window
    // needs, and the chart is laid out for the height it gets, its time
    // labels, legend and averaging above the status bar; all as when the
    // same height is reached step by step. Made higher again in one step,
    // all is as it was.
    // Channels 2 to n are plotted: a station of 16 channels, and one of 17
    // whose legend has 16 entries.
    void graphLaidOutAfterOneStepDown_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<ResizedBy>("by");
        const QString engineering = QStringLiteral("Engineering Graphs");
        const QString raw = QStringLiteral("Raw Data Graph");
        const QString pairs = QStringLiteral("Interdependency Graph");
        const ResizedBy user = ResizedBy::WindowManager;
        QTest::addRow("engineering graph, 16 channels, 620 to 300") << engineering << 16 << 620 << 300 << user;
        QTest::addRow("engineering graph, 17 channels, 620 to 300") << engineering << 17 << 620 << 300 << user;
        QTest::addRow("engineering graph, 7 channels, 620 to 300 by the program")
            << engineering << 7 << 620 << 300 << ResizedBy::Program;
        QTest::addRow("raw data graph, 16 channels, 450 to 350") << raw << 16 << 450 << 350 << user;
        QTest::addRow("raw data graph, 6 channels, 620 to 350") << raw << 6 << 620 << 350 << user;
        QTest::addRow("interdependency graph, 17 channels, 620 to 350") << pairs << 17 << 620 << 350 << user;
    }

    void graphLaidOutAfterOneStepDown()
    {
        QFETCH(QString, tool);
        QFETCH(int, channels);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(ResizedBy, by);
        Program program;
        QPointer<QWidget> chart = OpenGraph(program, tool, channels, from, 300);
        QVERIFY(chart);
        CMainFrame* frame = program.Frame();
        QString why;
        QVERIFY2(FollowsTheMainWindow(program, chart, &why), qPrintable(why));
        const QStringList before = WindowLayout(program, chart);

        QVERIFY2(ResizeFrame(program, chart, to, by, &why), qPrintable(why));
        auto* plot = qobject_cast<QCustomPlot*>(chart.data());
        QVERIFY(plot);
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        const QString name = QString::fromLatin1(QTest::currentDataTag())
                                 .replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
        frame->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_legend_one_step_%1.png").arg(name));
        const QStringList oneStep = WindowLayout(program, chart);
        // The chart and every button of the tool's toolbar end above the
        // status bar, and the chart's legend and bottom strip lie inside it.
        // (The chart reaches 2 pixels past its tool's window on every side.)
        const int statusTop = frame->statusBar()->geometry().top();
        const QRect shown = QRect(chart->mapTo(frame, QPoint(0, 0)), chart->size()).adjusted(2, 2, -2, -2);
        QVERIFY2(shown.bottom() < statusTop,
            qPrintable(QStringLiteral("chart bottom %1, status bar top %2").arg(shown.bottom()).arg(statusTop)));
        for (QToolButton* button : ShownToolBar(program)->findChildren<QToolButton*>())
            if (button->defaultAction())
                QVERIFY2(button->isVisible() && button->mapTo(frame, QPoint(0, button->height() - 1)).y() < statusTop,
                    qPrintable(oneStep.join(QLatin1Char('\n'))));
        QVERIFY2(plot->rect().contains(plot->legend->outerRect()), qPrintable(oneStep.join(QLatin1Char('\n'))));
        const QList<QCPLayoutElement*> elements = plot->plotLayout()->elements(false);
        for (QCPLayoutElement* element : elements)
            if (element)
                QVERIFY2(plot->rect().contains(element->outerRect()), qPrintable(oneStep.join(QLatin1Char('\n'))));

        // Reached step by step, the same layout.
        QVERIFY2(ResizeFrame(program, chart, from, by, &why), qPrintable(why));
        for (int h = from - 20; h > to; h -= 20)
            QVERIFY2(ResizeFrame(program, chart, h, by, &why), qPrintable(why));
        QVERIFY2(ResizeFrame(program, chart, to, by, &why), qPrintable(why));
        QCOMPARE(WindowLayout(program, chart), oneStep);

        // Back up in one step, as it was.
        QVERIFY2(ResizeFrame(program, chart, from, by, &why), qPrintable(why));
        QCOMPARE(WindowLayout(program, chart), before);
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
