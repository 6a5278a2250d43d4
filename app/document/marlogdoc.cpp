#include "marlogdoc.h"

#include "appglobals.h"
#include "undocopy.h"
#include "components/kvbfile.h"
#include "interfaces/iengdatafailurenotice.h"
#include "interfaces/ikvbdatainterface.h"
#include "interfaces/iwizardplugin.h"
#include "platform/comruntime.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QPointer>

namespace {

const char* const kWorkSessionFailed = "Cannot create TLVWorkSession COM\nCOM possibly not registered";
const char* const kStationDataFailed = "Cannot create TLVStationData COM\nCOM possibly not registered";
const char* const kSiteModelFailed = "Cannot create SiteModel COM\nCOM possibly not registered";
const char* const kEngdataFailed = "Cannot create TLVEngdata COM\nCOM possibly not registered";

void ErrorBox(const char* text)
{
    CDocument::MessageBox(QString::fromLatin1(text), MB_OK | MB_ICONERROR);
}

template <class I>
bool Create(const char* progId, ComPtr<I>& out)
{
    return CreateComObject(QString::fromLatin1(progId), out) && out;
}

} // namespace

CMarlogDoc::CMarlogDoc() = default;

CMarlogDoc::~CMarlogDoc()
{
    if (g_pDataInterfaces)
        g_pDataInterfaces->UnregisterDocument(this);
    m_openUndoStep.reset();
    ReleaseComponents();
}

CMarlogDoc::Hooks& CMarlogDoc::hooks()
{
    static Hooks h;
    return h;
}

void CMarlogDoc::StatusText(int pane, const QString& text, bool resetToReady)
{
    if (hooks().showStatusText)
        hooks().showStatusText(pane, text, resetToReady);
}

bool CMarlogDoc::CreateComponents()
{
    StatusText(0, QStringLiteral("Loading COM objects..."), true);
    if (!m_pWorkSession && !Create(TLVWorkSessionProgId, m_pWorkSession)) {
        ErrorBox(kWorkSessionFailed);
        return false;
    }
    if (!m_pRawdata) {
        if (!Create(TLVStationDataProgId, m_pRawdata)) {
            ErrorBox(kStationDataFailed);
            return false;
        }
        m_pRawdata->SetWorkSession(m_pWorkSession.get());
    }
    if (!m_pUndoRawdata) {
        if (!Create(TLVStationDataProgId, m_pUndoRawdata)) {
            ErrorBox(kStationDataFailed);
            return false;
        }
        m_pUndoRawdata->SetWorkSession(m_pWorkSession.get());
    }
    if (!m_pStation && !Create(SiteModelProgId, m_pStation)) {
        ErrorBox(kSiteModelFailed);
        return false;
    }
    if (!m_pEngdata) {
        if (!Create(TLVEngdataProgId, m_pEngdata)) {
            ErrorBox(kEngdataFailed);
            return false;
        }
        m_pEngdata->SetRawdata(m_pRawdata.get());
        m_pEngdata->SetStation(m_pStation.get());
    }
    return true;
}

void CMarlogDoc::Register()
{
    if (g_pDataInterfaces)
        g_pDataInterfaces->RegisterDocument(m_pRawdata.get(), m_pEngdata.get(), this);
}

void CMarlogDoc::ReleaseComponents()
{
    m_pRawdata = nullptr;
    m_pUndoRawdata = nullptr;
    m_pWorkSession = nullptr;
    m_pStation = nullptr;
    m_pEngdata = nullptr;
}

bool CMarlogDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    if (!CreateComponents())
        return false;
    Register();
    TakeContentSnapshot();
    return true;
}

bool CMarlogDoc::OnOpenDocument(const QString& path)
{
    if (!CreateComponents())
        return false;
    if (!CDocument::OnOpenDocument(path))
        return false;
    Register();
    TakeContentSnapshot();
    return true;
}

bool CMarlogDoc::OnSaveDocument(const QString& path)
{
    // Every way to save comes here: Save, Save As, the question at Close.
    if (m_downloadHoldsRecords) {
        MessageBox(QString::fromLatin1(documenttext::SaveWhileHeld), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!CDocument::OnSaveDocument(path))
        return false;
    TakeContentSnapshot();
    return true;
}

void CMarlogDoc::OnCloseDocument()
{
    if (g_pDataInterfaces)
        g_pDataInterfaces->UnregisterDocument(this);
    // The tools of the document borrow its stores: their windows go first.
    DestroyFrames();
    ReleaseComponents();
    CDocument::OnCloseDocument();
}

bool CMarlogDoc::SaveModified()
{
    // Every way to close comes here. The reader is never left sending into
    // a closed document, and the file is never asked about while records
    // still come in without their time tags: the download ends first.
    if (m_downloadRunning) {
        if (!hooks().endDownload) {
            qCritical("CMarlogDoc: no hook ends a running download; the document stays open");
            MessageBox(QString::fromLatin1(documenttext::CloseWhileDownloading), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // Its messages run event loops: the document may go meanwhile.
        const QPointer<CMarlogDoc> self(this);
        hooks().endDownload(this);
        if (!self || m_downloadRunning)
            return false;
    }
    return CDocument::SaveModified();
}

void CMarlogDoc::Serialize(Archive& ar)
{
    if (!m_pRawdata || !m_pWorkSession || !m_pStation || !m_pEngdata) {
        ErrorBox("One or more COM pointers are NULL\nCannot continue");
        MarkErrorReported();
        ar.fail(QStringLiteral("Document objects missing"));
        return;
    }
    using marlog::components::KvbContent;
    if (ar.IsStoring()) {
        WriteKvbContent(ar, KvbContent { m_pWorkSession, m_pRawdata, m_pStation, m_pEngdata });
        return;
    }
    // Everything is read into new objects; the document takes them only
    // when every record was read. Any version number loads the same way.
    KvbContent c;
    QString why;
    if (!ReadKvbContent(ar, &c, nullptr, &why)) {
        SetLoadFailure(why);
        return;
    }
    m_pWorkSession = c.session;
    m_pRawdata = c.rawdata;
    m_pStation = c.station;
    m_pEngdata = c.engdata;
    m_pUndoRawdata->RemoveAllRecords();
    m_pUndoRawdata->SetWorkSession(m_pWorkSession.get());
    m_bUndoAvailable = FALSE;
    m_undoHoldsInterval = false;
    m_undoBroughtRecords = false;
    if (g_pDataInterfaces && g_pDataInterfaces->FindDocument(this) == S_OK)
        Register();
}

namespace {
// The archive record an object stores, as bytes; empty without the object.
template <class I>
QByteArray StoredRecord(I* object)
{
    QByteArray bytes;
    if (!object)
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store);
    object->Serialize(&ar);
    return bytes;
}
} // namespace

QByteArray CMarlogDoc::SessionBytes()
{
    return StoredRecord(m_pWorkSession.get());
}

QByteArray CMarlogDoc::StationBytes()
{
    return StoredRecord(m_pStation.get());
}

void CMarlogDoc::TakeContentSnapshot()
{
    m_sessionSnapshot = SessionBytes();
    m_stationSnapshot = StationBytes();
}

bool CMarlogDoc::IsModified()
{
    if (!CDocument::IsModified() && (SessionBytes() != m_sessionSnapshot || StationBytes() != m_stationSnapshot))
        SetModifiedFlag(true);
    return CDocument::IsModified();
}

void CMarlogDoc::AddRecord(const WordArray& words, const TimeTag& time)
{
    if (m_pRawdata)
        m_pRawdata->AddRecord(&words, &time);
}

bool CMarlogDoc::IsEmpty()
{
    if (!m_pRawdata)
        return true;
    std::int32_t count = 0;
    m_pRawdata->GetRecordCount(&count);
    return count == 0;
}

void CMarlogDoc::RunWizard(const QString& request)
{
    // A wizard works on the records while they would go on arriving; the
    // download wizard would start the reader again under the download.
    if (m_downloadRunning) {
        MessageBox(QString::fromLatin1(documenttext::WizardWhileDownloading), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (request != QLatin1String(ReadKvbRequest)) {
        ComPtr<IWizardPlugin> wizard;
        if (!CreateComObject(request, wizard) || !wizard)
            return;
        BYTE changedA = FALSE;
        BYTE changedB = FALSE;
        QWidget* mainWindow = hooks().mainWindow ? hooks().mainWindow() : marlog::ui::MainWindow();
        // A wizard that changes the records (an import) is a step Undo
        // takes back; one that only reads them leaves Undo as it was.
        UndoStepIfChanged step(this);
        wizard->Run(m_pRawdata.get(), m_pEngdata.get(), mainWindow, this, &changedA, &changedB);
        wizard = nullptr;
        step.Finish();
        // The engineering values and the tools' graphs were made from the
        // records as they stood before.
        if (changedA == 1 || changedB == 1)
            UpdateAllViews(nullptr, HintRecordsChanged, nullptr);
        return;
    }
    if (m_bDataloggerMode) {
        MessageBox(QStringLiteral("Cannot download a KVB when the program in datalogger mode."),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    RunDownloadWizard();
}

void CMarlogDoc::RunDownloadWizard()
{
    if (hooks().runDownloadWizard)
        hooks().runDownloadWizard(this);
}

bool CMarlogDoc::RecalculateEngineeringValues()
{
    if (!m_pEngdata)
        return false;
    StatusText(0, QStringLiteral("Recalculating engineering values ..."), true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (hooks().busyAnimation)
        hooks().busyAnimation(true);
    // After undo, clearing or a change of the station in place: every
    // record is converted anew.
    m_pEngdata->SetDirty(TRUE);
    const bool recalculated = SUCCEEDED(m_pEngdata->Recalculate());
    QApplication::restoreOverrideCursor();
    if (hooks().busyAnimation)
        hooks().busyAnimation(false);
    StatusText(0, QStringLiteral("Ready"), false);
    // The store keeps the values of before and says that they lag. Told
    // here, the failure is not told again by the tools that show them.
    if (!recalculated) {
        if (const ComPtr<IEngdataFailureNotice> notice = m_pEngdata.as<IEngdataFailureNotice>())
            notice->TakeFailureToTell();
        MessageBox(QString::fromLatin1(EngdataNotRecalculatedText) + QLatin1Char('\n')
                + QString::fromLatin1(documenttext::ValuesLag),
            MB_OK | MB_ICONEXCLAMATION);
    }
    return recalculated;
}

void CMarlogDoc::ShowPortStatus()
{
    StatusText(1,
        m_strPort.isEmpty() || m_readerLost ? QStringLiteral("No KVB Connected")
                                            : QStringLiteral("KVB connected to: ") + m_strPort,
        false);
}
