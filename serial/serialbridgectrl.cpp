/*
 * Drives the serial ports kFirstPort..kLastPort for the host. ScanPorts probes each port into
 * m_probed and m_availability. A port is used when it has both a device (m_devices) and a CMSComm
 * serial control (m_serialControls), and all of these maps are keyed by port number. Port
 * notifications go to the device; the device calls back through the host, which queues records in
 * m_records and signals NewRecordAvailable, and GetNextRecord hands the records out oldest first.
 * Removed devices are retired and deleted later from the event loop, because removal can happen
 * inside their own calls. Lost ports stay installed and are reopened on the next scan or reader
 * command.
 */
#include "serialbridgectrl.h"

#include "comdevice.h"
#include "devicetypes.h"
#include "incomingrecords.h"
#include "portsetupsheet.h"
#include "kvbreaderdevice.h"
#include "readerline.h"
#include "serialbridgetexts.h"
#include "serialdialogs.h"
#include "setupfile.h"

#include "platform/archive.h"
#include "platform/cnumbers.h"
#include "platform/serialcomm.h"
#include "platform/ui/messagebox.h"
#include "platform/wait.h"
#include "platform/winmessages.h"

#include <QFile>
#include <QTimerEvent>

#include <algorithm>
#include <limits>

using namespace serialbridge;

// The control is a zero-size hidden widget that exists only to own the ports, their timers and the
// windows.
CSerialBridgeCtrl::CSerialBridgeCtrl(QWidget* parent)
    : QWidget(parent)
    , m_deviceTypes(MakeDeviceTypes())
{
    setObjectName(QStringLiteral("SerialBridgeCtrl"));
    setFixedSize(0, 0);
    hide();
    // Window creation: the probe.
    m_availability.clear();
    // No device exists yet, so this scan only records availability; nothing is installed or
    // dropped.
    ScanPorts();
}

// The records window goes first. Every device then leaves its port and is abandoned while its
// serial control still exists; after that, timers stop and controls close.
CSerialBridgeCtrl::~CSerialBridgeCtrl()
{
    m_recordsWindow.reset();
    for (const int port : m_devices.ports()) {
        if (auto* device = m_devices.find(port)) {
            (*device)->LeavePort();
            (*device)->Abandon();
        }
    }
    for (auto it = m_portTimers.cbegin(); it != m_portTimers.cend(); ++it)
        killTimer(it.value());
    m_portTimers.clear();
    m_timerPorts.clear();
    m_records.clear();
    for (const int port : m_serialControls.ports())
        dropSerialControl(port);
    m_devices.clear();
    // Retired devices are deleted here. The queued clear in retire never runs once the control is
    // gone.
    m_retired.clear();
}

// --- ports ---------------------------------------------------------------------

void CSerialBridgeCtrl::ScanPorts()
{
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        // A port held by a serial control is not probed here. It keeps its earlier availability
        // and probe result, and only a lost one is probed again through ReopenLostPort.
        if (m_serialControls.contains(port)) {
            // A port whose device went away keeps its place; its device
            // path is probed again and opened when it is back.
            if (m_lostPorts.contains(port))
                ReopenLostPort(port);
            continue;
        }
        const CMSComm::PortState state = CMSComm::DescribePort(port);
        m_probed[port] = state;
        // 1 means free and 0 means probed with a problem; Availability gives -1 for a port that
        // was never probed.
        m_availability[port] = state.problem == CMSComm::PortProblem::None ? 1 : 0;
    }
    // An unavailable port loses its device and control. A port that has a device but no control
    // gets a control opened.
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        const auto entry = m_availability.constFind(port);
        if (entry == m_availability.cend() || entry.value() != 1) {
            dropDevice(port);
            dropSerialControl(port);
        } else if (m_devices.contains(port) && !m_serialControls.contains(port)) {
            if (!makeSerialControl(port))
                qWarning("SerialBridge: %s", qPrintable(m_lastPortError));
        }
    }
}

// The result is -1 when the port is outside the probed range or no scan has run, 0 for a problem
// and 1 for free.
int CSerialBridgeCtrl::Availability(int port) const
{
    return m_availability.value(port, -1);
}

// A port with no probe result gets a default state that carries only its port number.
CMSComm::PortState CSerialBridgeCtrl::ProbedPort(int port) const
{
    if (const auto it = m_probed.constFind(port); it != m_probed.cend())
        return *it;
    CMSComm::PortState state;
    state.port = port;
    return state;
}

// Builds one line per mapped port that has a problem and is not held here, then one closing line.
// The environment-map note takes precedence over the "nothing found" note. The text is empty when
// every mapped port is fine and no map is set, and ShowPortSetupDialog uses that to decide whether
// to add a report.
QString CSerialBridgeCtrl::PortProblemsReport() const
{
    QStringList lines;
    bool anyMapped = false;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        const CMSComm::PortState state = ProbedPort(port);
        if (state.path.isEmpty())
            continue;
        anyMapped = true;
        if (state.problem != CMSComm::PortProblem::None && !m_serialControls.contains(port))
            lines << CMSComm::DescribePortProblem(state);
    }
    if (ComPortMapFromEnvironment())
        lines << QStringLiteral("MARLOG_COMPORT_MAP is set; it is the whole port map, so no other serial device "
                                "of this computer is used.");
    else if (!anyMapped)
        lines << QStringLiteral("No serial device was found on this computer.");
    return lines.join(QLatin1Char('\n'));
}

// The control is registered before openPort runs, so a failed open removes it again through
// RemovePortDevice. Each connection captures the port, so notifications are routed by port number.
// A device must already be on the port, because openPort uses it without checking.
bool CSerialBridgeCtrl::makeSerialControl(int port)
{
    auto* comm = new CMSComm(this);
    comm->setObjectName(QStringLiteral("SerialControl%1").arg(kSerialControlIdBase + port));
    comm->SetCommPort(short(port));
    // The port starts closed; opening it is left to the device's ConfigurePort inside openPort.
    comm->SetPortOpen(false);
    m_serialControls.set(port, comm);
    connect(comm, &CMSComm::OnComm, this, [this, port] { onCommPort(port); });
    connect(comm, &CMSComm::PortLost, this, [this, port] { onPortLost(port); });
    return openPort(port, comm);
}

bool CSerialBridgeCtrl::openPort(int port, CMSComm* comm)
{
    CComDevice* device = Device(port);
    // ConfigurePort is what opens the port. Success is judged afterwards from GetPortOpen.
    device->ConfigurePort(comm);
    if (comm->GetPortOpen()) {
        // On success the port leaves the lost set and its stored error is cleared, so PortProblem
        // then returns an empty text.
        forgetPortProblem(port);
        // Another device on the line: a reader put back on it later knows
        // nothing of what it sent before.
        if (device->GetKind() != CComDevice::KindReader)
            if (const auto line = CReaderLine::Find(ComPortPath(port)))
                line->Break(CReaderLine::History::SetUpAnew);
        return true;
    }
    // The port could not be opened after all: nothing is installed on it.
    m_lastPortError = comm->LastError();
    RemovePortDevice(port);
    m_portErrors.insert(port, m_lastPortError);
    return false;
}

void CSerialBridgeCtrl::forgetPortProblem(int port)
{
    m_lostPorts.remove(port);
    m_portErrors.remove(port);
}

// Returns false when the port has no device or control. A port that is not lost just reports
// whether it is open. A lost port is probed again and reconfigured if free. Unlike openPort, a
// failure does not uninstall anything: the port stays lost and is tried again at the next scan or
// reader command.
bool CSerialBridgeCtrl::ReopenLostPort(int port)
{
    CComDevice* device = Device(port);
    CMSComm* comm = SerialControl(port);
    if (!device || !comm)
        return false;
    if (!m_lostPorts.contains(port))
        return comm->GetPortOpen();
    const CMSComm::PortState state = CMSComm::DescribePort(port);
    // The fresh probe is stored so that PortListRows shows the current reason.
    m_probed[port] = state;
    if (state.problem == CMSComm::PortProblem::None) {
        device->ConfigurePort(comm);
        if (comm->GetPortOpen()) {
            forgetPortProblem(port);
            return true;
        }
        m_portErrors.insert(port, comm->LastError());
        return false;
    }
    m_portErrors.insert(port, CMSComm::DescribePortProblem(state));
    return false;
}

QString CSerialBridgeCtrl::PortProblem(const QString& Port) const
{
    // Only "COM" followed by a number is looked up; "COM" alone or any other name gives an empty
    // text. For example, "COM12" reads the error stored for port 12, or empty if none is stored.
    if (!Port.startsWith(QLatin1String("COM")) || Port.size() == 3)
        return {};
    return m_portErrors.value(marlog::CAtoi(QStringView(Port).mid(3)));
}

bool CSerialBridgeCtrl::SetPortDevice(int port, const QString& typeName)
{
    m_lastPortError.clear();
    // A port held by our own control may be re-typed even when the last probe did not say free,
    // because the probe ran before we opened it.
    if (Availability(port) != 1 && !m_serialControls.contains(port)) {
        m_lastPortError = CMSComm::DescribePortProblem(ProbedPort(port));
        m_portErrors.insert(port, m_lastPortError);
        return false;
    }
    auto device = MakeDevice(m_deviceTypes, typeName);
    // An unknown type name is rejected before adoptDevice, so the port keeps its current device.
    if (!device) {
        m_lastPortError = QStringLiteral("no device type \"%1\"").arg(typeName);
        return false;
    }
    adoptDevice(port, std::move(device));
    CMSComm* comm = SerialControl(port);
    // An existing control is reused and reconfigured for the new device; otherwise a new control
    // is created and opened.
    return comm ? openPort(port, comm) : makeSerialControl(port);
}

void CSerialBridgeCtrl::adoptDevice(int port, std::unique_ptr<CComDevice> device)
{
    // The old device releases the port first, then the new one is wired to this host. Reader
    // devices also report finished commands back with their port number.
    if (CComDevice* old = Device(port))
        old->LeavePort();
    device->SetHost(this);
    if (auto* reader = dynamic_cast<CKVBReaderDevice*>(device.get())) {
        reader->SetCommandDone([this, port](CKVBReaderDevice::Command command, bool result) {
            deviceCommandDone(port, int(command), result);
        });
    }
    // A reading timer armed for the old device must not fire for the new one.
    KillReadingTimer(port);
    if (auto* old = m_devices.find(port)) {
        (*old)->Abandon();
        // The old device is retired instead of destroyed, since this can run inside one of its own
        // calls.
        retire(std::move(*old));
    }
    m_devices.set(port, std::move(device));
}

QString CSerialBridgeCtrl::PortChangeRefusal(int port)
{
    QString refusal;
    // Handlers write their objection into refusal during the emit; an empty result means none
    // objected.
    emit PortChangeRequested(ComPortName(port), &refusal);
    return refusal;
}

void CSerialBridgeCtrl::RemovePortDevice(int port)
{
    // Also clears the lost flag and error, so the port reads as unused afterwards.
    dropDevice(port);
    dropSerialControl(port);
    forgetPortProblem(port);
}

void CSerialBridgeCtrl::dropDevice(int port)
{
    KillReadingTimer(port);
    if (auto device = m_devices.take(port)) {
        device->LeavePort();
        device->Abandon();
        retire(std::move(device));
    }
}

void CSerialBridgeCtrl::dropSerialControl(int port)
{
    // The disconnect stops its queued or pending notifications from reaching onCommPort or
    // onPortLost after removal.
    if (CMSComm* comm = m_serialControls.take(port)) {
        comm->disconnect(this);
        comm->SetPortOpen(false);
        comm->deleteLater(); // we may be inside one of its notifications
    }
}

void CSerialBridgeCtrl::retire(std::unique_ptr<CComDevice> device)
{
    // A device may be removed from inside one of its own calls (a record
    // handler of the host); it goes once control is back in the loop.
    device->SetHost(nullptr);
    m_retired.push_back(std::move(device));
    // Each queued call clears the whole list, so the first one deletes all devices retired so far
    // and later ones find it empty.
    QMetaObject::invokeMethod(this, [this] { m_retired.clear(); }, Qt::QueuedConnection);
}

CComDevice* CSerialBridgeCtrl::Device(int port) const
{
    const auto* device = m_devices.find(port);
    return device ? device->get() : nullptr;
}

CMSComm* CSerialBridgeCtrl::SerialControl(int port) const
{
    const auto* comm = m_serialControls.find(port);
    return comm ? *comm : nullptr;
}

// Succeeds only for "COMn" where n has been probed and has both a control and a device. On failure
// the out-parameters are left untouched.
bool CSerialBridgeCtrl::FindPort(const QString& name, CComDevice** device, CMSComm** comm) const
{
    if (!name.startsWith(QLatin1String("COM")) || name.size() == 3)
        return false;
    const int port = marlog::CAtoi(QStringView(name).mid(3));
    if (!m_availability.contains(port) || !SerialControl(port) || !Device(port))
        return false;
    *device = Device(port);
    *comm = SerialControl(port);
    return true;
}

// A named port must hold a reader. An empty name selects the only reader that has a serial
// control; with none or with two or more (for example readers on COM1 and COM3, found = 2), the
// call fails.
bool CSerialBridgeCtrl::FindReaderDevice(const QString& name, CComDevice** device, CMSComm** comm) const
{
    CComDevice* d = nullptr;
    CMSComm* c = nullptr;
    if (FindPort(name, &d, &c)) {
        if (d->GetKind() != CComDevice::KindReader)
            return false;
    } else {
        // A non-empty name that FindPort rejected fails outright, with no search for a default
        // reader.
        if (!name.isEmpty())
            return false;
        int found = 0;
        for (const int port : m_devices.ports()) {
            CComDevice* candidate = Device(port);
            if (candidate->GetKind() == CComDevice::KindReader && SerialControl(port)) {
                d = candidate;
                c = SerialControl(port);
                ++found;
            }
        }
        if (found != 1)
            return false;
    }
    *device = d;
    *comm = c;
    return true;
}

// --- notifications and timers ------------------------------------------------------

void CSerialBridgeCtrl::onCommPort(int port)
{
    // A notification is dropped when the port no longer has both a device and a control.
    CComDevice* device = Device(port);
    CMSComm* comm = SerialControl(port);
    if (device && comm)
        device->OnComm(comm);
}

void CSerialBridgeCtrl::onPortLost(int port)
{
    // The device went away: the port is closed; end what runs on it.
    CComDevice* device = Device(port);
    CMSComm* comm = SerialControl(port);
    if (!device || !comm)
        return;
    KillReadingTimer(port);
    // An erase or self-check under way cannot finish: its caller waits for
    // an outcome, which is a failure (after the rest is tidied up).
    std::optional<CKVBReaderDevice::Command> unfinished;
    if (const auto* reader = dynamic_cast<const CKVBReaderDevice*>(device))
        unfinished = reader->StartedCommand();
    device->Abandon();
    // The control kept what arrived before the loss: the end of reading
    // parses it, so every whole record is queued before the port is told
    // gone.
    device->EndReading(comm, true);
    // The timer is killed again after EndReading, so no reading timer is left on the lost port
    // whatever EndReading did.
    KillReadingTimer(port);
    // Bytes left after the final parse are discarded.
    comm->SetInBufferCount(0);
    // Being in m_lostPorts makes ScanPorts and reader() try to reopen the port instead of dropping
    // it.
    m_lostPorts.insert(port);
    m_portErrors.insert(port, comm->LastError());
    // The hosts' handlers may show boxes (event loops) in which the control
    // goes away.
    const QPointer<CSerialBridgeCtrl> self(this);
    if (unfinished)
        deviceCommandDone(port, int(*unfinished), false);
    // DeviceLost is emitted only if the command-done handlers left the control alive.
    if (self)
        emit DeviceLost(ComPortName(port));
}

// At most one timer per port. The two maps are kept in step so timerEvent can find the port from a
// timer id. If startTimer returns 0, no timer is recorded and no timeout ever comes.
void CSerialBridgeCtrl::SetReadingTimer(int port, int periodMs)
{
    KillReadingTimer(port);
    const int id = startTimer(periodMs, Qt::PreciseTimer);
    if (id == 0)
        return;
    m_portTimers.insert(port, id);
    m_timerPorts.insert(id, port);
}

void CSerialBridgeCtrl::KillReadingTimer(int port)
{
    const auto it = m_portTimers.find(port);
    if (it == m_portTimers.end())
        return;
    killTimer(it.value());
    m_timerPorts.remove(it.value());
    m_portTimers.erase(it);
}

// Timers that are not ours, or whose port has lost its device, go to QWidget. Ours are killed on
// their first timeout, so each one fires once.
void CSerialBridgeCtrl::timerEvent(QTimerEvent* e)
{
    const auto it = m_timerPorts.constFind(e->timerId());
    if (it == m_timerPorts.cend() || !Device(it.value())) {
        QWidget::timerEvent(e);
        return;
    }
    const int port = it.value();
    KillReadingTimer(port);
    CMSComm* comm = SerialControl(port);
    if (!comm)
        return;
    CComDevice* device = Device(port);
    // A timer served late (a busy machine) may find a notification's worth
    // of bytes waiting: the port has not gone quiet, those bytes come first.
    const int threshold = std::max<int>(1, comm->GetRThreshold());
    if (device->IsEnabled() && comm->GetInBufferCount() >= threshold) {
        device->OnReceive(comm);
        // If OnReceive armed a new timer, reading goes on and is not ended here.
        if (m_portTimers.contains(port))
            return;
    }
    // A disabled device, or one with too few bytes waiting, has its reading ended.
    device->EndReading(comm, true);
}

void CSerialBridgeCtrl::PostReadingState(bool started, int port)
{
    // wParam carries started (1 or 0) and lParam the port. The change is handled in event() after
    // the current call returns.
    PostWindowMessage(this, WM_READING_STATE, started ? 1 : 0, port);
}

bool CSerialBridgeCtrl::event(QEvent* e)
{
    if (const auto* msg = WindowMessageEvent::from(e)) {
        if (msg->message() == WM_READING_STATE) {
            const QString name = ComPortName(int(msg->lParam()));
            // The records window is updated before the host's Active or Passive signal.
            if (m_recordsWindow)
                m_recordsWindow->OnReadingState(msg->wParam() != 0, int(msg->lParam()));
            if (msg->wParam())
                emit Active(name);
            else
                emit Passive(name);
            return true;
        }
        if (msg->message() == WM_RECORDS_DIALOG_CLOSED) {
            // The address check keeps a close message from a replaced window from destroying the
            // current one.
            if (m_recordsWindow && msg->lParam() == qintptr(m_recordsWindow.get()))
                m_recordsWindow.reset();
            return true;
        }
    }
    return QWidget::event(e);
}

void CSerialBridgeCtrl::QueueRecord(const CRawRecord& record, const QString& portName)
{
    CRawRecord copy;
    // The queue keeps its own copy, while the window gets the caller's record.
    copy.CopyFrom(record);
    m_records.push_back(std::move(copy));
    if (m_recordsWindow)
        m_recordsWindow->AddRecord(record);
    // The signal comes after queueing, so a handler that calls GetNextRecord finds the record.
    emit NewRecordAvailable(portName);
}

// --- windows of the reader commands -----------------------------------------------

bool CSerialBridgeCtrl::ShowMessage(const QString& text, Box kind)
{
    const unsigned style = kind == Box::YesNoQuestion ? (MB_YESNO | MB_ICONQUESTION) : (MB_OK | MB_ICONINFORMATION);
    const int answer = marlog::ui::ShowMessageBox(text, kCaption, style, this, marlog::ui::WithoutOwner::ShownAlone);
    // True means Yes for a question and OK for an information box.
    return kind == Box::YesNoQuestion ? answer == IDYES : answer == IDOK;
}

void CSerialBridgeCtrl::showCommandWindow(int port, QDialog* dlg, std::function<void()> finished)
{
    dlg->setWindowFlag(Qt::Window);
    // The window is non-modal and deletes itself after closing. The map keeps a guarded pointer to
    // it, one per port, and a newer window replaces an older one's entry.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    m_commandWindows.insert(port, dlg);
    connect(dlg, &QDialog::finished, this, [this, port, dlg, finished] {
        // The entry is removed only if it still names this dialog, so a newer window on the same
        // port keeps its place.
        if (m_commandWindows.value(port) == dlg)
            m_commandWindows.remove(port);
        finished();
    });
    dlg->show();
}

bool CSerialBridgeCtrl::RunEraseStatus(int port, int totalSeconds, std::function<void()> closed)
{
    auto* dlg = new CEraseStatusDlg(this);
    dlg->SetTotalSeconds(totalSeconds);
    showCommandWindow(port, dlg, std::move(closed));
    // Always true; the outcome arrives later through closed.
    return true;
}

bool CSerialBridgeCtrl::RunSelfCheck(int port, int limitSeconds, std::function<void(bool)> closed)
{
    auto* dlg = new CSelfCheckDlg(this);
    dlg->SetMaxSeconds(limitSeconds);
    showCommandWindow(port, dlg, [dlg, closed] { closed(dlg->Passed()); });
    return true;
}

void CSerialBridgeCtrl::SelfCheckProgress(int port, const QString& text, bool done)
{
    // Nothing happens when the port has no command window or its window is not a self-check.
    auto* dlg = qobject_cast<CSelfCheckDlg*>(m_commandWindows.value(port).data());
    if (!dlg)
        return;
    dlg->SetReadingsText(text);
    // The dialog reacts to the new text when the posted message is delivered; done selects the
    // final message.
    PostWindowMessage(dlg, done ? WM_SELFCHECK_DONE : WM_SELFCHECK_LINE);
}

void CSerialBridgeCtrl::AbandonCommandWindows(int port)
{
    if (QPointer<QWidget> w = m_commandWindows.take(port)) {
        // Disconnecting first means the finished handler, and so the caller's closed callback,
        // does not run for an abandoned window.
        w->disconnect(this);
        w->close();
    }
}

QWidget* CSerialBridgeCtrl::CommandWindow(int port) const
{
    return m_commandWindows.value(port).data();
}

void CSerialBridgeCtrl::deviceCommandDone(int port, int command, bool result)
{
    const QString name = ComPortName(port);
    // Erase reports through KVBEraseDone; any other command is reported as a self-check.
    if (command == int(CKVBReaderDevice::Command::Erase))
        emit KVBEraseDone(name, result);
    else
        emit KVBSelfCheckDone(name, result);
}

// --- dispatch methods --------------------------------------------------------------

void CSerialBridgeCtrl::ShowPortSetupDialog()
{
    // The scan runs first, so the check and the sheet's pages reflect the ports as they are now.
    ScanPorts();
    bool anyFree = false;
    for (int port = kFirstPort; port <= kLastPort; ++port)
        anyFree = anyFree || Availability(port) == 1;
    if (!anyFree) {
        // The fixed text, then why each port that exists cannot be used.
        const QString why = PortProblemsReport();
        if (!why.isEmpty())
            qWarning("SerialBridge: no port can be opened:\n%s", qPrintable(why));
        marlog::ui::ShowMessageBox(why.isEmpty() ? kNoPorts : kNoPorts + QStringLiteral("\n\n") + why, kCaption,
            MB_OK | MB_ICONEXCLAMATION, this, marlog::ui::WithoutOwner::ShownAlone);
        return;
    }
    // The sheet is the control's child: it goes with the control, also
    // while it runs.
    QPointer<CPropertySheetEx2> sheet = CreatePortSetupSheet().release();
    // If the control is deleted while exec runs, the sheet goes with it, the QPointer becomes
    // null, and the delete does nothing.
    sheet->exec();
    delete sheet.data();
}

std::unique_ptr<CPropertySheetEx2> CSerialBridgeCtrl::CreatePortSetupSheet()
{
    auto sheet = std::make_unique<CPropertySheetEx2>(kSetupCaption, this);
    sheet->setWindowFlag(Qt::Window);
    for (int port = kFirstPort; port <= kLastPort; ++port)
        if (Availability(port) == 1)
            sheet->AddPage(new CPPComSetup(this, port), ComPortName(port));
    // Which COM name is which device, and whether it can be opened now:
    // read again after every change on the sheet and when a device goes.
    sheet->SetPortListSource([this] { return PortListRows(); }, ComPortMapFromEnvironment());
    // The connection ends when the sheet is destroyed.
    connect(this, &CSerialBridgeCtrl::DeviceLost, sheet.get(), &CPropertySheetEx2::RefreshPortList);
    return sheet;
}

QList<CPropertySheetEx2::PortRow> CSerialBridgeCtrl::PortListRows() const
{
    QList<CPropertySheetEx2::PortRow> rows;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        const CMSComm::PortState state = ProbedPort(port);
        CMSComm* comm = SerialControl(port);
        // Ports with neither a device path nor a control of ours are not listed.
        if (state.path.isEmpty() && !comm)
            continue;
        CPropertySheetEx2::PortRow row { ComPortName(port), state.path, {} };
        // The first matching case wins: open here, lost and gone, lost otherwise, free, then the
        // probe's reason.
        if (comm && comm->GetPortOpen())
            row.state = QStringLiteral("open here: ") + Device(port)->TypeName();
        else if (comm && IsPortLost(port) && state.problem == CMSComm::PortProblem::Gone)
            row.state = QStringLiteral("%1: %2").arg(Device(port)->TypeName(), state.reason);
        else if (comm && IsPortLost(port))
            row.state = QStringLiteral("%1: its device went away; %2").arg(Device(port)->TypeName(),
                state.problem == CMSComm::PortProblem::None ? QStringLiteral("cannot be opened again")
                                                            : state.reason);
        else if (state.problem == CMSComm::PortProblem::None)
            row.state = QStringLiteral("can be opened");
        else
            row.state = state.reason;
        // Permission advice is given only for ports we do not hold open, that is not held at all
        // or lost.
        if ((!comm || IsPortLost(port)) && state.problem == CMSComm::PortProblem::Permission)
            row.advice = PermissionAdvice(state.path, state.group);
        rows << row;
    }
    return rows;
}

QString CSerialBridgeCtrl::GetInstalledDevice(const QString& PortName)
{
    // Answers, in this order: a name without COM is not known, bare "COM" is an error, an unprobed
    // port is not available, a port without control or device is not used; otherwise the device's
    // type name is returned.
    if (!PortName.startsWith(QLatin1String("COM")))
        return kPortTypeNotKnown;
    if (PortName.size() == 3)
        return kError;
    const int port = marlog::CAtoi(QStringView(PortName).mid(3));
    if (!m_availability.contains(port))
        return kNotAvailable;
    if (!SerialControl(port) || !Device(port))
        return kNotUsed;
    return Device(port)->TypeName();
}

bool CSerialBridgeCtrl::AddRecordDefinition(const QString& Port, const QString& ReferenceNumber, int NumberOfChannels)
{
    CComDevice* device = nullptr;
    CMSComm* comm = nullptr;
    if (!FindPort(Port, &device, &comm))
        return false;
    // The definition goes to the device even when the port is lost, since FindPort does not check
    // that.
    device->AddRecordDefinition(ReferenceNumber, NumberOfChannels);
    return true;
}

bool CSerialBridgeCtrl::RemoveAllRecordDefinitions(const QString& Port)
{
    // "All" reaches every device, including any without a serial control, and always succeeds.
    if (Port == QLatin1String("All")) {
        for (const int port : m_devices.ports())
            Device(port)->RemoveAllRecordDefinitions();
        return true;
    }
    CComDevice* device = nullptr;
    CMSComm* comm = nullptr;
    if (!FindPort(Port, &device, &comm))
        return false;
    device->RemoveAllRecordDefinitions();
    return true;
}

int CSerialBridgeCtrl::GetCurrentNumberOfRecords()
{
    return int(m_records.size());
}

void CSerialBridgeCtrl::ShowRawDataReadings()
{
    // An open window is left as it is (not raised, not moved).
    if (m_recordsWindow)
        return;
    m_recordsWindow = std::make_unique<CIncomingRecordsDialog>(this);
    m_recordsWindow->show();
}

namespace {
// A record's words as the host gets them: "****" gives 65535.
WordArray ServerWords(const CRawRecord& record)
{
    WordArray words;
    words.reserve(size_t(record.GetValueCount()));
    for (const QString& value : record.Values())
        words.push_back(value == kMissingValue ? MissingWordFromServer : marlog::CAtoi(value));
    return words;
}
} // namespace

// Records leave in arrival order. Either out-parameter may be null. When the queue is empty,
// nothing is written and false is returned.
bool CSerialBridgeCtrl::GetNextRecord(double* pDATE, WordArray* pVARIANT)
{
    if (m_records.empty())
        return false;
    const CRawRecord& record = m_records.front();
    if (pVARIANT)
        *pVARIANT = ServerWords(record);
    if (pDATE)
        *pDATE = record.GetTime();
    m_records.pop_front();
    return true;
}

bool CSerialBridgeCtrl::LoadSetup(const QString& szSetupFile)
{
    QFile file(setupfile::FilePath(szSetupFile));
    if (!file.open(QIODevice::ReadOnly)) {
        marlog::ui::ShowMessageBox(kSetupLoadFailed, kCaption, MB_OK | MB_ICONEXCLAMATION, this,
            marlog::ui::WithoutOwner::ShownAlone);
        return false;
    }
    // The whole file is read before the configuration is touched: a damaged
    // file leaves the ports as they are.
    Archive ar(&file, Archive::Load);
    std::vector<setupfile::Entry> entries;
    // A wrong version returns true with the ports unchanged; a damaged file returns false, also
    // unchanged.
    switch (setupfile::Read(ar, m_deviceTypes, &entries)) {
    case setupfile::ReadResult::WrongVersion:
        marlog::ui::ShowMessageBox(kSetupWrongVersion, kCaption, MB_OK | MB_ICONEXCLAMATION, this,
            marlog::ui::WithoutOwner::ShownAlone);
        return true;
    case setupfile::ReadResult::Damaged:
        marlog::ui::ShowMessageBox(kSetupDamaged, kCaption, MB_OK | MB_ICONEXCLAMATION, this,
            marlog::ui::WithoutOwner::ShownAlone);
        return false;
    case setupfile::ReadResult::Ok:
        break;
    }
    file.close();
    // The current setup is cleared and the ports probed again, so ports this control held count as
    // free for the loaded entries.
    ClearSetup();
    ScanPorts();
    for (setupfile::Entry& entry : entries) {
        // A port the server does not have (17 and above) has no
        // availability: reported as in use, the entry is dropped.
        if (entry.port < std::uint32_t(kFirstPort) || entry.port > std::uint32_t(kLastPort)) {
            emit ErrorPortUsedByOtherApplication(QStringLiteral("COM%1").arg(entry.port));
            continue;
        }
        const int port = int(entry.port);
        // The device is adopted first and dropped again if the port is not free.
        adoptDevice(port, std::move(entry.device));
        if (Availability(port) != 1) {
            m_portErrors.insert(port, CMSComm::DescribePortProblem(ProbedPort(port)));
            emit ErrorPortUsedByOtherApplication(ComPortName(port));
            dropDevice(port);
            continue;
        }
        CMSComm* comm = SerialControl(port); // a port named twice: the last entry holds
        if (!(comm ? openPort(port, comm) : makeSerialControl(port))) {
            // Free at the probe, refused when opened: not installed.
            qWarning("SerialBridge: %s", qPrintable(m_lastPortError));
            emit ErrorPortUsedByOtherApplication(ComPortName(port));
        }
    }
    return true;
}

bool CSerialBridgeCtrl::StoreSetup(const QString& szSetupFile)
{
    // Every device is written, including those on lost ports. The raw pointers are only used
    // during the synchronous write below.
    std::vector<std::pair<int, const CComDevice*>> entries;
    for (const int port : m_devices.ports())
        entries.emplace_back(port, Device(port));
    // The write succeeds only if WriteFileAtomically reports success; the writer lambda returns
    // the archive's state.
    const bool written = WriteFileAtomically(setupfile::FilePath(szSetupFile), [&](Archive& ar) {
        setupfile::Write(ar, entries);
        return ar.ok();
    }, nullptr);
    if (!written)
        marlog::ui::ShowMessageBox(kSetupStoreFailed, kCaption, MB_OK | MB_ICONEXCLAMATION, this,
            marlog::ui::WithoutOwner::ShownAlone);
    return written;
}

void CSerialBridgeCtrl::ClearSetup()
{
    // Ports with a control and ports with a device are both collected. A port listed twice is
    // harmless, because the second removal finds nothing left.
    std::vector<int> ports = m_serialControls.ports();
    for (const int port : m_devices.ports())
        ports.push_back(port);
    for (const int port : ports)
        RemovePortDevice(port);
    m_portErrors.clear();
    // Queued records go too, together with every stored port error.
    m_records.clear();
    WaitMilliseconds(kReleasePauseMs);
}

QString CSerialBridgeCtrl::GetVersion()
{
    return marlog::CFormat("%2d.%d", kVersionMajor, kVersionMinor);
}

QStringList CSerialBridgeCtrl::GetInstalledPorts()
{
    QStringList names;
    // Lists every port with a serial control, lost ones included.
    for (const int port : m_serialControls.ports())
        names << ComPortName(port);
    return names;
}

CComDevice* CSerialBridgeCtrl::reader(const QString& port, CMSComm** comm)
{
    CComDevice* device = nullptr;
    // FindReaderDevice sets *comm only on success, so *comm is used only after that check.
    if (!FindReaderDevice(port, &device, comm))
        return nullptr;
    // A reader plugged back in is opened again; one still gone refuses
    // the command rather than sending into a closed port.
    if (m_lostPorts.contains((*comm)->GetCommPort()) && !ReopenLostPort((*comm)->GetCommPort()))
        return nullptr;
    return device;
}

bool CSerialBridgeCtrl::KVBStartReading(const QString& Port)
{
    CMSComm* comm = nullptr;
    CComDevice* device = reader(Port, &comm);
    // Each command is refused while the device is busy; otherwise the result is the device's own
    // answer.
    return device && !device->IsBusy() && device->StartReading(comm);
}

bool CSerialBridgeCtrl::KVBStopReading(const QString& Port)
{
    CMSComm* comm = nullptr;
    CComDevice* device = reader(Port, &comm);
    return device && !device->IsBusy() && device->StopReading(comm);
}

bool CSerialBridgeCtrl::KVBErase(const QString& Port)
{
    CMSComm* comm = nullptr;
    CComDevice* device = reader(Port, &comm);
    if (!device || device->IsBusy())
        return false;
    device->Erase(comm); // TRUE whatever the erase gives
    return true;
}

bool CSerialBridgeCtrl::KVBSelfCheck(const QString& Port)
{
    CMSComm* comm = nullptr;
    CComDevice* device = reader(Port, &comm);
    // Self-check is passed to the device even when it is busy; the device decides.
    return device && device->SelfCheck(comm);
}

bool CSerialBridgeCtrl::KVBReset(const QString& Port)
{
    CMSComm* comm = nullptr;
    CComDevice* device = reader(Port, &comm);
    return device && !device->IsBusy() && device->Reset(comm);
}

bool CSerialBridgeCtrl::clockCommand(const QString& port, double* date, bool set)
{
    CMSComm* comm = nullptr;
    CComDevice* device = reader(port, &comm);
    if (!device)
        return false;
    // A busy reader sets the date to 0 and returns false.
    if (device->IsBusy()) {
        *date = 0.0;
        return false;
    }
    // TRUE once the reader resolves: the date tells how the command went.
    if (set)
        device->SetClock(comm, date);
    else
        device->GetClock(comm, date);
    return true;
}

bool CSerialBridgeCtrl::KVBSetClock(const QString& Port, double* pDATE)
{
    return clockCommand(Port, pDATE, true);
}

bool CSerialBridgeCtrl::KVBGetClock(const QString& Port, double* pDATE)
{
    return clockCommand(Port, pDATE, false);
}

void CSerialBridgeCtrl::KVBToggleSpeed(const QString& Port)
{
    CMSComm* comm = nullptr;
    if (CComDevice* device = reader(Port, &comm))
        device->ToggleSpeed(comm);
}

void CSerialBridgeCtrl::AboutBox()
{
    CAboutDlg dlg(this);
    dlg.SetBuildText(QStringLiteral("Build ") + kBuildNumber);
    dlg.exec();
}

CSerialBridgeCtrl* CreateSerialBridgeCtrl(QWidget* parent)
{
    return new CSerialBridgeCtrl(parent);
}

int CSerialBridgeCtrl::KVBLastRecordSent(
    const QString& Port, int* pRecords, WordArray* pWords, WordArray* pStamp, int* pSinceStamp)
{
    CComDevice* device = nullptr;
    CMSComm* comm = nullptr;
    // Only a reader that is a CKVBReaderDevice has a line to report; anything else gives NoReader.
    const auto* reader = FindReaderDevice(Port, &device, &comm) ? dynamic_cast<CKVBReaderDevice*>(device) : nullptr;
    if (!reader)
        return int(ReaderStream::NoReader);
    const CReaderLine& line = reader->Line();
    // Every history except Followed returns its stream state at once, and no out-parameter is
    // written.
    switch (line.history()) {
    case CReaderLine::History::Followed:
        break;
    case CReaderLine::History::NotStarted: return int(ReaderStream::NotStarted);
    case CReaderLine::History::Erased: return int(ReaderStream::Erased);
    case CReaderLine::History::Lost: return int(ReaderStream::Unplugged);
    case CReaderLine::History::SetUpAnew: return int(ReaderStream::SetUpAnew);
    case CReaderLine::History::Unread: return int(ReaderStream::Unread);
    }
    // A port whose device is gone does not read the line it had.
    if (IsPortLost(comm->GetCommPort()) || !line.HeldBy(reader))
        return int(ReaderStream::Unplugged);
    // Counts above the int range are clamped; for example, 3000000000 gives 2147483647.
    const auto count = [](qint64 n) { return int(std::min<qint64>(n, std::numeric_limits<int>::max())); };
    if (pRecords)
        *pRecords = count(line.Sent());
    if (pWords)
        *pWords = ServerWords(line.LastSent());
    if (pStamp)
        *pStamp = ServerWords(line.LastStamp());
    if (pSinceStamp)
        *pSinceStamp = count(line.SentSinceStamp());
    // Each out-parameter is optional; null ones are skipped.
    return int(ReaderStream::Follows);
}
