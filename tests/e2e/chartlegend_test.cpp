// The graphs with a legend below the data, in the started program under a
// window manager, for stations of many sizes: opened as a user opens them,
// then the main window made lower step by step down to the least it allows
// and restored again. The legend's grid takes as many columns as its entries' widths
// allow, so at some sizes the entries leave cells of its last row empty;
// at every size the graph stays and its legend names every channel
// plotted.
#include "programfixture.h"
#include "toolcharts.h"

#include "childframe/childtabwnd.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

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

} // namespace

class ChartLegendTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    // Channels 2 to n are plotted: stations of 5, 6 and 11 channels gave
    // legends whose last row was not full in the engineering graph's three
    // columns as it opened, 16 channels once the window was made lower;
    // the raw data graph asks for four columns.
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
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(FillDocument(program, 60, channels));
        program.Boxes().clear();
        CMainFrame* frame = program.Frame();
        frame->showNormal();
        frame->resize(935, 620);
        QTRY_COMPARE(frame->size(), QSize(935, 620));
        // The document window stays maximized in the restored main window:
        // it fills the workbook and follows the main window's size.
        QMdiSubWindow* window = program.ActiveChild();
        QTRY_VERIFY(window->isMaximized());

        ClickToolItem(program, tool);
        CChildTabWnd* tabs = program.ActiveChild()->TabWindow();
        QTRY_COMPARE(tabs->count(), 2);
        QPointer<QWidget> chart = ChartOnTab(tabs, 1);
        QVERIFY(chart);
        QTRY_COMPARE(ChartLegendTexts(chart).size(), channels - 1);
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
