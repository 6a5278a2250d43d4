// The library's dialogs as a user sees them under a window manager: the
// Channel Assignment dialog with its channel drop list open, and the Define
// Sensor dialog with the mouse over its range button. Each is framed by the
// window manager, lies whole on the screen, shows its texts whole, and is
// kept as a screenshot.
#include "library/librarymessages.h"
#include "library/ui/channelassigndlg.h"
#include "library/ui/definesensordlg.h"

#include "listkit/reportlist/reportcelledit.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistctrl.h"
#include "listkit/widgets/styledstatic.h"
#include "station/stationclasses.h"
#include "tools/common/ui/hoverbitmapbutton.h"

#include "platform/comruntime.h"
#include "platform/timetag.h"
#include "platform/ui/messagebox.h"
#include "tests/support/framedwindows.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QtTest>

using namespace marlog::library;

namespace {

// The folder comes from a build macro and is created when missing; each shot is stored as a PNG
// named after the case.
QString ArtifactPath(const QString& name)
{
    const QString folder = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// The window as the window manager shows it, its frame included.
bool ShootFramed(QWidget* window, const QString& name)
{
    // A few rounds of event processing let pending layout and painting finish before the grab.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QScreen* screen = window->screen();
    const QRect frame = framed::Outer(window);
    // The grab takes the frame rectangle from the whole screen, so the frame is included; it fails
    // when the window has no screen or the file can't be saved.
    return screen && screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(ArtifactPath(name));
}

// Shown, exposed and framed by the window manager.
bool ShowFramed(QWidget* window)
{
    window->show();
    // Waits up to ten seconds for the window manager to frame the window.
    return QTest::qWaitFor([window] { return framed::Framed(window); }, 10000);
}

// The label shows its whole text.
bool ShowsWhole(const QLabel* label)
{
    // The content width is compared with the advance of the text on a single line.
    return label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
}

} // namespace

class LibraryDialogsOnScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Station classes must be registered before CreateComObject can make sites or sensors; library
    // boxes go to the real message box so they show on screen.
    void initTestCase()
    {
        RegisterStationClasses();
        SetLibraryBoxPresenter([](const QString& text, const QString& caption, unsigned type) {
            return marlog::ui::ShowMessageBox(text, caption, type);
        });
    }

    void channelAssignmentWithItsDropListOpen()
    {
        ComPtr<ISiteModel> station;
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
        // Channels 1 and 2 get the parameters that the two VAL references in the function text
        // point to.
        for (const auto& [channel, parameter] : { std::pair { 1, "Speed" }, std::pair { 2, "Direction" } }) {
            ITLVSensor* sensor = nullptr;
            station->AddSensor(channel, &sensor);
            sensor->SetSensorInfo(QStringLiteral("T"), QString::fromLatin1(parameter), QString(), QString(), FALSE);
        }
        CChannelAssignDlg dlg;
        dlg.Setup(QStringLiteral("Current North"), station.get(),
            QStringLiteral(":spd = VAL(1,0);\r\n:dir = VAL(2,0);\r\nspd*cos(dir)"));
        QVERIFY(ShowFramed(&dlg));
        QVERIFY(dlg.screen()->availableGeometry().contains(framed::Outer(&dlg)));
        QVERIFY(!dlg.windowIcon().isNull());
        QVERIFY(ShowsWhole(dlg.title()));
        CReportListCtrl* list = dlg.list();
        const QFontMetrics bold(list->GetHeader()->font());
        // Each column title must fit strictly inside its column, measured with the header's font.
        for (int position = 0; position < list->GetColumnCount(); ++position)
            QVERIFY(bold.horizontalAdvance(list->GetColumnTitle(position)) < list->GetColumnWidth(position));
        QVERIFY(ShootFramed(&dlg, QStringLiteral("channel-assignment-framed")));

        // One click on the second variable's channel cell opens its choices.
        QRect cell;
        list->GetSubItemRect(1, 1, cell);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        CReportCellCombo* combo = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            combo = list->viewport()->findChild<CReportCellCombo*>();
            return combo && combo->IsListOpen() && combo->ListPart()->isVisible();
        }, 5000));
        // The open list of the channel cell holds three entries.
        QCOMPARE(combo->ListPart()->count(), 3);
        QVERIFY(ShootFramed(&dlg, QStringLiteral("channel-assignment-drop-list-framed")));
    }

    void defineSensorWithTheMouseOverItsRangeButton()
    {
        ComPtr<ITLVSensor> sensor;
        QVERIFY(CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor));
        sensor->SetSensorInfo(QStringLiteral("Thermistor"), QStringLiteral("Temperature"), QStringLiteral("1024"),
            QString(), FALSE);
        sensor->SetCalibration(0.25, 0.0012, 0.0, 0.0, QStringLiteral("C"), QStringLiteral("degrees Celsius"),
            TimeTag::fromParts(2024, 3, 14));
        sensor->SetRangeName(QStringLiteral("Standard"));
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
        // prepare is called before the dialog is shown.
        dlg.prepare();
        QVERIFY(ShowFramed(&dlg));
        QVERIFY(dlg.screen()->availableGeometry().contains(framed::Outer(&dlg)));
        CHoverBitmapButton* button = dlg.rangeButton();
        QVERIFY(button->isVisible());
        // The button must be at least as wide as it asks to be, or its bitmap would be cut.
        QVERIFY(button->width() >= button->sizeHint().width());
        QTest::mouseMove(button, button->rect().center());
        // Hovering is only reported after the mouse-move event has been handled, hence the wait
        // before checking for the hot bitmap.
        QVERIFY(QTest::qWaitFor([button] { return button->IsHovering(); }, 5000));
        QCOMPARE(button->CurrentBitmap(), CHoverBitmapButton::Hot);
        QCOMPARE(dlg.rangeBox()->currentText(), QStringLiteral("Standard"));
        QVERIFY(ShootFramed(&dlg, QStringLiteral("define-sensor-framed")));
    }
};

QTEST_MAIN(LibraryDialogsOnScreenTest)
#include "librarydialogs_wm_test.moc"
