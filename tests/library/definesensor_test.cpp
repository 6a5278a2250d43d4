// The Define Sensor dialog on a real sensor: fields written back as they
// are left, ranges added and deleted, and the switches of its set-ups.
#include "library/ui/definesensordlg.h"

#include "library/librarymessages.h"

#include "listkit/widgets/controlid.h"
#include "listkit/wizardhost/pagetitlebutton.h"
#include "tools/common/ui/hoverbitmapbutton.h"

#include "station/stationclasses.h"

#include "platform/comruntime.h"
#include "platform/timetag.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using marlog::library::CDefineSensorDlg;

namespace {

// Builds a sensor with known values the tests compare against: coefficients 1, 2, 3, 4, units "C"
// and "Celsius", and one range named "Range".
ComPtr<ITLVSensor> Sensor()
{
    ComPtr<ITLVSensor> sensor;
    CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor);
    sensor->SetSensorInfo(QStringLiteral("Temp"), QStringLiteral("Temperature"), QStringLiteral("S1"),
                          QStringLiteral("old description"), FALSE);
    sensor->SetCalibration(1.0, 2.0, 3.0, 4.0, QStringLiteral("C"), QStringLiteral("Celsius"),
                           TimeTag::fromParts(2020, 5, 6));
    sensor->SetRangeName(QStringLiteral("Range"));
    return sensor;
}

// Reads all four calibration values and returns the one at `which` (0 for A through 3 for D). The
// units and date it also reads are dropped.
double Coefficient(ITLVSensor* sensor, int which)
{
    double v[4] = {0, 0, 0, 0};
    QString l, s;
    TimeTag date;
    sensor->GetCalibration(&v[0], &v[1], &v[2], &v[3], &l, &s, &date);
    return v[which];
}

double CoefficientA(ITLVSensor* sensor) { return Coefficient(sensor, 0); }

} // namespace

class DefineSensorTest : public QObject {
    Q_OBJECT

private slots:
    // Registers the station classes so CreateComObject can make sensors. It sends the library's
    // message boxes through the platform box, whose texts the tests' MessageBoxResponder records.
    void initTestCase()
    {
        RegisterStationClasses();
        marlog::library::SetLibraryBoxPresenter([](const QString& text, const QString& caption, unsigned type) {
            return marlog::ui::ShowMessageBox(text, caption, type);
        });
    }

    // A coefficient that is no number is refused with the number prompt
    // and gets the focus back; every other field is taken all the same,
    // and Close waits until the field holds a number.
    void aCoefficientThatIsNoNumberIsRefusedAloud()
    {
        ComPtr<ITLVSensor> sensor = Sensor();
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
        dlg.prepare();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        marlog::ui::MessageBoxResponder responder;
        dlg.field("coeffA")->setFocus();
        // coeffB gets text that is no number while the focus stays on coeffA, so the check only
        // comes at closeDialog.
        dlg.field("coeffB")->setText(QStringLiteral("x"));
        dlg.field("coeffA")->setText(QStringLiteral("7"));
        dlg.field("type")->setText(QStringLiteral("Thermistor"));
        dlg.field("unitLong")->setText(QStringLiteral("degrees"));
        dlg.closeDialog();
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("Please enter a number.") });
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("KVB Station Tree Control"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // The focus goes back to the refused field, and the dialog stays open with a Rejected
        // result.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.field("coeffB")));
        QCOMPARE(Coefficient(sensor.get(), 0), 7.0);
        // coeffA's 7 and the type and long unit are written despite the refusal, while coeffB
        // keeps the 2.0 that Sensor() set.
        QCOMPARE(Coefficient(sensor.get(), 1), 2.0); // kept as it was
        QString type, parameter, serial, description;
        BOOL isVirtual = FALSE;
        sensor->GetSensorInfo(&type, &parameter, &serial, &description, &isVirtual);
        QCOMPARE(type, QStringLiteral("Thermistor"));
        QString unitLong, unitShort;
        double v[4];
        TimeTag date;
        sensor->GetCalibration(&v[0], &v[1], &v[2], &v[3], &unitLong, &unitShort, &date);
        QCOMPARE(unitLong, QStringLiteral("degrees"));

        // Leaving the field asks again; a number then closes the dialog.
        emit dlg.field("coeffB")->editingFinished();
        // Leaving the bad field raises a second prompt, so two boxes have been shown.
        QCOMPARE(responder.boxes().size(), 2);
        dlg.field("coeffB")->setText(QStringLiteral("-4.5"));
        dlg.closeDialog();
        // With "-4.5" in the field, closeDialog shows no further box and ends the dialog as
        // Accepted.
        QCOMPARE(responder.boxes().size(), 2);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Coefficient(sensor.get(), 1), -4.5);
    }

    void titleStripIsTheInertPageTitleButton()
    {
        CDefineSensorDlg dlg;
        CPageTitleButton* strip = dlg.titleStrip();
        QVERIFY(strip);
        QCOMPARE(strip->Title(), QStringLiteral("Define Sensor"));
        QCOMPARE(strip->TitleColour(), QColor(128, 0, 0));
        // An Inert strip emits no clicked signal, which the spy below counts as zero.
        QCOMPARE(strip->Style(), 2);
        QCOMPARE(strip->Flags(), int(CPageTitleButton::Inert));
        QSignalSpy clicks(strip, &QAbstractButton::clicked);
        dlg.show();
        QTest::mouseClick(strip, Qt::LeftButton);
        QCOMPARE(clicks.size(), 0);
    }

    void leavingAFieldWritesItAtOnce()
    {
        ComPtr<ITLVSensor> sensor = Sensor();
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
        dlg.prepare();
        // prepare() fills the fields from the sensor, so the 1.0 set by Sensor() reads as "1".
        QCOMPARE(dlg.field("coeffA")->text(), QStringLiteral("1"));
        QCOMPARE(dlg.field("unitLong")->text(), QStringLiteral("Celsius"));
        dlg.field("coeffA")->setText(QStringLiteral("0.5"));
        // Ending the edit writes the value straight to the sensor, before any close.
        emit dlg.field("coeffA")->editingFinished();
        QCOMPARE(CoefficientA(sensor.get()), 0.5);

        dlg.field("coeffA")->setText(QStringLiteral("7"));
        dlg.closeDialog();
        QCOMPARE(CoefficientA(sensor.get()), 7.0);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Every save writes an empty description.
        QString type, parameter, serial, description;
        BOOL isVirtual = TRUE;
        sensor->GetSensorInfo(&type, &parameter, &serial, &description, &isVirtual);
        // The "old description" set by Sensor() is gone after the save, while the parameter is
        // kept.
        QCOMPARE(description, QString());
        QCOMPARE(parameter, QStringLiteral("Temperature"));
    }

    void rangesAreAddedRenamedAndDeleted()
    {
        ComPtr<ITLVSensor> sensor = Sensor();
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
        dlg.prepare();
        // The added range becomes current at index 1. Its coeffB field shows "1", not the 2.0 of
        // the first range.
        dlg.addRange();
        QCOMPARE(dlg.rangeBox()->count(), 2);
        QCOMPARE(dlg.rangeBox()->currentIndex(), 1);
        QCOMPARE(dlg.field("coeffB")->text(), QStringLiteral("1"));
        dlg.rangeBox()->setEditText(QStringLiteral("High"));
        // The edit text becomes the current range's name in the sensor's range list.
        dlg.renameCurrentRange();
        QStringList names;
        sensor->GetRangeNames(&names);
        QCOMPARE(names, (QStringList { QStringLiteral("Range"), QStringLiteral("High") }));

        // Opening the list takes a typed name for the current range and
        // clears the edit text; the name survives picking another range.
        dlg.show();
        dlg.rangeBox()->setEditText(QStringLiteral("Deep"));
        // Opening the popup stores the typed "Deep" as range 1's name and empties the edit text.
        // Hiding the popup shows "Deep" again.
        dlg.rangeBox()->showPopup();
        QCOMPARE(dlg.rangeBox()->currentText(), QString());
        sensor->GetRangeNames(&names);
        QCOMPARE(names, (QStringList { QStringLiteral("Range"), QStringLiteral("Deep") }));
        QCOMPARE(dlg.rangeBox()->itemText(1), QStringLiteral("Deep"));
        dlg.rangeBox()->hidePopup();
        QCOMPARE(dlg.rangeBox()->currentText(), QStringLiteral("Deep"));
        // Switching to range 0 and back leaves the stored names as they were.
        dlg.pickRange(0);
        sensor->GetRangeNames(&names);
        QCOMPARE(names, (QStringList { QStringLiteral("Range"), QStringLiteral("Deep") }));
        QCOMPARE(dlg.rangeBox()->itemText(1), QStringLiteral("Deep"));
        dlg.pickRange(1);
        dlg.deleteActiveRange();
        // The first delete removes range 1. The second finds a single range left and the count
        // stays 1.
        dlg.deleteActiveRange();
        QCOMPARE(dlg.rangeBox()->count(), 1);
        QCOMPARE(dlg.rangeBox()->currentIndex(), 0);
    }

    // The range button is the hover bitmap button (its picture beside the
    // caption, the hot picture while the mouse is over it): a click opens
    // the range menu at the button's centre, and "Add range..." there adds
    // a range and shows it.
    void rangeButtonOpensTheRangeMenuAtItsCentre()
    {
        ComPtr<ITLVSensor> sensor = Sensor();
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
        dlg.prepare();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CHoverBitmapButton* button = dlg.rangeButton();
        QCOMPARE(ControlId(button), 217);
        // The button starts on its normal picture and turns to the hot picture once the mouse is
        // over it.
        QCOMPARE(button->TextAlignment(), 1);
        QCOMPARE(button->CurrentBitmap(), CHoverBitmapButton::Normal);
        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY(button->IsHovering());
        QCOMPARE(button->CurrentBitmap(), CHoverBitmapButton::Hot);

        QStringList items;
        QRect menuRect;
        QTimer poll;
        poll.setInterval(10);
        // The click below blocks while the menu runs, so this timer watches for the popup from
        // inside that loop. It stops once the menu shows, records its items and position, and
        // chooses "Add range..." with Return.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            menuRect = menu->geometry();
            for (QAction* action : menu->actions()) {
                items << action->text();
                if (action->text() == QLatin1String("Add range..."))
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        poll.start();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTRY_COMPARE(dlg.rangeBox()->count(), 2);
        QCOMPARE(items, (QStringList { QStringLiteral("Add range..."), QStringLiteral("Delete Active Range") }));
        // The menu opens with its top-left corner at the button's centre in screen coordinates.
        QCOMPARE(menuRect.topLeft(), button->mapToGlobal(button->rect().center()));
        QCOMPARE(dlg.rangeBox()->currentIndex(), 1);
        QStringList names;
        sensor->GetRangeNames(&names);
        QCOMPARE(names.size(), 2);
    }

    void switchesLockTheirFields()
    {
        ComPtr<ITLVSensor> sensor = Sensor();
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
        // The switches are set before prepare() here. Afterwards the description, unit and
        // coefficient fields and the twenty-bit box are disabled, serial stays enabled, and the
        // standard box and range button are hidden.
        dlg.EnableDescription(false);
        dlg.EnableCoefficients(false);
        dlg.ShowStandardCoefficients(false);
        dlg.prepare();
        for (const char* name : {"type", "parameter", "unitShort", "unitLong", "coeffA", "coeffD"})
            QVERIFY2(!dlg.field(name)->isEnabled(), name);
        QVERIFY(dlg.field("serial")->isEnabled());
        QVERIFY(!dlg.twentyBitBox()->isEnabled());
        QVERIFY(dlg.standardBox()->isHidden());
        QVERIFY(dlg.rangeButton()->isHidden());
    }

    void escapeDoesNotClose()
    {
        CDefineSensorDlg dlg;
        dlg.show();
        // Escape leaves the dialog showing.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
    }
};

QTEST_MAIN(DefineSensorTest)
#include "definesensor_test.moc"
