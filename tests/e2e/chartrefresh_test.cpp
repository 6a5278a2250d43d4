// A Refresh of a graph, clicked on its tool's toolbar in the started
// program, draws the chart once, and that one drawing shows all the
// refresh built: the series, the legend naming every channel plotted and
// the caption on the time stamps left out. The time axis of that drawing is
// labelled for the axis's length as drawn.
#include "chartsteps.h"
#include "programfixture.h"
#include "toolcharts.h"

#include "childframe/childtabwnd.h"
#include "mainframe/mainframe.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include <qcustomplot.h>

using namespace e2e;

namespace {

// Runs the events posted so far, and those they post in turn: what the
// program has left to do once the user's click has returned.
bool RunPostedEvents()
{
    for (int round = 0; round < 2; ++round) {
        bool ran = false;
        QObject sentinel;
        QMetaObject::invokeMethod(&sentinel, [&ran] { ran = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&ran] { return ran; }, 10000))
            return false;
    }
    return true;
}

// Where two pictures of the same size differ: the count of pixels and the
// rectangle round them; empty when they are the same.
QString Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    int count = 0;
    QRect where;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                where |= QRect(x, y, 1, 1);
            }
    if (count == 0)
        return QString();
    return QStringLiteral("%1 pixels in (%2,%3 %4x%5)")
        .arg(count)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
}

// The labels the time axis of `plot` shows.
QStringList TimeAxisLabels(QCustomPlot* plot)
{
    QStringList labels;
    for (const QString& label : plot->xAxis->tickVectorLabels())
        labels << label.trimmed();
    return labels;
}

// The engineering graph set up as a user sets it up: its quick set-up from
// its toolbar, line width `width` chosen, OK.
bool ChooseLineWidth(Program& program, int width)
{
    QToolButton* setup = ToolBarButton(program, QStringLiteral("Show quick setup dialog"));
    if (!setup)
        return false;
    bool accepted = false;
    WhenShown<QDialog>([&accepted, width](QDialog* dialog) {
        QComboBox* lineWidth = nullptr;
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            if (box->findText(QStringLiteral("9")) >= 0 && box->count() == 9)
                lineWidth = box;
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!lineWidth || !buttons)
            return;
        lineWidth->setFocus();
        while (lineWidth->currentText() != QString::number(width) && lineWidth->currentIndex() < lineWidth->count() - 1)
            QTest::keyClick(lineWidth, Qt::Key_Down);
        if (lineWidth->currentText() != QString::number(width))
            return;
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        accepted = !dialog->isVisible();
    });
    QTest::mouseClick(setup, Qt::LeftButton);
    return QTest::qWaitFor([&] { return accepted && !QApplication::activeModalWidget(); }, 10000);
}

} // namespace

class ChartRefreshTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    // A station of 17 channels over 300 records, three of them time stamps
    // where the tool leaves them out (the raw data graph shows no document
    // that holds time stamps). The graphs with a legend plot channels 2 to
    // 17; the spectrum and the statistics graph, one channel, have none.
    void oneRefreshDrawsOnce_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("timeStamps");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("legend");
        const QString three = QStringLiteral("3 time stamps left out");
        QTest::newRow("engineering graph") << QStringLiteral("Engineering Graphs") << 3 << three << 16;
        QTest::newRow("raw data graph") << QStringLiteral("Raw Data Graph") << 0 << QString() << 16;
        QTest::newRow("interdependency graph") << QStringLiteral("Interdependency Graph") << 3 << three << 16;
        QTest::newRow("power spectrum") << QStringLiteral("Power Spectrum Graph") << 3 << three << 0;
        QTest::newRow("statistics graph") << QStringLiteral("Statistics Graph") << 3 << three << 0;
    }

    void oneRefreshDrawsOnce()
    {
        QFETCH(QString, tool);
        QFETCH(int, timeStamps);
        QFETCH(QString, caption);
        QFETCH(int, legend);
        constexpr int kChannels = 17;
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(FillDocument(program, 300, kChannels, timeStamps));
        program.Boxes().clear();
        ClickToolItem(program, tool);
        CChildTabWnd* tabs = program.ActiveChild()->TabWindow();
        QTRY_COMPARE(tabs->count(), 2);
        QPointer<QWidget> chart = ChartOnTab(tabs, 1);
        QVERIFY(chart);
        if (tool == QStringLiteral("Interdependency Graph"))
            QVERIFY(ChooseEveryDependentChannel(program));
        QTRY_COMPARE(ChartLegendTexts(chart).size(), legend);
        QTRY_VERIFY(!ChartSeriesNames(chart).isEmpty());
        QVERIFY(RunPostedEvents());
        auto* plot = qobject_cast<QCustomPlot*>(chart.data());
        QVERIFY(plot);
        int drawings = 0;
        connect(plot, &QCustomPlot::afterReplot, this, [&drawings] { ++drawings; });

        QToolButton* refresh = ToolBarButton(program, QStringLiteral("Refresh graph with updated data"));
        QVERIFY(refresh);
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(RunPostedEvents());
        QCOMPARE(drawings, 1);

        // The drawing is whole: drawn once more, the chart shows the same.
        const QImage once = plot->grab().toImage();
        plot->replot();
        const QImage twice = plot->grab().toImage();
        const QString difference = Difference(once, twice);
        if (!difference.isEmpty()) {
            QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
            const QString name = QString::fromLatin1(QTest::currentDataTag())
                                     .replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
            once.save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_refresh_%1_once.png").arg(name));
            twice.save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_refresh_%1_twice.png").arg(name));
        }
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("a second drawing changes ") + difference));
        QCOMPARE(ChartLegendTexts(chart).size(), legend);
        const QStringList texts = ChartTexts(chart);
        if (caption.isEmpty())
            QVERIFY2(!texts.join(QLatin1Char('|')).contains(QStringLiteral("left out")), qPrintable(texts.join(QLatin1Char('|'))));
        else
            QVERIFY2(texts.count(caption) == 1, qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(ChartOverlayText(chart).isEmpty(), qPrintable(ChartOverlayText(chart)));
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // Three weeks of records (the first of May at 09:00 to the 22nd),
    // decimated, with time stamps among them. The engineering graph labels
    // its time axis for the axis's length as drawn: drawn once more at the
    // same size, the axis keeps its labels, after the graph opened, after
    // the user made its window smaller and after every Refresh; a Refresh
    // after an OK in the set-up that changed only the line width labels
    // it as the first Refresh did.
    void refreshLabelsTimeAxisAsAfterSetup()
    {
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(FillDocument(program, 3025, 4, 21));
        program.Boxes().clear();
        ClickToolItem(program, QStringLiteral("Engineering Graphs"));
        CChildTabWnd* tabs = program.ActiveChild()->TabWindow();
        QTRY_COMPARE(tabs->count(), 2);
        QPointer<QWidget> chart = ChartOnTab(tabs, 1);
        QVERIFY(chart);
        auto* plot = qobject_cast<QCustomPlot*>(chart.data());
        QVERIFY(plot);
        QTRY_VERIFY(!ChartSeriesNames(chart).isEmpty() && ChartLaidOut(chart));
        QVERIFY(RunPostedEvents());
        const auto drawnAgainKeeps = [plot](const QStringList& labels) {
            plot->replot();
            return TimeAxisLabels(plot) == labels;
        };
        const QStringList wide = TimeAxisLabels(plot);
        QVERIFY2(drawnAgainKeeps(wide), qPrintable(wide.join(QLatin1Char(' '))));

        // The user makes the window smaller while the list's tab is in
        // front, and comes back to the graph: a chart a third as wide fits
        // fewer labels.
        ClickTab(tabs, 0);
        QTRY_VERIFY(!chart->isVisible());
        QWidget* frame = program.Frame();
        const int width = plot->width();
        frame->resize(frame->width() - 2 * width / 3, frame->height());
        QVERIFY(RunPostedEvents());
        ClickTab(tabs, 1);
        QTRY_VERIFY(chart->isVisible() && ChartLaidOut(chart));
        QVERIFY(RunPostedEvents());
        QVERIFY(plot->width() < width / 2);
        const QStringList narrow = TimeAxisLabels(plot);
        QVERIFY2(drawnAgainKeeps(narrow), qPrintable(narrow.join(QLatin1Char(' '))));
        QVERIFY2(narrow.size() < wide.size(), qPrintable(narrow.join(QLatin1Char(' '))));

        // Back to its width, and refreshed.
        frame->resize(frame->width() + 2 * width / 3, frame->height());
        QTRY_VERIFY(plot->width() == width && ChartLaidOut(chart));
        QToolButton* refresh = ToolBarButton(program, QStringLiteral("Refresh graph with updated data"));
        QVERIFY(refresh);
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(RunPostedEvents());
        const QStringList first = TimeAxisLabels(plot);
        QCOMPARE(first, wide);

        QVERIFY(ChooseLineWidth(program, 9));
        QVERIFY(RunPostedEvents());
        QCOMPARE(TimeAxisLabels(plot), first);
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(RunPostedEvents());
        QCOMPARE(TimeAxisLabels(plot), first);
        QVERIFY(drawnAgainKeeps(first));
        program.ActiveDocument()->SetModifiedFlag(false);
    }
};

QTEST_MAIN(ChartRefreshTest)
#include "chartrefresh_test.moc"
