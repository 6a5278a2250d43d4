// The "Sensor" page of a channel that is not virtual.
#include "station/ui/sensorpage.h"

#include "station/channelops.h"
#include "station/stationmessages.h"
#include "station/ui/stationconfigdialog.h"

#include "interfaces/itlvsensor.h"
#include "listkit/widgets/controlid.h"
#include "station/ui/formrows.h"
#include "platform/cnumbers.h"
#include "platform/ui/pictures.h"
#include "tools/common/ui/hoverbitmapbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <functional>

namespace marlog::station {

namespace {

// A range box that tells when its list is about to drop down.
class RangeBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs just before the list opens, so the page can refresh the range names from the sensor
    // first.
    std::function<void()> onDropDown;
    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

QPixmap RangeBitmap(bool hot)
{
    return marlog::ui::Picture(marlog::ui::kStationScope, hot ? 219 : 218);
}

void EnableInside(QWidget* frame, bool enable)
{
    // findChildren searches recursively, so every widget nested in the frame is switched, not only
    // direct children. The frame itself stays enabled.
    for (QWidget* w : frame->findChildren<QWidget*>())
        w->setEnabled(enable);
}

bool ReadNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    qsizetype used = 0;
    const double v = CStrtod(t, &used);
    // The whole trimmed text must be one number. "1.5" passes. "1.5x" stops after 3 of its 4
    // characters and fails, and an empty text fails too. On failure *value is left untouched.
    if (t.isEmpty() || used != t.size())
        return false;
    *value = v;
    return true;
}

} // namespace

CPPlSensorReal::CPPlSensorReal(ITLVSensor* sensor, CStationConfigDlg* dialog, QWidget* parent)
    : StationPage(parent), m_sensor(sensor), m_dialog(dialog)
{
    setWindowTitle(QStringLiteral("Sensor"));
    auto* layout = new QHBoxLayout(this);

    auto* description = new QGroupBox(QStringLiteral("Sensor Description:"));
    SetControlId(description, 1030);
    m_descriptionFrame = description;
    auto* dform = new QFormLayout(description);
    m_typeEdit = AddEdit(dform, "Sensor type:", 1008);
    m_parameterEdit = AddEdit(dform, "Parameter:", 1009);
    m_20BitBox = new QCheckBox(QStringLiteral("20 Bits"));
    SetControlId(m_20BitBox, 1029);
    dform->addRow(QString(), m_20BitBox);
    m_serialEdit = AddEdit(dform, "Serial number:", 1010);
    m_dateEdit = new QDateTimeEdit;
    m_dateEdit->setTimeSpec(Qt::UTC);
    m_dateEdit->setDisplayFormat(QStringLiteral("dddd, MMMM d, yyyy"));
    m_dateEdit->setCalendarPopup(true);
    SetControlId(m_dateEdit, 1018);
    dform->addRow(QStringLiteral("Calibration date:"), m_dateEdit);
    m_unitShortEdit = AddEdit(dform, "Unit (short):", 1017);
    m_unitLongEdit = AddEdit(dform, "Unit (long):", 1016);
    layout->addWidget(description, 1);

    auto* calibration = new QGroupBox(QStringLiteral("Calibration"));
    SetControlId(calibration, 1031);
    m_calibrationFrame = calibration;
    auto* cform = new QFormLayout(calibration);
    auto* rangeRow = new QHBoxLayout;
    m_rangeButton = new CHoverBitmapButton;
    m_rangeButton->SetCaptionStyle(CHoverBitmapButton::CaptionStyle::LeftForModes0And1);
    m_rangeButton->LoadBitmaps(RangeBitmap(false), RangeBitmap(true), RangeBitmap(false));
    m_rangeButton->SetTextAlignment(1);
    m_rangeButton->setToolTip(QStringLiteral("Click to add or remove range"));
    SetControlId(m_rangeButton, 1033);
    auto* box = new RangeBox;
    box->setEditable(true);
    // With no insertion, typing into the box renames the active range instead of adding an entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(QStringLiteral("Click to add or remove range"));
    SetControlId(box, 1025);
    box->onDropDown = [this] { OnRangeDropDown(); };
    m_rangeBox = box;
    rangeRow->addWidget(m_rangeButton);
    rangeRow->addWidget(m_rangeBox, 1);
    cform->addRow(QStringLiteral("Range:"), rangeRow);
    const char* labels[4] = { "Coeff. A:", "Coeff. B:", "Coeff. C:", "Coeff. D:" };
    for (int i = 0; i < 4; ++i)
        m_coeff[i] = AddEdit(cform, labels[i], 1012 + i);
    layout->addWidget(calibration, 1);

    connect(m_rangeButton, &QAbstractButton::clicked, this, [this] {
        // The menu is built afresh on each click, so its enabled items follow the sensor's current
        // type. It is deleted when exec returns.
        std::unique_ptr<QMenu> menu(createSensorMenu());
        if (menu)
            menu->exec(QCursor::pos());
    });
    connect(m_rangeBox->lineEdit(), &QLineEdit::textEdited, this, &CPPlSensorReal::OnRangeEditChange);
    // activated fires only for a choice the user makes in the list, not for the index changes the
    // page makes itself.
    connect(m_rangeBox, qOverload<int>(&QComboBox::activated), this, &CPPlSensorReal::OnRangeCloseUp);
    connect(m_20BitBox, &QCheckBox::clicked, this, &CPPlSensorReal::On20Bits);
}

void CPPlSensorReal::readCalibration()
{
    // Reads the coefficients, units and date the sensor reports into the members. The range
    // handlers call this after switching, adding or removing a range.
    m_sensor->GetCalibration(&m_a, &m_b, &m_c, &m_d, &m_unitLong, &m_unitShort, &m_date);
}

void CPPlSensorReal::load()
{
    if (!m_sensor) {
        StationMessageBox(QStringLiteral("No sensor interface"), kBoxIconError);
        return;
    }
    readCalibration();
    m_sensor->GetSensorInfo(&m_type, &m_parameter, &m_serial, &m_description, &m_virtual);
    setWindowTitle(m_parameter);

    QStringList names;
    m_sensor->GetRangeNames(&names);
    QString activeName;
    std::int32_t active = 0;
    m_sensor->GetActiveRange(&active, &activeName);
    {
        // The blocker keeps the box's own signals quiet while it is refilled and positioned.
        const QSignalBlocker block(m_rangeBox);
        m_rangeBox->clear();
        m_rangeBox->addItems(names);
        m_rangeBox->setCurrentIndex(active);
    }
    m_activeRange = active;
    m_sensor->Is20Bit(&m_20Bit);

    QString type;
    m_sensor->GetSensorType(&type);
    // Empty and Reference channels still show their values, but every field in both frames is
    // disabled.
    const bool enable = type != QLatin1String("Empty") && type != QLatin1String("Reference");
    EnableInside(m_descriptionFrame, enable);
    EnableInside(m_calibrationFrame, enable);
    showMembers();
}

void CPPlSensorReal::reload()
{
    // A loaded page is read again from the sensor. A page never shown is loaded for the first
    // time.
    if (isLoaded())
        load();
    else
        ensureLoaded();
}

void CPPlSensorReal::showMembers()
{
    const double values[4] = { m_a, m_b, m_c, m_d };
    for (int i = 0; i < 4; ++i)
        m_coeff[i]->setText(CFormat("%.15g", values[i]));
    m_typeEdit->setText(m_type);
    m_parameterEdit->setText(m_parameter);
    m_serialEdit->setText(m_serial);
    m_unitLongEdit->setText(m_unitLong);
    m_unitShortEdit->setText(m_unitShort);
    m_20BitBox->setChecked(m_20Bit);
    // A sensor without a valid date shows the current UTC time, and readControls later takes that
    // as its date.
    m_dateEdit->setDateTime(m_date.valid ? m_date.toDateTime() : QDateTime::currentDateTimeUtc());
}

bool CPPlSensorReal::readControls()
{
    double* values[4] = { &m_a, &m_b, &m_c, &m_d };
    for (int i = 0; i < 4; ++i) {
        // Stops at the first field that is not a number, focusing and selecting it. Coefficients
        // before that field are already updated, and the text fields are not read.
        if (!ReadNumber(m_coeff[i]->text(), values[i])) {
            StationMessageBox(QStringLiteral("Please enter a number."));
            m_coeff[i]->setFocus();
            m_coeff[i]->selectAll();
            return false;
        }
    }
    m_type = m_typeEdit->text();
    m_parameter = m_parameterEdit->text();
    m_serial = m_serialEdit->text();
    m_unitLong = m_unitLongEdit->text();
    m_unitShort = m_unitShortEdit->text();
    m_20Bit = m_20BitBox->isChecked() ? TRUE : FALSE;
    m_date = TimeTag::fromDateTime(m_dateEdit->dateTime());
    return true;
}

void CPPlSensorReal::storeCalibration()
{
    m_sensor->SetCalibration(m_a, m_b, m_c, m_d, m_unitShort, m_unitLong, m_date);
}

void CPPlSensorReal::storeSensorInfo()
{
    m_sensor->SetSensorInfo(m_type, m_parameter, m_serial, m_description, m_virtual);
}

bool CPPlSensorReal::killActive()
{
    if (!m_sensor || !isLoaded())
        return true;
    // The values read are stored even when a field fails. The false result then keeps the page
    // active.
    const bool ok = readControls();
    storeCalibration();
    storeSensorInfo();
    return ok;
}

bool CPPlSensorReal::apply()
{
    if (!m_sensor || !isLoaded())
        return true;
    const bool ok = readControls();
    storeCalibration();
    storeSensorInfo();
    // Unlike killActive, apply also writes the 20-bit flag as the check box shows it.
    m_sensor->Set20Bit(m_20Bit);
    return ok;
}

void CPPlSensorReal::OnRangeDropDown()
{
    if (!m_sensor)
        return;
    // The typed coefficients are saved to the range that is still active before the names are
    // reloaded.
    readControls();
    storeCalibration();
    QStringList names;
    m_sensor->GetRangeNames(&names);
    const QSignalBlocker block(m_rangeBox);
    const QString edit = m_rangeBox->currentText();
    m_rangeBox->clear();
    m_rangeBox->addItems(names);
    m_rangeBox->setCurrentIndex(m_activeRange);
    // Refilling the box replaces its edit text, so the name being typed is put back.
    m_rangeBox->setEditText(edit);
}

void CPPlSensorReal::OnRangeEditChange(const QString& text)
{
    // Each keystroke renames the active range at once.
    if (m_sensor)
        m_sensor->SetRangeName(text);
}

void CPPlSensorReal::OnRangeCloseUp(int index)
{
    if (!m_sensor)
        return;
    readControls();
    // A negative index, meaning no item, keeps the current range.
    if (index >= 0)
        m_activeRange = index;
    m_sensor->SelectRange(m_activeRange);
    QString name;
    std::int32_t active = 0;
    // Whatever range the sensor reports as active after SelectRange is the one the box and the
    // fields show.
    m_sensor->GetActiveRange(&active, &name);
    m_activeRange = active;
    {
        const QSignalBlocker block(m_rangeBox);
        m_rangeBox->setCurrentIndex(active);
        m_rangeBox->setEditText(name);
    }
    readCalibration();
    showMembers();
}

void CPPlSensorReal::OnAddRange()
{
    if (!m_sensor)
        return;
    readControls();
    // Saving first keeps the typed coefficients in the old range before the new one becomes
    // active.
    storeCalibration();
    std::int32_t index = 0;
    m_sensor->AddRange(&index);
    m_sensor->SelectRange(index);
    // The new range is named "Range". The box gets an entry of the same name appended and is set
    // to the index AddRange returned.
    m_sensor->SetRangeName(QStringLiteral("Range"));
    readCalibration();
    const QSignalBlocker block(m_rangeBox);
    m_rangeBox->addItem(QStringLiteral("Range"));
    m_activeRange = index;
    m_rangeBox->setCurrentIndex(index);
    m_rangeBox->setEditText(QStringLiteral("Range"));
    showMembers();
}

void CPPlSensorReal::OnRemoveRange()
{
    if (!m_sensor)
        return;
    readControls();
    std::int32_t index = 0;
    // The index RemoveActiveRange returns is replaced by GetActiveRange's answer. The whole list
    // is rebuilt, since removing a range shifts the later names down.
    m_sensor->RemoveActiveRange(&index);
    QString name;
    m_sensor->GetActiveRange(&index, &name);
    m_activeRange = index;
    {
        const QSignalBlocker block(m_rangeBox);
        QStringList names;
        m_sensor->GetRangeNames(&names);
        m_rangeBox->clear();
        m_rangeBox->addItems(names);
        m_rangeBox->setCurrentIndex(index);
        m_rangeBox->setEditText(name);
    }
    readCalibration();
    showMembers();
}

void CPPlSensorReal::OnMakeChannelEmpty()
{
    if (!m_sensor)
        return;
    SetEmptyChannelValues(m_sensor, QStringLiteral("0"));
    // These channel changes rewrite the sensor from outside the page, so the tab pictures are
    // refreshed and the page reloads its fields from the sensor.
    if (m_dialog)
        m_dialog->RefreshTabImages();
    reload();
}

void CPPlSensorReal::OnMakeChannelNonEmpty()
{
    if (!m_sensor)
        return;
    SetNonEmptyChannelValues(m_sensor);
    if (m_dialog)
        m_dialog->RefreshTabImages();
    reload();
}

void CPPlSensorReal::On20Bits()
{
    if (!m_sensor)
        return;
    readControls();
    m_20Bit = m_20BitBox->isChecked() ? TRUE : FALSE;
    m_sensor->Set20Bit(m_20Bit);
    // The flag is written to the sensor first. When ClaimFollowingChannel fails, or there is no
    // dialog, the flag is cleared again and the check box unticked.
    if (m_20Bit && !(m_dialog && m_dialog->ClaimFollowingChannel(this))) {
        StationMessageBox(QStringLiteral("Cannot make this channel 20 bit type"), kBoxIconError);
        m_20Bit = FALSE;
        m_sensor->Set20Bit(FALSE);
        showMembers();
        return;
    }
    if (m_dialog)
        m_dialog->RefreshTabImages();
    reload();
}

void CPPlSensorReal::OnCommand(int command)
{
    // Unknown commands are ignored.
    switch (command) {
    case kCmdAddRange: OnAddRange(); break;
    case kCmdRemoveRange: OnRemoveRange(); break;
    case kCmdMakeChannelEmpty: OnMakeChannelEmpty(); break;
    case kCmdMakeChannelNonEmpty: OnMakeChannelNonEmpty(); break;
    default: break;
    }
}

QMenu* CPPlSensorReal::createSensorMenu()
{
    if (!m_sensor)
        return nullptr;
    QString type;
    m_sensor->GetSensorType(&type);
    const bool reference = type == QLatin1String("Reference");
    const bool empty = type == QLatin1String("Empty");
    // A 20-bit or virtual channel cannot be made empty.
    const bool special = SensorIs20Bit(m_sensor) || SensorIsVirtual(m_sensor);
    const bool ranges = !reference && !empty;

    auto* menu = new QMenu(QStringLiteral("Sensor popup"), this);
    auto add = [this, menu](const char* text, int command, bool enabled) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setData(command);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    };
    // Ranges can be added or removed only on channels that are neither Reference nor Empty. Only
    // an Empty channel can be made non-empty.
    add("Add new range", kCmdAddRange, ranges);
    add("Remove active range", kCmdRemoveRange, ranges);
    menu->addSeparator();
    add("Make channel empty", kCmdMakeChannelEmpty, ranges && !special);
    add("Make channel non-empty", kCmdMakeChannelNonEmpty, empty);
    return menu;
}

void CPPlSensorReal::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps it from reaching the parent. The menu is deleted once exec
    // returns.
    event->accept();
    std::unique_ptr<QMenu> menu(createSensorMenu());
    if (menu)
        menu->exec(event->globalPos());
}

} // namespace marlog::station
