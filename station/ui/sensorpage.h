#pragma once
// The "Sensor" page of one channel that is not virtual: real sensors, the
// reference channel, empty channels and 20-bit sensors.
#include "station/ui/channelpage.h"

#include "platform/timetag.h"
#include "platform/unknown.h"

class CHoverBitmapButton;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QMenu;

namespace marlog::station {

class CStationConfigDlg;

// Commands of the sensor popup.
enum SensorCommand : int {
    kCmdAddRange = 39780,
    kCmdRemoveRange = 39781,
    kCmdMakeChannelEmpty = 39782,
    kCmdMakeChannelNonEmpty = 39783,
};

class CPPlSensorReal : public StationPage {
    Q_OBJECT
public:
    CPPlSensorReal(ITLVSensor* sensor, CStationConfigDlg* dialog, QWidget* parent = nullptr);

    bool killActive() override;
    bool apply() override;
    ITLVSensor* sensor() const override { return m_sensor; }

    // The sensor popup with its items greyed by the channel's kind; null
    // without a sensor. The caller owns it.
    QMenu* createSensorMenu();
    int activeRangeIndex() const { return m_activeRange; }

public slots:
    void OnCommand(int command);
    void OnAddRange();
    void OnRemoveRange();
    void OnMakeChannelEmpty();
    void OnMakeChannelNonEmpty();
    void On20Bits();
    void OnRangeDropDown();
    void OnRangeEditChange(const QString& text);
    void OnRangeCloseUp(int index);

protected:
    void load() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Controls into members; false (after the prompt) when a coefficient
    // does not read as a number. Fields before it are taken.
    bool readControls();
    void showMembers();
    void storeCalibration();
    void storeSensorInfo();
    void readCalibration();
    void reload();

    ITLVSensor* m_sensor;
    CStationConfigDlg* m_dialog;

    double m_a = 0.0, m_b = 1.0, m_c = 0.0, m_d = 0.0;
    QString m_parameter;
    QString m_type = QStringLiteral("New sensor");
    QString m_serial;
    QString m_unitLong;
    QString m_unitShort;
    BOOL m_20Bit = FALSE;
    int m_activeRange = 0;
    BOOL m_virtual = FALSE;
    QString m_description;
    TimeTag m_date;

    CHoverBitmapButton* m_rangeButton;
    QComboBox* m_rangeBox;
    QLineEdit* m_coeff[4];
    QLineEdit* m_typeEdit;
    QLineEdit* m_parameterEdit;
    QLineEdit* m_serialEdit;
    QLineEdit* m_unitLongEdit;
    QLineEdit* m_unitShortEdit;
    QCheckBox* m_20BitBox;
    QDateTimeEdit* m_dateEdit;
    QWidget* m_descriptionFrame;
    QWidget* m_calibrationFrame;
};

} // namespace marlog::station
