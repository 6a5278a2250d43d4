// The Define Sensor dialog on a real sensor: fields written back as they
// are left, ranges added and deleted, and the switches of its set-ups.
#include "library/ui/definesensordlg.h"

#include "station/stationclasses.h"

#include "platform/comruntime.h"
#include "platform/timetag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using marlog::library::CDefineSensorDlg;

namespace {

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

double CoefficientA(ITLVSensor* sensor)
{
    double a = 0, b = 0, c = 0, d = 0;
    QString l, s;
    TimeTag date;
    sensor->GetCalibration(&a, &b, &c, &d, &l, &s, &date);
    return a;
}

} // namespace

class DefineSensorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterStationClasses(); }

    void leavingAFieldWritesItAtOnce()
    {
        ComPtr<ITLVSensor> sensor = Sensor();
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
        dlg.prepare();
        QCOMPARE(dlg.field("coeffA")->text(), QStringLiteral("1"));
        QCOMPARE(dlg.field("unitLong")->text(), QStringLiteral("Celsius"));
        dlg.field("coeffA")->setText(QStringLiteral("0.5"));
        emit dlg.field("coeffA")->editingFinished();
        QCOMPARE(CoefficientA(sensor.get()), 0.5);

        // A field that is no number is not taken, and Close waits for it.
        dlg.field("coeffB")->setText(QStringLiteral("x"));
        dlg.field("coeffA")->setText(QStringLiteral("7"));
        dlg.closeDialog();
        QCOMPARE(CoefficientA(sensor.get()), 0.5);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        dlg.field("coeffB")->setText(QStringLiteral("2"));
        dlg.closeDialog();
        QCOMPARE(CoefficientA(sensor.get()), 7.0);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Every save writes an empty description.
        QString type, parameter, serial, description;
        BOOL isVirtual = TRUE;
        sensor->GetSensorInfo(&type, &parameter, &serial, &description, &isVirtual);
        QCOMPARE(description, QString());
        QCOMPARE(parameter, QStringLiteral("Temperature"));
    }

    void rangesAreAddedRenamedAndDeleted()
    {
        ComPtr<ITLVSensor> sensor = Sensor();
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
        dlg.prepare();
        dlg.addRange();
        QCOMPARE(dlg.rangeBox()->count(), 2);
        QCOMPARE(dlg.rangeBox()->currentIndex(), 1);
        QCOMPARE(dlg.field("coeffB")->text(), QStringLiteral("1"));
        dlg.rangeBox()->setEditText(QStringLiteral("High"));
        dlg.renameCurrentRange();
        QStringList names;
        sensor->GetRangeNames(&names);
        QCOMPARE(names, (QStringList { QStringLiteral("Range"), QStringLiteral("High") }));
        dlg.deleteActiveRange();
        dlg.deleteActiveRange();
        QCOMPARE(dlg.rangeBox()->count(), 1);
        QCOMPARE(dlg.rangeBox()->currentIndex(), 0);
    }

    void switchesLockTheirFields()
    {
        ComPtr<ITLVSensor> sensor = Sensor();
        CDefineSensorDlg dlg;
        dlg.SetSensor(sensor.get());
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
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
    }
};

QTEST_MAIN(DefineSensorTest)
#include "definesensor_test.moc"
