/*
 * Builds the Graph Setup dialog and moves data between its controls, a stored RawGraphSettings
 * copy and two channel maps owned by the caller. The caller sets the settings and maps before
 * showing the dialog; the first show fills the controls from them through InitDialog, which runs
 * only once. OK writes the channel checks back into the selection map and replaces the stored
 * settings with what the controls hold, while Cancel changes neither. The clear button zeroes the
 * selection map at once, without waiting for OK.
 */
#include "rawgraphsetupdialog.h"

#include "platform/cnumbers.h"
#include "tools/common/ui/channelchecklist.h"
#include "tools/common/ui/dialogbanner.h"
#include "tools/common/ui/hoverbitmapbutton.h"
#include "tools/common/ui/timewindowgroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

} // namespace

CRawGraphSetupDialog::CRawGraphSetupDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Graph Setup"));
    setObjectName(QStringLiteral("Graph Setup"));
    auto* layout = new QVBoxLayout(this);
    m_banner = new QLabel(QStringLiteral("Raw Data Graph"), this);
    layout->addWidget(m_banner);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    layout->addLayout(top, 1);

    m_titleGroup = new QGroupBox(QStringLiteral("Show Title"), this);
    m_titleGroup->setCheckable(true);
    auto* titleLayout = new QVBoxLayout(m_titleGroup);
    m_titleEdit = new QLineEdit(m_titleGroup);
    titleLayout->addWidget(m_titleEdit);
    left->addWidget(m_titleGroup);

    auto* format = new QGroupBox(QStringLiteral("Format"), this);
    auto* formatLayout = new QFormLayout(format);
    m_lineWidth = new QComboBox(format);
    // The combo offers widths 1 to 9; InitDialog selects the entry whose text matches the stored
    // width, so a stored width outside that range leaves no entry selected (findText gives -1).
    for (int i = 1; i <= 9; ++i)
        m_lineWidth->addItem(QString::number(i));
    formatLayout->addRow(QStringLiteral("Line width:"), m_lineWidth);
    m_noShadows = new QCheckBox(QStringLiteral("No shadows"), format);
    m_legend = new QCheckBox(QStringLiteral("Show Legend"), format);
    formatLayout->addRow(m_noShadows);
    formatLayout->addRow(m_legend);
    left->addWidget(format);

    // The shared time-window group supplies the checkable group and the four pickers; only the
    // pointers are kept here.
    const TimeWindowEdits window = MakeTimeWindowGroup(this);
    m_timeGroup = window.group;
    m_startDate = window.startDate;
    m_startTime = window.startTime;
    m_endDate = window.endDate;
    m_endTime = window.endTime;
    left->addWidget(m_timeGroup);

    m_channels = new QListWidget(this);
    right->addWidget(m_channels, 1);
    m_clear = new CHoverBitmapButton(this);
    m_clear->setText(QStringLiteral("Clear channel selection list"));
    right->addWidget(m_clear);

    // Both the date and the time of the pickers start at the present.
    const QDateTime now = QDateTime::currentDateTime();
    for (QDateEdit* d : { m_startDate, m_endDate })
        d->setDate(now.date());
    for (QTimeEdit* t : { m_startTime, m_endTime })
        t->setTime(now.time());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRawGraphSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRawGraphSetupDialog::reject);
    // The clear button works on the selection map straight away, not on OK.
    connect(m_clear, &QAbstractButton::clicked, this, &CRawGraphSetupDialog::ClearSelection);
}

void CRawGraphSetupDialog::SetMaps(QMap<int, int>* selected, QMap<int, QString>* names)
{
    m_selected = selected;
    m_names = names;
}

// Filling on show rather than in the constructor picks up SetSettings and SetMaps calls made after
// construction.
void CRawGraphSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    InitDialog();
}

void CRawGraphSetupDialog::InitDialog()
{
    // The flag keeps a second show, or the call from accept, from overwriting the user's edits
    // with the stored settings.
    if (m_initialised)
        return;
    m_initialised = true;

    StyleDialogBanner(m_banner, 14);
    m_clear->LoadBitmaps(200, 201, 200);
    m_clear->SetTextAlignment(1);
    m_clear->setMinimumSize(m_clear->sizeHint());

    m_titleGroup->setChecked(m_settings.showTitle);
    m_titleEdit->setText(m_settings.title);
    m_lineWidth->setCurrentIndex(m_lineWidth->findText(QString::asprintf("%d", m_settings.lineWidth)));
    m_noShadows->setChecked(m_settings.noShadows);
    m_legend->setChecked(m_settings.showLegend);
    m_timeGroup->setChecked(m_settings.fixedTime);
    // When a stored end is not valid, its pickers keep the present date and time set in the
    // constructor.
    if (m_settings.timeStart.valid) {
        const QDateTime start = m_settings.timeStart.toDateTime();
        m_startDate->setDate(start.date());
        m_startTime->setTime(start.time());
    }
    if (m_settings.timeEnd.valid) {
        const QDateTime end = m_settings.timeEnd.toDateTime();
        m_endDate->setDate(end.date());
        m_endTime->setTime(end.time());
    }

    // The list is filled only when both maps exist, hold the same number of entries and are not
    // empty; otherwise it is left as it is.
    if (!m_selected || !m_names || m_selected->size() != m_names->size() || m_selected->isEmpty())
        return;
    m_channels->clear();
    // Rows follow the names map in ascending channel order, and a row is checked only when that
    // channel's selection value is exactly 1.
    for (auto it = m_names->constBegin(); it != m_names->constEnd(); ++it)
        AddChannelItem(m_channels, it.key(), it.value(), m_selected->value(it.key()) == 1);
}

void CRawGraphSetupDialog::ClearSelection()
{
    // The list and map sizes must match, so that each row has a map entry; on a mismatch nothing
    // is cleared.
    if (!m_selected || m_selected->size() != m_channels->count())
        return;
    for (int i = 0; i < m_channels->count(); ++i)
        m_channels->item(i)->setCheckState(Qt::Unchecked);
    // The map is changed directly, so the cleared selection stands even if the dialog is then
    // cancelled.
    for (auto it = m_selected->begin(); it != m_selected->end(); ++it)
        it.value() = 0;
    m_channels->update();
}

void CRawGraphSetupDialog::accept()
{
    // Runs the first fill in case OK comes before any show, so that the list reflects the maps
    // before its checks are read back.
    InitDialog();
    // The dialog also stays open here, and neither the map nor the stored settings change.
    if (!m_selected || m_selected->size() != m_channels->count())
        return; // OK does nothing
    TakeChannelChecks(m_channels, *m_selected);
    // Starting from the stored copy keeps any setting without a control in this dialog unchanged.
    RawGraphSettings s = m_settings;
    s.showTitle = m_titleGroup->isChecked();
    s.title = m_titleEdit->text();
    // The width is parsed from the combo's text as it stands; the header notes that the caller
    // replaces a value below 1.
    s.lineWidth = marlog::CAtoi(m_lineWidth->currentText());
    s.noShadows = m_noShadows->isChecked();
    s.showLegend = m_legend->isChecked();
    s.fixedTime = m_timeGroup->isChecked();
    // Both window ends are read even when the fixed window is off, so the pickers' times are
    // stored either way.
    s.timeStart = PickedTime(m_startDate, m_startTime);
    s.timeEnd = PickedTime(m_endDate, m_endTime);
    m_settings = s;
    QDialog::accept();
}
