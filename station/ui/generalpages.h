/*
 * Declares two pages of the station dialog: one holds the station's free text, which the dialog
 * sets and reads back, and one edits a single virtual sensor. The virtual page copies the sensor's
 * description, units and formula into its members on first load and shows them in its fields.
 * OnEditor and apply write them back through the sensor interface. The candidate channels must be
 * set before the page is shown, or its list stays empty.
 */
#pragma once
// The "General" page (the station's free text) and the "Virtual" page of
// one virtual sensor.
#include "station/ui/channelpage.h"

#include "interfaces/isitemodel.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace marlog::station {

class CPPOtherInfo : public StationPage {
    Q_OBJECT
public:
    explicit CPPOtherInfo(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

private:
    QPlainTextEdit* m_edit;
};

class CPPVirtual : public StationPage {
    Q_OBJECT
public:
    explicit CPPVirtual(ITLVSensor* sensor, QWidget* parent = nullptr);

    // The channels the formula may be based on.
    void setCandidates(const ChannelSensorMap& candidates) { m_candidates = candidates; }
    const ChannelSensorMap& candidates() const { return m_candidates; }

    void setActive() override;
    bool apply() override;
    ITLVSensor* sensor() const override { return m_sensor; }
    bool isVirtualPage() const override { return true; }

    QStringList basedOnLines() const;
    QString formulaText() const { return m_formula; }

public slots:
    void OnEditor();

protected:
    void load() override;

private:
    void fillBasedOnList();
    void readControls();
    void showMembers();

    ITLVSensor* m_sensor;
    ChannelSensorMap m_candidates;
    // Holds the inputs the sensor reported when the list was last filled. apply rebuilds it from
    // every candidate before passing it to SetFunction.
    ChannelSensorMap m_inputs;
    QString m_formula;
    QString m_parameter;
    QString m_type = QStringLiteral("New virtual sensor");
    QString m_unitLong;
    QString m_unitShort;
    BOOL m_virtual = TRUE;
    QString m_description;
    QString m_serial;

    QLineEdit* m_formulaEdit;
    QLineEdit* m_parameterEdit;
    QLineEdit* m_typeEdit;
    QLineEdit* m_unitLongEdit;
    QLineEdit* m_unitShortEdit;
    QListWidget* m_basedOn;
    QPushButton* m_editor;
};

} // namespace marlog::station
