// The progressive vector diagram tool against an in-memory current-meter
// document.
#include "tools/quiverchart/ui/quiverchartctrl.h"
#include "tools/quiverchart/ui/quiverchartids.h"

#include "current_toolhost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace fakes;

namespace {

// Common start time for the filled documents; records follow it at the spacing given to fill.
const double kStart = TimeTag::fromParts(2024, 6, 1, 0, 0, 0).date;

void Eastward(CurrentDocument& doc)
{
    // 144 records 600 s apart, each 10 cm/s toward 90 degrees (due east): 0.1 m/s × 600 s = 60 m
    // per step, 8640 m over the series, the far ends trackInKilometres and trackInMetres check.
    doc.fill(144, kStart, 600, [](int) { return std::pair { 10.0, 90.0 }; });
}

} // namespace

class QuiverChartTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any slot, so every test can create the plugin from QuiverChartProgId.
    void initTestCase() { RegisterQuiverChartClasses(); }

    void pluginInformation()
    {
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(QuiverChartProgId), plugin));
        QIcon large, small;
        QString label, tab;
        plugin->GetInfo(&large, &small, &label, nullptr);
        plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(label, QStringLiteral("Progressive Vector Diagram"));
        QCOMPARE(tab, QStringLiteral("Progressive Vector"));
    }

    void trackInKilometres()
    {
        SetupAnswers answers;
        answers.onSetup = [](CCurrentSetupDialog& d) {
            // QCOMPARE and QVERIFY return from the enclosing function on failure, which only
            // compiles in a void function; the inner lambda gives them one, and the dialog is
            // still accepted after a failed check.
            [&] {
                QCOMPARE(d.OptionCheck()->text(), QStringLiteral("km"));
                QVERIFY(d.OptionCheck()->isChecked());
                QCOMPARE(d.LineWidthBox()->currentText(), QStringLiteral("2"));
                QCOMPARE(d.TitleEdit()->text(), QStringLiteral("Progressive Vector Diagram"));
            }();
            d.accept();
            return d.result();
        };
        CurrentDocument doc;
        Eastward(doc);
        AttachedTool<CQuiverChartCtrl> t;
        t.attach(QuiverChartProgId, doc);
        // The setup dialog was answered exactly once during attach.
        QCOMPARE(answers.runs, 1);
        const Track& track = t.ctrl->LastTrack();
        // 144 displacements plus the starting point at the origin.
        QCOMPARE(track.east.size(), 145);
        QCOMPARE(t.ctrl->TrackCurve()->dataCount(), 145);
        QCOMPARE(track.east.first(), 0.0);
        // One step of 60 m, in kilometres.
        QVERIFY(qAbs(track.east[1] - 0.06) < 1e-12);
        QVERIFY(qAbs(track.east.last() - 8.64) < 1e-9);
        QVERIFY(qAbs(track.north.last() - 2.3e-7) < 0.1e-7);
        QCOMPARE(t.ctrl->TrackCurve()->pen().width(), 2);
        VerifyEqualScaleAround(t.view(), QCPRange(track.low, track.high));
        // The shared range reaches at least to the far end of the track.
        QVERIFY(track.high >= 8.64);
        QCOMPARE(t.view()->xAxis->label(), QStringLiteral("East [km]"));
        QCOMPARE(t.view()->yAxis->label(), QStringLiteral("North [km]"));
    }

    void trackInMetres()
    {
        SetupAnswers answers;
        answers.onSetup = [](CCurrentSetupDialog& d) {
            // Unchecking the km option makes the track and the axis labels use metres: 144 × 60 m
            // = 8640.
            d.OptionCheck()->setChecked(false);
            d.accept();
            return d.result();
        };
        CurrentDocument doc;
        Eastward(doc);
        AttachedTool<CQuiverChartCtrl> t;
        t.attach(QuiverChartProgId, doc);
        QVERIFY(!t.ctrl->Settings().kilometres);
        QVERIFY(qAbs(t.ctrl->LastTrack().east.last() - 8640.0) < 1e-6);
        QCOMPARE(t.view()->xAxis->label(), QStringLiteral("East [meters]"));
        QCOMPARE(t.view()->yAxis->label(), QStringLiteral("North [meters]"));
    }

    // A track due north-east heads up and right at 45 degrees on screen,
    // however the chart is shaped, and stays whole on the chart.
    void northEastTrackDrawsAtFortyFiveDegrees_data()
    {
        // A wide and a tall size, so a bearing that stays at 45 degrees cannot come from the
        // chart's own proportions.
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1000, 600);
        QTest::newRow("tall") << QSize(500, 900);
    }

    void northEastTrackDrawsAtFortyFiveDegrees()
    {
        QFETCH(QSize, size);
        SetupAnswers answers;
        CurrentDocument doc;
        doc.fill(144, kStart, 600, [](int) { return std::pair { 10.0, 45.0 }; });
        AttachedTool<CQuiverChartCtrl> t;
        t.attach(QuiverChartProgId, doc);
        ShowAtSize(t, size, QStringLiteral("progressive-vector-north-east-%1x%2.png").arg(size.width()).arg(size.height()));
        const QRect plot = t.view()->axisRect()->rect();
        // The plot area is far from square; on a square plot a 45 degree line would show even
        // without any scale matching.
        QVERIFY(qAbs(double(plot.width()) / plot.height() - 1.0) > 0.3);
        const Track& track = t.ctrl->LastTrack();
        // Equal east and north sums: 8.64 km × cos 45° ≈ 6.11 km each, so above 6.
        QVERIFY(track.east.last() > 6.0 && qAbs(track.east.last() / track.north.last() - 1.0) < 1e-6);
        const double bearing = ScreenBearing(t.view(), track.east.last(), track.north.last());
        QVERIFY2(qAbs(bearing - 45.0) < 0.5, qPrintable(QString::number(bearing)));
        VerifyEqualScaleAround(t.view(), QCPRange(track.low, track.high));
        // A zoom keeps the scale: the rubber band's ranges are widened the same way.
        t.view()->ZoomTo(QCPRange(1, 2), QCPRange(1, 2));
        t.view()->replot();
        VerifyEqualScaleAround(t.view(), QCPRange(1, 2));
        QVERIFY(qAbs(ScreenBearing(t.view(), 1, 1) - 45.0) < 0.5);
        // ZoomOut succeeds here and brings back the range around the whole track.
        QVERIFY(t.view()->ZoomOut());
        t.view()->replot();
        VerifyEqualScaleAround(t.view(), QCPRange(track.low, track.high));
    }

    void runningMeansOfDisplacements()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        // 10, 20, 30 cm/s eastward, 100 s apart: 10, 20, 30 m per interval
        doc.fill(3, kStart, 100, [](int i) { return std::pair { 10.0 * (i + 1), 90.0 }; });
        AttachedTool<CQuiverChartCtrl> t;
        t.attach(QuiverChartProgId, doc, false);
        // Settings are changed after attach and before Initialize, so the track is built from
        // them: metres, averaging over three.
        t.ctrl->Settings().setupPending = false;
        t.ctrl->Settings().kilometres = false;
        t.ctrl->Settings().series.averaging = 3;
        t.plugin->Initialize();
        const Track& track = t.ctrl->LastTrack();
        // Three displacements plus the origin.
        QCOMPARE(track.east.size(), 4);
        // means over one, two and three displacements: 10, 15, 20
        QVERIFY(qAbs(track.east[1] - 10.0) < 1e-9);
        // Each point adds the next mean: 10, 10 + 15 = 25, 25 + 20 = 45.
        QVERIFY(qAbs(track.east[2] - 25.0) < 1e-9);
        QVERIFY(qAbs(track.east[3] - 45.0) < 1e-9);
        QVERIFY(t.view()->FindLabel(QStringLiteral("Averaging: 3")));
        // The tip for the last point: no northward movement, 45 m east.
        const QString tip = t.view()->DataTip(t.ctrl->TrackCurve(), 3);
        QVERIFY2(tip.startsWith(QStringLiteral("North: 0\nEast:   45\nTime: ")), qPrintable(tip));
    }
};

QTEST_MAIN(QuiverChartTest)
#include "quiverchart_test.moc"
