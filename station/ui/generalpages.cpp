// The "General" page and the virtual-sensor page.
#include "station/ui/generalpages.h"

#include "station/stationmessages.h"

#include "interfaces/itlvsensor.h"
#include "listkit/widgets/controlid.h"
#include "station/ui/formrows.h"
#include "platform/cnumbers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlog::station {

CPPOtherInfo::CPPOtherInfo(QWidget* parent) : StationPage(parent), m_edit(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("General"));
    SetControlId(m_edit, 1007);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
}

void CPPOtherInfo::setText(const QString& text) { m_edit->setPlainText(text); }

QString CPPOtherInfo::text() const { return m_edit->toPlainText(); }

CPPVirtual::CPPVirtual(ITLVSensor* sensor, QWidget* parent) : StationPage(parent), m_sensor(sensor)
{
    setWindowTitle(QStringLiteral("Virtual"));
    auto* layout = new QHBoxLayout(this);
    auto* form = new QFormLayout;
    m_typeEdit = AddEdit(form, "Sensor type:", 1008);
    m_parameterEdit = AddEdit(form, "Parameter:", 1009);
    m_unitLongEdit = AddEdit(form, "Unit (long):", 1016);
    m_unitShortEdit = AddEdit(form, "Unit (short):", 1017);
    m_formulaEdit = AddEdit(form, "Formula:", 1021);
    // The formula is shown read-only. It changes only through the editor button, which hands it to
    // the sensor's own editor.
    m_formulaEdit->setReadOnly(true);
    m_editor = new QPushButton(QStringLiteral("Editor..."));
    SetControlId(m_editor, 1024);
    form->addRow(QString(), m_editor);
    layout->addLayout(form, 1);

    auto* group = new QGroupBox(QStringLiteral("May be based on these sensors:"));
    auto* groupLayout = new QVBoxLayout(group);
    m_basedOn = new QListWidget;
    // The list only shows which channels the formula may use. Nothing is picked from it.
    m_basedOn->setSelectionMode(QAbstractItemView::NoSelection);
    SetControlId(m_basedOn, 1023);
    groupLayout->addWidget(m_basedOn);
    layout->addWidget(group, 1);

    connect(m_editor, &QPushButton::clicked, this, &CPPVirtual::OnEditor);
}

void CPPVirtual::fillBasedOnList()
{
    // With no candidates, both the list and m_inputs keep what they held. A page whose candidates
    // were never set therefore shows an empty list.
    if (m_candidates.isEmpty())
        return;
    m_basedOn->clear();
    // The current inputs are read into m_inputs, but the list shows every candidate, not only the
    // inputs.
    if (m_sensor)
        m_sensor->GetInputSensors(&m_inputs);
    for (const auto& [channel, candidate] : m_candidates) {
        QString name;
        if (candidate)
            candidate->GetParameter(&name);
        // A candidate with no sensor or no parameter text is listed under a placeholder. Channel 3
        // gives "CH3 - (Parameter)".
        if (name.isEmpty())
            name = QStringLiteral("(Parameter)");
        m_basedOn->addItem(CFormat("CH%d - ", int(channel)) + name);
    }
}

QStringList CPPVirtual::basedOnLines() const
{
    QStringList lines;
    for (int i = 0; i < m_basedOn->count(); ++i)
        lines << m_basedOn->item(i)->text();
    return lines;
}

void CPPVirtual::load()
{
    if (!m_sensor) {
        StationMessageBox(QStringLiteral("No sensor interface"), kBoxIconError);
        return;
    }
    m_sensor->GetSensorInfo(&m_type, &m_parameter, &m_serial, &m_description, &m_virtual);
    m_sensor->GetFunction(&m_formula);
    double a = 0, b = 0, c = 0, d = 0;
    TimeTag date;
    // Only the units are kept. The coefficients land in locals and are dropped, because apply
    // always writes the identity calibration.
    m_sensor->GetCalibration(&a, &b, &c, &d, &m_unitLong, &m_unitShort, &date);
    fillBasedOnList();
    setWindowTitle(m_parameter);
    showMembers();
}

void CPPVirtual::setActive()
{
    // On the first activation, load fills the list. On later ones the list is rebuilt, so it
    // follows candidates set in the meantime.
    const bool first = !isLoaded();
    ensureLoaded();
    if (!first)
        fillBasedOnList();
}

void CPPVirtual::readControls()
{
    m_type = m_typeEdit->text();
    m_parameter = m_parameterEdit->text();
    m_unitLong = m_unitLongEdit->text();
    m_unitShort = m_unitShortEdit->text();
    m_formula = m_formulaEdit->text();
}

void CPPVirtual::showMembers()
{
    m_typeEdit->setText(m_type);
    m_parameterEdit->setText(m_parameter);
    m_unitLongEdit->setText(m_unitLong);
    m_unitShortEdit->setText(m_unitShort);
    m_formulaEdit->setText(m_formula);
}

void CPPVirtual::OnEditor()
{
    if (!m_sensor)
        return;
    readControls();
    // SetFunction first gives the sensor the candidates and the formula typed so far. The sensor's
    // formula is read back afterwards, whatever the editor reported about validity.
    m_sensor->SetFunction(&m_candidates, m_formula);
    BOOL valid = FALSE;
    m_sensor->EditFunction(&valid);
    m_sensor->GetFunction(&m_formula);
    showMembers();
}

bool CPPVirtual::apply()
{
    // An unloaded page holds no values read from the sensor, so it writes nothing back.
    if (!m_sensor || !isLoaded())
        return true;
    readControls();
    m_sensor->SetSensorInfo(m_type, m_parameter, m_serial, m_description, m_virtual);
    // A virtual sensor always gets the identity calibration (a=0, b=1, c=d=0) stamped with the
    // current time. Only its units come from the page.
    m_sensor->SetCalibration(0.0, 1.0, 0.0, 0.0, m_unitShort, m_unitLong, TimeTag::now());
    m_inputs.clear();
    // Every candidate is passed as an input, keyed by its channel.
    for (const auto& [channel, candidate] : m_candidates)
        m_inputs.setAt(channel, candidate);
    m_sensor->SetFunction(&m_inputs, m_formula);
    return true;
}

} // namespace marlog::station
