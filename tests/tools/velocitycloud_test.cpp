// The current scatter plot tool against an in-memory current-meter document.
#include "tools/velocitycloud/ui/velocitycloudctrl.h"
#include "tools/velocitycloud/ui/velocitycloudids.h"

#include "current_toolhost.h"

#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace fakes;
using marlog::ui::MessageBoxResponder;

namespace {

// The date field counts days, which is why later offsets of 600 seconds are written as 600.0 /
// 86400.0 and kStart + 10 lies ten days later.
const double kStart = TimeTag::fromParts(2024, 6, 1, 0, 0, 0).date;

} // namespace

// Qt Test runs each private slot as one test, calling initTestCase before all the others.
class VelocityCloudTest : public QObject {
    Q_OBJECT

private slots:
    // Registration must happen before CreateComObject can resolve VelocityCloudProgId in any test.
    void initTestCase() { RegisterVelocityCloudClasses(); }

    void pluginInformation()
    {
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(VelocityCloudProgId), plugin));
        QIcon large, small;
        QString label, tab;
        plugin->GetInfo(&large, &small, &label, nullptr);
        plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(label, QStringLiteral("Current Scatter Diagram"));
        QCOMPARE(tab, QStringLiteral("Current Scatter"));
    }

    void pointsStartAtTheOriginWithCrossHairAndUnits()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        // Six records 600 s apart, each a (speed, direction) pair; speed 10·(i+1) at 90 degrees
        // puts every velocity on the east axis, so the last is 60 east.
        doc.fill(6, kStart, 600, [](int i) { return std::pair { 10.0 * (i + 1), 90.0 }; });
        AttachedTool<CVelocityCloudCtrl> t;
        t.attach(VelocityCloudProgId, doc);
        // Attaching must send exactly one busy begin and one busy end, in that order, and nothing
        // else.
        QCOMPARE(t.host.messages, (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
        QCPCurve* points = t.ctrl->Points();
        QVERIFY(points);
        // Seven points: the origin first, then one per record; the points are the velocities
        // themselves, not a running sum, so point 6 is 60 and not 210.
        QCOMPARE(points->dataCount(), 7);
        double east = -1, north = -1;
        QVERIFY(CChartView::PointKeyValue(points, 0, &east, &north));
        QCOMPARE(east, 0.0);
        QCOMPARE(north, 0.0);
        QVERIFY(CChartView::PointKeyValue(points, 6, &east, &north));
        QVERIFY(qAbs(east - 60.0) < 1e-9);
        // the start carries one interval before the first record
        QCOMPARE(t.ctrl->Times().size(), 7);
        QVERIFY(qAbs(t.ctrl->Times()[0].date - (kStart - 600.0 / 86400.0)) < 1e-9);
        // The origin's tip shows zero components and, because a start time exists, a time line as
        // well.
        QVERIFY(t.view()->DataTip(points, 0).startsWith(QStringLiteral("North: 0\nEast:   0\nTime: ")));

        // The half-range must at least reach the farthest point, east 60.
        const double r = t.ctrl->HalfRange();
        QVERIFY(r >= 60.0);
        VerifyEqualScaleAround(t.view(), QCPRange(-r, r));
        // Exactly two chart items carry the "crossHair" name.
        int crossLines = 0;
        for (int i = 0; i < t.view()->itemCount(); ++i)
            if (t.view()->item(i)->objectName() == QStringLiteral("crossHair"))
                ++crossLines;
        QCOMPARE(crossLines, 2);
        QCOMPARE(t.view()->xAxis->label(), QStringLiteral("East [cm/s]"));
        QCOMPARE(t.view()->yAxis->label(), QStringLiteral("North [cm/s]"));
    }

    void manualScaleFromTheSetup()
    {
        SetupAnswers answers;
        // The inner lambda is called at once because QVERIFY and QCOMPARE return void on failure,
        // which would not compile inside this lambda that returns the dialog result.
        answers.onSetup = [](CCurrentSetupDialog& d) {
            [&] {
                // The scatter kind of dialog has no line width box.
                QVERIFY(!d.LineWidthBox());
                QCOMPARE(d.AveragingLabel()->text(), QStringLiteral("Moving Average:"));
                // The manual axis field stays hidden until the check box is clicked.
                QVERIFY(d.ManualAxisEdit()->isHidden());
            }();
            d.ManualScaleCheck()->click();
            d.ManualAxisEdit()->setText(QStringLiteral("50"));
            d.accept();
            return d.result();
        };
        CurrentDocument doc;
        // Speeds up to 1500 lie far outside 50, so the axes can only show ±50 if the manual value
        // wins over the data.
        doc.fill(6, kStart, 600, [](int i) { return std::pair { 300.0 * i, 45.0 }; });
        AttachedTool<CVelocityCloudCtrl> t;
        t.attach(VelocityCloudProgId, doc);
        QVERIFY(t.ctrl->Settings().manualScale);
        VerifyEqualScaleAround(t.view(), QCPRange(-50, 50));
    }

    // Points of a north-east current lie on the 45 degree line on screen,
    // however the chart is shaped.
    void northEastPointsLieAtFortyFiveDegrees_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1000, 600);
        QTest::newRow("tall") << QSize(500, 900);
    }

    void northEastPointsLieAtFortyFiveDegrees()
    {
        QFETCH(QSize, size);
        SetupAnswers answers;
        CurrentDocument doc;
        // Twelve records at 45 degrees; the last has speed 60, so east and north are each about
        // 42.43, which is why east > 40 is checked.
        doc.fill(12, kStart, 600, [](int i) { return std::pair { 5.0 * (i + 1), 45.0 }; });
        AttachedTool<CVelocityCloudCtrl> t;
        t.attach(VelocityCloudProgId, doc);
        ShowAtSize(t, size, QStringLiteral("current-scatter-north-east-%1x%2.png").arg(size.width()).arg(size.height()));
        double east = 0, north = 0;
        QVERIFY(CChartView::PointKeyValue(t.ctrl->Points(), 12, &east, &north));
        QVERIFY(east > 40.0 && qAbs(east / north - 1.0) < 1e-6);
        // The bearing is measured in screen pixels, so it stays at 45 degrees for both the wide
        // and the tall size only if both axes share one scale.
        const double bearing = ScreenBearing(t.view(), east, north);
        QVERIFY2(qAbs(bearing - 45.0) < 0.5, qPrintable(QString::number(bearing)));
        VerifyEqualScaleAround(t.view(), QCPRange(-t.ctrl->HalfRange(), t.ctrl->HalfRange()));
    }

    void manualAxisOutOfRangeKeepsTheDialogOpen()
    {
        MessageBoxResponder boxes;
        // The dialog is driven directly, without the tool or a document.
        CCurrentSetupDialog dialog(current::ToolKind::Scatter);
        dialog.InitDialog();
        dialog.ManualScaleCheck()->setChecked(true);
        // Three bad inputs: above 10000000, not a number, and negative; each is rejected, and
        // three message boxes are recorded in all.
        for (const char* text : { "10000001", "abc", "-1" }) {
            dialog.ManualAxisEdit()->setText(QString::fromLatin1(text));
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(boxes.texts().size(), 3);
        QCOMPARE(boxes.texts().first(), QString::fromLatin1(kManualAxisRangeText));
        // 10000000 itself is the highest value still accepted.
        dialog.ManualAxisEdit()->setText(QStringLiteral("10000000"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.settings.manualAxis, 10000000.0);
    }

    void missingStationOrSensorShowsNothing()
    {
        SetupAnswers answers;
        MessageBoxResponder boxes;
        const struct {
            const char* name;
            std::function<void(CurrentDocument&)> breakIt;
        } cases[] = {
            { "no station", [](CurrentDocument& d) { d.eng->station = nullptr; } },
            { "no speed sensor", [](CurrentDocument& d) { d.station->sensors.remove(2); } },
            { "units unreadable", [](CurrentDocument& d) { d.station->sensors[2]->unitsResult = E_FAIL; } },
        };
        for (const auto& c : cases) {
            // A fresh document for each case, so one break never carries into the next.
            CurrentDocument doc;
            doc.fill(6, kStart, 600, [](int) { return std::pair { 10.0, 0.0 }; });
            c.breakIt(doc);
            AttachedTool<CVelocityCloudCtrl> t;
            t.attach(VelocityCloudProgId, doc);
            QVERIFY2(t.view()->IsEmptyChart(), c.name);
            // A broken document gives an empty chart with no busy messages, and across all cases
            // no message box is shown.
            QVERIFY2(t.host.messages.isEmpty(), c.name);
        }
        QVERIFY(boxes.boxes().isEmpty());
    }

    void emptyWindowKeepsTheOrigin()
    {
        SetupAnswers answers;
        CurrentDocument doc;
        // Speed 10 at direction 0 puts every record 10 north.
        doc.fill(6, kStart, 600, [](int) { return std::pair { 10.0, 0.0 }; });
        AttachedTool<CVelocityCloudCtrl> t;
        t.attach(VelocityCloudProgId, doc);
        auto& p = t.ctrl->Settings().series;
        p.fixedTime = true;
        // The start lies ten days after the end, so no record can fall in the window.
        p.timeStart = TimeTag::fromDate(kStart + 10);
        p.timeEnd = TimeTag::fromDate(kStart - 10);
        // The command must be handled; the checks below then see the points rebuilt from the empty
        // window.
        QVERIFY(t.ctrl->RunCommand(38008));
        // Only the origin survives, and with no times its tip has no time line.
        QCOMPARE(t.ctrl->Points()->dataCount(), 1);
        QVERIFY(t.ctrl->Times().isEmpty());
        QVERIFY(t.view()->FindLabel(QStringLiteral("Based on limited time range")));
        QVERIFY(t.view()->DataTip(t.ctrl->Points(), 0) == QStringLiteral("North: 0\nEast:   0"));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(VelocityCloudTest)
#include "velocitycloud_test.moc"
