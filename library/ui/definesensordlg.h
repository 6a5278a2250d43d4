#pragma once
// "Define Sensor": edits one sensor of the library in place - description,
// units, and per calibration range its name, date and coefficients. Every
// field is written back to the sensor's active range when it is left, and
// again on "Close", the only way out of the dialog.
#include "interfaces/itlvsensor.h"

#include "platform/ui/listcombobox.h"

#include <QDialog>

class CHoverBitmapButton;
class CPageTitleButton;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace marlog::library {

class CDefineSensorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDefineSensorDlg(QWidget* parent = nullptr);

    void SetSensor(ITLVSensor* sensor) { m_sensor = sensor; }
    void EnableSerialAndDate(bool on) { m_serialAndDate = on; }
    void EnableCoefficients(bool on) { m_coefficients = on; }
    void EnableDescription(bool on) { m_description = on; }
    void ShowStandardCoefficients(bool on) { m_showStandard = on; }
    void SetStandardCoefficients(bool on);
    bool GetStandardCoefficients() const;

    // Shows the sensor's active range and applies the switches; exec()
    // calls it too.
    void prepare();
    int exec() override;

    // Range handling, as the range button's menu and the range box do it.
    void addRange();
    void deleteActiveRange();
    void pickRange(int index);
    // Renames the current range to the range box's text.
    void renameCurrentRange();
    // The range box's list opens: the typed name is taken first and the
    // edit text cleared; when it closes, the selection is set again.
    void rangeListOpening();
    void rangeListClosed();

    // The widgets, for tests.
    QLineEdit* field(const char* name) const;
    QComboBox* rangeBox() const { return m_range; }
    CPageTitleButton* titleStrip() const { return m_title; }
    CHoverBitmapButton* rangeButton() const { return m_rangeButton; }
    QCheckBox* standardBox() const { return m_standard; }
    QCheckBox* twentyBitBox() const { return m_twentyBit; }
    QDateTimeEdit* dateEdit() const { return m_date; }

public slots:
    void save();
    void closeDialog();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override { }

private:
    void showRange(int index);
    // The first coefficient field that holds no number, or null.
    QLineEdit* badCoefficient() const;
    // The framework's number prompt for a refused field, which then gets
    // the focus back.
    void promptForNumber(QLineEdit* field);

    ITLVSensor* m_sensor = nullptr;
    bool m_serialAndDate = true;
    bool m_coefficients = true;
    bool m_description = true;
    bool m_showStandard = true;
    int m_currentRange = -1;
    bool m_prepared = false;
    bool m_prompting = false;

    CPageTitleButton* m_title;
    QLineEdit* m_type;
    QLineEdit* m_parameter;
    QLineEdit* m_serial;
    QDateTimeEdit* m_date;
    QLineEdit* m_unitShort;
    QLineEdit* m_unitLong;
    QCheckBox* m_twentyBit;
    marlog::ui::ListComboBox* m_range;
    CHoverBitmapButton* m_rangeButton;
    QLineEdit* m_coeff[4];
    QCheckBox* m_standard;
};

} // namespace marlog::library
