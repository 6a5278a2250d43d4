/*
 * Builds the KVB clock dialog and the port choice dialog; the caller sets their public fields
 * before showing them, since both read those fields on first show. The clock dialog shows the
 * computer's time each second and reads the reader's clock through m_pSerialBridge on m_strPort.
 * Its two write buttons always read the clock back afterwards, so the unit pickers only hold a
 * time the reader gave. The port choice dialog lists m_astrPorts with each port's installed device
 * and leaves the chosen port in m_strPort on OK.
 */
#include "dialogs/devicedialogs.h"

#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "dialogs/dialogheading.h"

#include "listkit/widgets/controlid.h"
#include "platform/timetag.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Milliseconds between refreshes of the CPU time pickers; 1000 gives one refresh per second.
constexpr int kClockTimerPeriod = 1000;
// What stands in the unit pickers' place while they have no reader time.
constexpr const char* kUnitTimeNotRead = "not read";
// Shown when the request went out but the server gave the date 0.
constexpr const char* kUnitTimeNoAnswer = "no answer from the KVB reader";

// Works for any editor type with setDisplayFormat, here QDateEdit and QTimeEdit, so both kinds of
// picker get their format and control id in one call.
template <class Picker>
Picker* MakePicker(QWidget* parent, int id, const char* format)
{
    auto* picker = new Picker(parent);
    picker->setDisplayFormat(QString::fromLatin1(format));
    SetControlId(picker, id);
    return picker;
}
} // namespace

// ---------------------------------------------------------------- clock

CClockDlg::CClockDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ClockDlg"));
    setWindowTitle(QStringLiteral("KVB Clock Setting"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_cpuDate = MakePicker<QDateEdit>(this, 1006, "dd.MM.yyyy");
    m_cpuTime = MakePicker<QTimeEdit>(this, 1007, "HH:mm:ss");
    m_unitDate = MakePicker<QDateEdit>(this, 1016, "dd.MM.yyyy");
    m_unitTime = MakePicker<QTimeEdit>(this, 1018, "HH:mm:ss");
    // The CPU pickers only display the timer's time; only the unit pickers can be edited.
    m_cpuDate->setEnabled(false);
    m_cpuTime->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("CPU time:"), this), 0, 0);
    grid->addWidget(m_cpuDate, 0, 1);
    grid->addWidget(m_cpuTime, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("KVB time:"), this), 1, 0);
    grid->addWidget(m_unitDate, 1, 1);
    grid->addWidget(m_unitTime, 1, 2);
    m_noUnitTime = new QLabel(this);
    m_noUnitTime->setObjectName(QStringLiteral("NoUnitTime"));
    // The label spans columns 1 and 2 of row 1, the same cells as the unit pickers; ShowUnitTime
    // and ShowNoUnitTime show one and hide the other, so the two never appear together.
    grid->addWidget(m_noUnitTime, 1, 1, 1, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* update = new QPushButton(QStringLiteral("Update KVB"), this);
    // Kept so that ShowUnitTime and ShowNoUnitTime can enable and disable it.
    m_update = update;
    SetControlId(update, 1012);
    auto* cpu = new QPushButton(QStringLiteral("Use CPU Time"), this);
    SetControlId(cpu, 1014);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    SetControlId(close, 1);
    close->setDefault(true);
    buttons->addWidget(update);
    buttons->addWidget(cpu);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(update, &QPushButton::clicked, this, &CClockDlg::OnUpdateKVB);
    connect(cpu, &QPushButton::clicked, this, &CClockDlg::OnUseCPUTime);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The heading is inserted as the first row, above the grid, although it is added last.
    AddDialogHeading(this, layout, QStringLiteral("Update KVB time, or set KVB time to CPU time:"), 12, HeadingDarkBlue);
    // The dialog starts with no unit time and Update KVB disabled; with an empty m_strPort no read
    // happens, so this state stays.
    ShowNoUnitTime(QString::fromLatin1(kUnitTimeNotRead));
}

CClockDlg::~CClockDlg()
{
    // m_nTimer starts at -1 and is set only in showEvent; startTimer gives 0 when it fails, so
    // only a started timer is killed.
    if (m_nTimer > 0)
        killTimer(m_nTimer);
}

void CClockDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; this guard makes the first clock read and the timer happen
    // once, so hiding and showing the dialog again starts no second timer.
    if (m_initialized)
        return;
    m_initialized = true;
    ShowCpuTime();
    // A failure is told once the dialog is up, so that its message shows
    // over the dialog.
    if (!m_strPort.isEmpty())
        ReadUnitClock(QStringLiteral("Clock"), true);
    m_nTimer = startTimer(kClockTimerPeriod);
}

void CClockDlg::timerEvent(QTimerEvent* event)
{
    // Other timers go on to the base class untouched.
    if (event->timerId() == m_nTimer)
        ShowCpuTime();
    QDialog::timerEvent(event);
}

void CClockDlg::ShowCpuTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_cpuDate->setDate(now.date());
    m_cpuTime->setTime(now.time());
}

bool CClockDlg::UnitTimeShown() const
{
    return !m_unitDate->isHidden();
}

void CClockDlg::ShowUnitTime(const QDateTime& time)
{
    m_unitDate->setDate(time.date());
    // Milliseconds are dropped, matching the HH:mm:ss pickers.
    m_unitTime->setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    m_noUnitTime->hide();
    m_unitDate->show();
    m_unitTime->show();
    m_update->setEnabled(true);
}

void CClockDlg::ShowNoUnitTime(const QString& why)
{
    // No date at all rather than one the reader never gave; without a time
    // to start from there is nothing for "Update KVB" to write.
    m_unitDate->hide();
    m_unitTime->hide();
    m_noUnitTime->setText(why);
    m_noUnitTime->show();
    m_update->setEnabled(false);
}

void CClockDlg::ReadUnitClock(const QString& command, bool later)
{
    // The server gives the date 0 when the reader did not answer in time or
    // its answer held no valid date and time, and FALSE when it could not
    // send the request at all (the reader gone or busy).
    double date = 0;
    // No bridge counts as not sent, so it ends in "not read" and the text CommandFailureText
    // gives.
    const bool sent = m_pSerialBridge && m_pSerialBridge->KVBGetClock(m_strPort, &date);
    // Example: sent true with date 0 means the reader gave no time, so the pickers are hidden with
    // the "no answer" text and ClockNoAnswer is shown.
    if (sent && date != 0) {
        ShowUnitTime(TimeTag::fromDate(date).toDateTime());
        return;
    }
    ShowNoUnitTime(QString::fromLatin1(sent ? kUnitTimeNoAnswer : kUnitTimeNotRead));
    const QString text = sent ? QString::fromLatin1(devicetext::ClockNoAnswer).arg(m_strPort, command)
                              : CommandFailureText(m_pSerialBridge, m_strPort, command);
    auto tell = [text] { CDocument::MessageBox(text, MB_OK | MB_ICONEXCLAMATION); };
    if (later)
        QTimer::singleShot(0, this, tell);
    else
        tell();
}

void CClockDlg::OnUpdateKVB()
{
    // Only a time the reader gave may be written back; after a failed read the pickers are hidden
    // and this returns.
    if (m_strPort.isEmpty() || !UnitTimeShown())
        return;
    const QDate d = m_unitDate->date();
    const QTime t = m_unitTime->time();
    // The pickers' parts become the date value the server takes; seconds count, as the time picker
    // shows them.
    double date = TimeTag::fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()).date;
    if (m_pSerialBridge)
        m_pSerialBridge->KVBSetClock(m_strPort, &date);
    // The dialog is already up here, so a failure is told at once.
    ReadUnitClock(QStringLiteral("Update KVB"));
}

void CClockDlg::OnUseCPUTime()
{
    if (m_strPort.isEmpty())
        return;
    double date = TimeTag::now().date;
    if (m_pSerialBridge)
        m_pSerialBridge->KVBSetClock(m_strPort, &date);
    ReadUnitClock(QStringLiteral("Use CPU Time"));
}

// ---------------------------------------------------------------- port choice

CSelectPortDlg::CSelectPortDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectPortDlg"));
    setWindowTitle(QStringLiteral("Select COM Port"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Multiple ports are selected for this document.  Only one port may be "
                                           "used for each document  Please select one:"),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    m_list = new QTreeWidget(this);
    SetControlId(m_list, 1000);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("Port"), QStringLiteral("Device") });
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 221);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectPortDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectPortDlg::reject);
    layout->addWidget(buttons);
}

void CSelectPortDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_initialized)
        return;
    m_initialized = true;
    // Without a bridge the list stays empty and accept falls back to the first offered port.
    if (!m_pSerialBridge)
        return;
    // One row per entry of m_astrPorts, in order, with the device the bridge reports for it.
    for (const QString& port : m_astrPorts)
        new QTreeWidgetItem(m_list, { port, m_pSerialBridge->GetInstalledDevice(port) });
    // The first row starts selected, so OK without a click picks it.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void CSelectPortDlg::accept()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // A selected row wins; with none, the first offered port; with no ports either, m_strPort
    // keeps the value the caller gave it.
    if (!selected.isEmpty())
        m_strPort = selected.front()->text(0);
    else if (!m_astrPorts.isEmpty())
        m_strPort = m_astrPorts.front();
    QDialog::accept();
}
