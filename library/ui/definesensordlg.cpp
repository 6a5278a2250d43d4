/*
 * Builds the Define Sensor form and keeps it in step with an ITLVSensor. showRange loads the
 * chosen range's calibration and the sensor info into the fields, and save writes them back into
 * the range selected in the range box. Each line edit saves when editing finishes, and closeDialog
 * saves once more and accepts only when every enabled coefficient parses as a number. Adding,
 * deleting, picking and renaming ranges all end in showRange, which refills the range box from the
 * sensor's names. The m_prompting flag stops the number prompt from nesting while it holds the
 * focus.
 */
#include "library/ui/definesensordlg.h"

#include "library/librarymessages.h"

#include "library/ui/librarydialogs.h"
#include "listkit/widgets/controlid.h"
#include "listkit/wizardhost/pagetitlebutton.h"
#include "tools/common/ui/hoverbitmapbutton.h"

#include "platform/cnumbers.h"
#include "platform/timetag.h"
#include "platform/ui/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlog::library {

namespace {

QString NumberText(double v) { return CFormat("%g", v); }

// True (with the value) when the text is a number.
bool NumberOf(const QLineEdit* edit, double* value)
{
    // used receives the count of characters CStrtod consumed. The trimmed text counts as a number
    // only when that count covers all of it, so "1.5" passes while "1.5x", an empty field and an
    // all-blank field fail. *value is written even on failure, so callers must go by the result.
    qsizetype used = 0;
    const QString text = edit->text().trimmed();
    *value = CStrtod(text, &used);
    return !text.isEmpty() && used == text.size();
}

} // namespace

CDefineSensorDlg::CDefineSensorDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Define Sensor"));
    auto* layout = new QVBoxLayout(this);
    m_title = AddLibraryTitleStrip(this, layout, QStringLiteral("Define Sensor"), 201);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Each plain edit gets an object name so field() can find it, and it saves the whole form into
    // the sensor when its editing finishes.
    auto line = [this, form](const char* label, const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        form->addRow(QLatin1String(label), edit);
        connect(edit, &QLineEdit::editingFinished, this, &CDefineSensorDlg::save);
        return edit;
    };
    m_type = line("Sensor type:", "type");
    m_parameter = line("Parameter:", "parameter");
    m_serial = line("Serial number:", "serial");
    m_date = new QDateTimeEdit(this);
    m_date->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    m_date->setCalendarPopup(true);
    form->addRow(QStringLiteral("Calibration date:"), m_date);
    m_unitShort = line("Unit (short):", "unitShort");
    m_unitLong = line("Unit (long):", "unitLong");
    m_twentyBit = new QCheckBox(QStringLiteral("20 Bits"), this);
    // The mouse cannot toggle the 20-bit box. showRange sets it from Is20Bit, and save never reads
    // it.
    m_twentyBit->setAttribute(Qt::WA_TransparentForMouseEvents);
    form->addRow(m_twentyBit);

    m_range = new marlog::ui::ListComboBox(this);
    m_range->setEditable(true);
    // Typing in the range box never adds an entry; a typed name renames the current range through
    // renameCurrentRange.
    m_range->setInsertPolicy(QComboBox::NoInsert);
    // The range button: a hover bitmap button (normal, hot and pressed
    // pictures 220, 222, 220), its caption beside the picture.
    m_rangeButton = new CHoverBitmapButton(this);
    m_rangeButton->setText(QStringLiteral("Ranges"));
    m_rangeButton->SetCaptionStyle(CHoverBitmapButton::CaptionStyle::LeftForModes0And1);
    const QPixmap rangePicture = marlog::ui::Picture(marlog::ui::kLibraryScope, 220);
    m_rangeButton->LoadBitmaps(rangePicture, marlog::ui::Picture(marlog::ui::kLibraryScope, 222), rangePicture);
    m_rangeButton->SetTextAlignment(1);
    SetControlId(m_rangeButton, 217);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(m_range, 1);
    rangeRow->addWidget(m_rangeButton);
    form->addRow(QStringLiteral("Range:"), rangeRow);
    // activated switches ranges, and editingFinished renames. The list open and close pair keeps a
    // typed name from being lost when the list is shown.
    connect(m_range, QOverload<int>::of(&QComboBox::activated), this, &CDefineSensorDlg::pickRange);
    connect(m_range->lineEdit(), &QLineEdit::editingFinished, this, &CDefineSensorDlg::renameCurrentRange);
    connect(m_range, &marlog::ui::ListComboBox::aboutToShowList, this, &CDefineSensorDlg::rangeListOpening);
    connect(m_range, &marlog::ui::ListComboBox::listClosed, this, &CDefineSensorDlg::rangeListClosed);
    // The menu lives on the stack, opens at the button's centre and is gone when exec returns.
    connect(m_rangeButton, &QAbstractButton::clicked, this, [this] {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Add range..."), this, &CDefineSensorDlg::addRange);
        menu.addAction(QStringLiteral("Delete Active Range"), this, &CDefineSensorDlg::deleteActiveRange);
        menu.exec(m_rangeButton->mapToGlobal(m_rangeButton->rect().center()));
    });

    const char* names[4] = {"coeffA", "coeffB", "coeffC", "coeffD"};
    const char* labels[4] = {"Coeff. A:", "Coeff. B:", "Coeff. C:", "Coeff. D:"};
    for (int i = 0; i < 4; ++i)
        m_coeff[i] = line(labels[i], names[i]);
    m_standard = new QCheckBox(QStringLiteral("Standard Coefficients"), this);
    form->addRow(m_standard);
    // Close is the default button and the only way out: reject() does nothing and Escape is
    // dropped in keyPressEvent, so leaving always goes through closeDialog's save and check.
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &CDefineSensorDlg::closeDialog);
    layout->addWidget(close, 0, Qt::AlignRight);
}

QLineEdit* CDefineSensorDlg::field(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

void CDefineSensorDlg::SetStandardCoefficients(bool on) { m_standard->setChecked(on); }
bool CDefineSensorDlg::GetStandardCoefficients() const { return m_standard->isChecked(); }

void CDefineSensorDlg::prepare()
{
    // Runs once. A second call, such as exec() after an explicit prepare(), does nothing, so
    // switches changed after the first call are not applied.
    if (m_prepared)
        return;
    m_prepared = true;
    if (m_sensor) {
        std::int32_t active = 0;
        QString name;
        // Without a sensor the fields stay empty and m_currentRange stays -1, which turns the
        // rename and list handlers into no-ops.
        m_sensor->GetActiveRange(&active, &name);
        showRange(active);
    }
    // The switches map onto groups of widgets: serial and date; the four coefficients plus the
    // range button; type, parameter, units and 20-bit box; and the standard box.
    m_serial->setEnabled(m_serialAndDate);
    m_date->setEnabled(m_serialAndDate);
    for (QLineEdit* edit : m_coeff)
        edit->setEnabled(m_coefficients);
    m_rangeButton->setVisible(m_coefficients);
    for (QWidget* w : std::initializer_list<QWidget*> {m_type, m_parameter, m_unitShort, m_unitLong, m_twentyBit})
        w->setEnabled(m_description);
    m_standard->setVisible(m_showStandard);
}

int CDefineSensorDlg::exec()
{
    prepare();
    return QDialog::exec();
}

void CDefineSensorDlg::showRange(int index)
{
    if (!m_sensor || index < 0)
        return;
    QStringList names;
    m_sensor->GetRangeNames(&names);
    // The box is refilled from the sensor's names on each call, so a rename or deletion shows at
    // once. clear() drops the current index until setCurrentIndex below.
    m_range->clear();
    m_range->addItems(names);
    // SelectRange makes index the sensor's active range, and GetCalibration then reads that range.
    m_sensor->SelectRange(index);
    double v[4] = {0, 0, 0, 0};
    QString unitLong, unitShort;
    TimeTag date;
    m_sensor->GetCalibration(&v[0], &v[1], &v[2], &v[3], &unitLong, &unitShort, &date);
    QString type, parameter, serial, description;
    BOOL isVirtual = FALSE;
    m_sensor->GetSensorInfo(&type, &parameter, &serial, &description, &isVirtual);
    BOOL twenty = FALSE;
    m_sensor->Is20Bit(&twenty);
    m_range->setCurrentIndex(index);
    // m_currentRange remembers the range on show; renameCurrentRange and rangeListClosed fall back
    // on it.
    m_currentRange = index;
    m_type->setText(type);
    m_parameter->setText(parameter);
    m_serial->setText(serial);
    m_unitShort->setText(unitShort);
    m_unitLong->setText(unitLong);
    for (int i = 0; i < 4; ++i)
        m_coeff[i]->setText(NumberText(v[i]));
    m_twentyBit->setChecked(twenty != FALSE);
    // An invalid calibration date leaves the date edit showing whatever it showed before.
    if (date.valid)
        m_date->setDateTime(date.toDateTime());
}

QLineEdit* CDefineSensorDlg::badCoefficient() const
{
    double v = 0;
    // Disabled coefficient fields are skipped, so after EnableCoefficients(false) no coefficient
    // can block Close.
    for (QLineEdit* edit : m_coeff)
        if (edit->isEnabled() && !NumberOf(edit, &v))
            return edit;
    return nullptr;
}

void CDefineSensorDlg::promptForNumber(QLineEdit* field)
{
    // While the message box is up, focus leaves the field and its editingFinished calls save,
    // which also returns early while m_prompting is set.
    if (m_prompting)
        return;
    m_prompting = true;
    LibraryMessageBox("Please enter a number.");
    field->setFocus();
    field->selectAll();
    m_prompting = false;
}

void CDefineSensorDlg::save()
{
    if (!m_sensor || m_prompting)
        return;
    // The range box's index, not m_currentRange, chooses the range written to.
    const int index = m_range->currentIndex();
    if (index < 0)
        return;
    // A coefficient that is no number keeps the value the range has; the
    // other fields are taken all the same.
    m_sensor->SelectRange(index);
    double v[4] = {0, 0, 0, 0};
    QString unitLong, unitShort;
    TimeTag stored;
    // Reading the stored calibration first is what lets a refused field keep its old value. For
    // example, A "2.5" and B "abc" store A as 2.5 and leave B at the range's old B.
    m_sensor->GetCalibration(&v[0], &v[1], &v[2], &v[3], &unitLong, &unitShort, &stored);
    for (int i = 0; i < 4; ++i) {
        double typed = 0;
        if (NumberOf(m_coeff[i], &typed))
            v[i] = typed;
    }
    m_sensor->SetCalibration(v[0], v[1], v[2], v[3], m_unitShort->text(), m_unitLong->text(),
                             TimeTag::fromDateTime(m_date->dateTime()));
    // The name comes from the list item, not the edit text; only renameCurrentRange takes a typed
    // name.
    m_sensor->SetRangeName(m_range->itemText(index));
    m_sensor->SetSensorInfo(m_type->text(), m_parameter->text(), m_serial->text(), QString(), FALSE);
    // The prompt comes after everything is stored, so the other fields are kept even when one
    // coefficient is refused.
    if (QLineEdit* bad = badCoefficient())
        promptForNumber(bad);
}

void CDefineSensorDlg::closeDialog()
{
    save();
    // With a bad enabled coefficient the dialog stays open, with the focus on that field.
    if (QLineEdit* bad = badCoefficient()) {
        // save() has asked already unless there was nothing to save.
        if (!m_sensor || m_range->currentIndex() < 0)
            promptForNumber(bad);
        return;
    }
    accept();
}

void CDefineSensorDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape is kept from QDialog, which would otherwise handle it by rejecting.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void CDefineSensorDlg::pickRange(int index)
{
    showRange(index);
}

void CDefineSensorDlg::addRange()
{
    if (!m_sensor)
        return;
    m_range->setFocus();
    std::int32_t index = -1;
    // If AddRange leaves index at -1, showRange ignores it and the fields stay on the old range.
    m_sensor->AddRange(&index);
    showRange(index);
}

void CDefineSensorDlg::deleteActiveRange()
{
    if (!m_sensor)
        return;
    const int before = m_range->count();
    const int selected = m_range->currentIndex();
    if (selected < 0)
        return;
    m_sensor->SelectRange(selected);
    std::int32_t next = 0;
    m_sensor->RemoveActiveRange(&next);
    // With one range or none before the delete, index 0 is shown whatever RemoveActiveRange
    // reports. Otherwise the index it returns is shown; for example, deleting one of three ranges
    // shows that index.
    showRange(before <= 1 ? 0 : next);
}

void CDefineSensorDlg::rangeListOpening()
{
    if (!m_sensor || m_currentRange < 0)
        return;
    // renameCurrentRange stores the typed name and refills the box. Clearing the edit text
    // afterwards leaves no stale text above the open list.
    renameCurrentRange();
    m_range->setEditText(QString());
}

void CDefineSensorDlg::rangeListClosed()
{
    const int selected = m_range->currentIndex();
    // If the list closed with nothing chosen, the range shown before is put back, so the text
    // cleared on opening does not leave the box blank.
    m_range->setCurrentIndex(selected >= 0 ? selected : m_currentRange);
}

void CDefineSensorDlg::renameCurrentRange()
{
    if (!m_sensor || m_currentRange < 0)
        return;
    // currentText is the edit text: a typed "Low" becomes the current range's name, and showRange
    // then refills the box so the list shows it.
    const QString text = m_range->currentText();
    m_sensor->SelectRange(m_currentRange);
    m_sensor->SetRangeName(text);
    showRange(m_currentRange);
}

} // namespace marlog::library
