#include "devices/viewdevices.h"

#include "devices/devicecommands.h"
#include "devices/serialbridge.h"
#include "dialogs/devicedialogs.h"
#include "controlcenter/ccbar.h"
#include "document/marlogdoc.h"
#include "document/undocopy.h"
#include "download/downloaddriver.h"
#include "download/recordcounts.h"
#include "editing/recordediting.h"
#include "mainframe/datafolder.h"
#include "mainframe/frameaccess.h"
#include "mainframe/mainframe.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include "platform/ui/messagebox.h"

#include <QTemporaryDir>

namespace {

int Ask(const char* text)
{
    return CDocument::MessageBox(QString::fromLatin1(text), MB_YESNO | MB_ICONQUESTION);
}

// The ports of the default set-up that could not be opened, in one
// message with the reasons.
void ReportDefaultPortProblems(CSerialBridge* bridge, const QStringList& ports)
{
    QStringList lines;
    for (const QString& port : ports) {
        const QString why = bridge->PortProblem(port);
        lines << (why.isEmpty() ? port : why);
    }
    if (lines.isEmpty())
        return;
    CDocument::MessageBox(QString::fromLatin1(devicetext::DefaultPortFailed).arg(lines.join(QLatin1Char('\n'))),
        MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CViewDevices::CViewDevices(CMarlogView* view)
    : QObject(view)
    , m_view(view)
{
    setObjectName(QStringLiteral("ViewDevices"));
    auto* bridge = new CSerialBridge(view);
    if (bridge->Create()) {
        m_serialBridge = bridge;
        connect(bridge, &CSerialBridge::NewRecordAvailable, this, &CViewDevices::OnNewRecordAvailable);
        connect(bridge, &CSerialBridge::Active, this, &CViewDevices::OnPortActive);
        connect(bridge, &CSerialBridge::Passive, this, &CViewDevices::OnPortPassive);
        connect(bridge, &CSerialBridge::KVBLastRecordReceived, this, &CViewDevices::OnLastRecordReceived);
        connect(bridge, &CSerialBridge::DeviceLost, this, &CViewDevices::OnDeviceLost);
        connect(bridge, &CSerialBridge::KVBEraseDone, this, &CViewDevices::OnEraseDone);
        connect(bridge, &CSerialBridge::KVBSelfCheckDone, this, &CViewDevices::OnSelfCheckDone);
        connect(bridge, &CSerialBridge::PortChangeRequested, this, [this](const QString& port, QString* refusal) {
            if (refusal && IsOwnPort(port))
                *refusal = PortBusyText(Document(), devicetext::PortSetupDownloading);
        });
    } else {
        delete bridge;
    }
    m_download = new CDownloadDriver(this);
}

CViewDevices* CViewDevices::Find(const CMarlogView* view)
{
    return view ? view->findChild<CViewDevices*>(QStringLiteral("ViewDevices"), Qt::FindDirectChildrenOnly) : nullptr;
}

CViewDevices* CViewDevices::Of(CMarlogView* view)
{
    if (!view)
        return nullptr;
    if (CViewDevices* devices = Find(view))
        return devices;
    return new CViewDevices(view);
}

CMarlogView* CViewDevices::View() const
{
    return m_view.data();
}

CMarlogDoc* CViewDevices::Document() const
{
    return m_view ? m_view->GetDocument() : nullptr;
}

CSerialBridge* CViewDevices::SerialBridge() const
{
    return m_serialBridge.data();
}

QString CommandFailureText(CSerialBridge* bridge, const QString& port, const QString& command)
{
    const QString gone = bridge && !port.isEmpty() ? bridge->PortProblem(port) : QString();
    const QString name = port.isEmpty() ? QStringLiteral("-") : port;
    return gone.isEmpty() ? QString::fromLatin1(devicetext::CommandFailed).arg(command, name)
                          : QString::fromLatin1(devicetext::ReaderGone).arg(name, gone, command);
}

bool CViewDevices::Check(bool result, const QString& command, const QString& after)
{
    if (!result) {
        CMarlogDoc* doc = Document();
        QString text = CommandFailureText(m_serialBridge, doc ? doc->m_strPort : QString(), command);
        if (!after.isEmpty())
            text += QLatin1Char('\n') + after;
        CDocument::MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return result;
}

QString CViewDevices::PortProblem() const
{
    const CMarlogDoc* doc = Document();
    if (!doc || doc->m_strPort.isEmpty() || !m_serialBridge)
        return {};
    return m_serialBridge->PortProblem(doc->m_strPort);
}

// ---------------------------------------------------------------- ports

void CViewDevices::ReloadPorts()
{
    CMarlogDoc* doc = Document();
    if (!doc)
        return;
    // A download runs on the port: records that came while another port
    // was chosen would be dropped as that port's. The choice waits.
    if (!PortBusyText(doc).isEmpty()) {
        UpdateDeviceCommandUI();
        return;
    }
    const QStringList ports = m_serialBridge ? m_serialBridge->GetInstalledPorts() : QStringList();
    doc->m_strPort.clear();
    doc->m_readerLost = false;
    if (ports.size() > 1) {
        SelectPort(ports);
        return;
    }
    if (ports.size() == 1)
        doc->m_strPort = ports.front();
    doc->ShowPortStatus();
    UpdateDeviceCommandUI();
}

void CViewDevices::SelectPort(const QStringList& ports)
{
    if (!Document())
        return;
    const QPointer<CViewDevices> alive(this);
    CSelectPortDlg dlg(m_view ? m_view->window() : nullptr);
    dlg.m_astrPorts = ports;
    dlg.m_pSerialBridge = m_serialBridge;
    const bool ok = dlg.exec() == QDialog::Accepted;
    // The document may have been closed while the dialog was up.
    CMarlogDoc* doc = alive ? Document() : nullptr;
    if (!doc)
        return;
    doc->m_strPort = ok ? dlg.m_strPort : QString();
    doc->m_readerLost = false;
    UpdateDeviceCommandUI();
}

void CViewDevices::AttachDefaultPort()
{
    if (!m_serialBridge)
        return;
    // The default set-up lives in the program's writable folder; it may be
    // missing, and the port choice runs all the same. A port it names that
    // cannot be opened is told once, with the reason the probe found.
    QStringList refused;
    const QMetaObject::Connection watch = connect(m_serialBridge, &CSerialBridge::ErrorPortUsedByOtherApplication, this,
        [&refused](const QString& port) { refused << port; });
    m_serialBridge->LoadSetup(UserDataFolder() + QStringLiteral("KVBDef"));
    disconnect(watch);
    const QPointer<CViewDevices> alive(this);
    ReportDefaultPortProblems(m_serialBridge, refused);
    if (alive)
        ReloadPorts();
}

void CViewDevices::OnPortSetup()
{
    const QPointer<CViewDevices> alive(this);
    if (m_serialBridge)
        m_serialBridge->ShowPortSetupDialog();
    if (alive)
        ReloadPorts();
}

bool CViewDevices::AskForPort()
{
    // Each question and the port set-up are modal: the view (and with it
    // this object) may be gone when they return.
    const QPointer<CViewDevices> alive(this);
    for (;;) {
        CMarlogDoc* doc = alive ? Document() : nullptr;
        if (!doc)
            return false;
        if (!doc->m_strPort.isEmpty())
            return true;
        if (Ask(devicetext::ConnectPortNow) != IDYES || !alive)
            return false;
        OnPortSetup();
    }
}

bool CViewDevices::DeviceCommandsEnabled() const
{
    const CMarlogDoc* doc = Document();
    return doc && !doc->m_strPort.isEmpty() && !doc->m_bDataloggerMode;
}

// ---------------------------------------------------------------- device commands

// The device commands below are checked against `alive` after every modal
// step (the questions, the server's own windows, the failure message): a
// document closed meanwhile has taken its view and this object with it.

void CViewDevices::OnResetKVB()
{
    if (!AskForPort())
        return;
    const QPointer<CViewDevices> alive(this);
    const QString port = Document()->m_strPort;
    // A reset during a download ends that download first.
    m_download->Abandon();
    if (m_serialBridge) {
        const bool reset = m_serialBridge->KVBReset(port);
        if (!alive)
            return;
        Check(reset, QStringLiteral("Reset"));
    }
    CMarlogDoc* doc = alive ? Document() : nullptr;
    if (!doc || doc->IsEmpty())
        return;
    if (Ask(devicetext::ResetClearQuestion) == IDYES && alive && m_view)
        m_view->RunCommand(RawViewCmd::ClearAllRecords);
}

void CViewDevices::OnEraseKVB()
{
    if (!AskForPort() || !m_serialBridge)
        return;
    const QPointer<CViewDevices> alive(this);
    // The server runs the erase with its own windows; it returns at once.
    const bool started = m_serialBridge->KVBErase(Document()->m_strPort);
    if (alive)
        Check(started, QStringLiteral("Erase"));
}

void CViewDevices::OnSelfCheck()
{
    if (!AskForPort() || !m_serialBridge)
        return;
    Check(m_serialBridge->KVBSelfCheck(Document()->m_strPort), QStringLiteral("Self-check"));
}

void CViewDevices::OnClock()
{
    if (!m_serialBridge || !m_serialBridge->HasControl()) {
        CDocument::MessageBox(QString::fromLatin1(devicetext::NoServer), MB_OK);
        return;
    }
    if (!AskForPort())
        return;
    CClockDlg dlg(m_view ? m_view->window() : nullptr);
    dlg.m_strPort = Document()->m_strPort;
    dlg.m_pSerialBridge = m_serialBridge;
    dlg.exec();
}

void CViewDevices::OnToggleSpeed()
{
    if (!AskForPort())
        return;
    const QPointer<CViewDevices> alive(this);
    if (Ask(devicetext::ToggleSpeedQuestion) != IDYES || !alive)
        return;
    CMarlogDoc* doc = Document();
    if (m_serialBridge && doc)
        m_serialBridge->KVBToggleSpeed(doc->m_strPort);
}

void CViewDevices::OnShowIncomingRecords()
{
    if (m_serialBridge)
        m_serialBridge->ShowRawDataReadings();
}

void CViewDevices::OnDataloggerMode()
{
    CMarlogDoc* doc = Document();
    if (!doc)
        return;
    if (!doc->m_bDataloggerMode) {
        doc->m_bDataloggerMode = TRUE;
        return;
    }
    const QPointer<CViewDevices> alive(this);
    if (doc->m_bDataLogging && (Ask(devicetext::LeaveLoggerQuestion) != IDYES || !alive))
        return;
    doc->m_bDataloggerMode = FALSE;
    doc->m_bDataLogging = FALSE;
    StopLoggerAnimation();
}

void CViewDevices::OnDataLogging()
{
    CMarlogDoc* doc = Document();
    if (!doc)
        return;
    if (!doc->m_bDataloggerMode || doc->m_bDataLogging) {
        doc->m_bDataLogging = FALSE;
        StopLoggerAnimation();
        return;
    }
    doc->m_bDataLogging = TRUE;
    StartLoggerAnimation(5, 12);
}

void CViewDevices::StartLoggerAnimation(unsigned fromFrame, unsigned toFrame)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->StartStatusAnimation(LoggerAnimationResource, LoggerAnimationPane, fromFrame, toFrame);
}

void CViewDevices::StopLoggerAnimation()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->StopStatusAnimation();
}

// ---------------------------------------------------------------- events

bool CViewDevices::IsOwnPort(const QString& port) const
{
    const CMarlogDoc* doc = Document();
    return doc && port == doc->m_strPort;
}

void CViewDevices::OnNewRecordAvailable(const QString& port)
{
    CMarlogDoc* doc = Document();
    if (!doc || !m_serialBridge)
        return;
    if (!IsOwnPort(port)) {
        // Another port's record: taken from the control's shared queue so
        // that it cannot pass for one of this port's, and dropped.
        double date = 0;
        WordArray words;
        m_serialBridge->GetNextRecord(&date, &words);
        return;
    }
    if (!doc->m_bDataloggerMode) {
        m_download->OnNewRecord();
        return;
    }
    double date = 0;
    WordArray words;
    if (!m_serialBridge->GetNextRecord(&date, &words) || !doc->m_bDataLogging)
        return;
    doc->AddRecord(ServerWordsToRecord(std::move(words)), TimeTag::fromDate(date));
    // A logged record keeps no undo step: Undo would take it back with
    // the edit before it.
    ForgetUndo(doc);
    if (m_view) {
        MarkRecordsChanged(m_view);
        m_view->RebuildList(false);
    } else if (doc->m_pEngdata) {
        doc->m_pEngdata->SetDirty(TRUE);
    }
}

void CViewDevices::OnPortActive(const QString& port)
{
    CMarlogDoc* doc = Document();
    if (IsOwnPort(port)) {
        m_portReading = true;
        // The port reads again: its reader is there.
        if (doc->m_readerLost) {
            doc->m_readerLost = false;
            ShowPortStatusIfActive();
        }
    }
    if (IsOwnPort(port) && doc->m_bDataloggerMode && doc->m_bDataLogging)
        StartLoggerAnimation(13, 21);
}

void CViewDevices::OnPortPassive(const QString& port)
{
    const CMarlogDoc* doc = Document();
    if (IsOwnPort(port))
        m_portReading = false;
    if (IsOwnPort(port) && doc->m_bDataloggerMode && doc->m_bDataLogging)
        StartLoggerAnimation(5, 12);
}

void CViewDevices::ShowPortStatusIfActive()
{
    // The pane shows the active document's port; another document's shows
    // when its window becomes active.
    CMarlogDoc* doc = Document();
    if (doc && GetActiveDocument() == static_cast<CFrameDocument*>(doc))
        doc->ShowPortStatus();
}

void CViewDevices::OnLastRecordReceived(const QString&)
{
    m_download->FinishDownload();
}

void CViewDevices::OnEraseDone(const QString& port, bool erased)
{
    // The server's own windows tell how an erase went; a reader that went
    // away took them down, so that is said here.
    if (!erased && IsOwnPort(port) && !PortProblem().isEmpty())
        CDocument::MessageBox(QString::fromLatin1(devicetext::EraseLost).arg(port), MB_OK | MB_ICONEXCLAMATION);
}

void CViewDevices::OnSelfCheckDone(const QString& port, bool passed)
{
    if (!passed && IsOwnPort(port) && !PortProblem().isEmpty())
        CDocument::MessageBox(QString::fromLatin1(devicetext::SelfCheckLost).arg(port), MB_OK | MB_ICONEXCLAMATION);
}

void CViewDevices::OnDeviceLost(const QString& port)
{
    if (IsOwnPort(port)) {
        m_portReading = false;
        Document()->m_readerLost = true;
        ShowPortStatusIfActive();
        m_download->ReaderLost(port);
    }
}

// ---------------------------------------------------------------- port exchange

CMarlogView* FirstRawView(CMarlogDoc* document)
{
    if (!document || document->GetViews().isEmpty())
        return nullptr;
    return dynamic_cast<CMarlogView*>(document->GetViews().front());
}

QString PortBusyText(CMarlogDoc* document, const char* text)
{
    if (!document || !document->m_downloadRunning)
        return {};
    return QString::fromLatin1(text).arg(document->m_strPort, document->GetTitle());
}

bool SwapPorts(CMarlogView* a, CMarlogView* b)
{
    // The rest of a running download would go to the other document.
    for (CMarlogView* view : { a, b }) {
        if (const QString busy = PortBusyText(view ? view->GetDocument() : nullptr); !busy.isEmpty()) {
            CDocument::MessageBox(busy, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    CViewDevices* devA = CViewDevices::Of(a);
    CViewDevices* devB = CViewDevices::Of(b);
    CSerialBridge* bridgeA = devA ? devA->SerialBridge() : nullptr;
    CSerialBridge* bridgeB = devB ? devB->SerialBridge() : nullptr;
    auto fail = [] {
        CDocument::MessageBox(QString::fromLatin1(devicetext::SwapFailed), MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    // The set-ups travel through files of a private folder that goes with
    // the exchange.
    QTemporaryDir folder;
    if (!bridgeA || !bridgeB || !folder.isValid())
        return fail();
    const QString fileB = folder.filePath(QStringLiteral("TLVCOMMid1"));
    const QString fileA = folder.filePath(QStringLiteral("TLVCOMMid2"));
    if (!bridgeB->StoreSetup(fileB) || !bridgeA->StoreSetup(fileA))
        return fail();
    if (!bridgeB->LoadSetup(fileA))
        return fail();
    if (!bridgeA->LoadSetup(fileB)) {
        bridgeB->LoadSetup(fileB); // B gets its own set-up back
        devB->ReloadPorts();
        return fail();
    }
    devB->ReloadPorts();
    devA->ReloadPorts();
    return true;
}

bool MovePortFrom(CMarlogDoc* document, CMarlogDoc* other)
{
    CMarlogView* a = FirstRawView(document);
    CMarlogView* b = FirstRawView(other);
    if (!a || !b)
        return false;
    return SwapPorts(a, b);
}
