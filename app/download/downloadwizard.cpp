#include "download/downloadwizard.h"

#include "devices/viewdevices.h"
#include "document/marlogdoc.h"
#include "document/undocopy.h"
#include "download/downloaddriver.h"
#include "mainframe/commandids.h"
#include "marlogapp.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include "document/appglobals.h"
#include "interfaces/ikvbdatainterface.h"
#include "listkit/widgets/controlid.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kOpenPortId = 1037;
constexpr int kResetId = 1038;
constexpr int kManualLogId = 1039;
constexpr int kShowRecordsId = 1040;

// The open record documents in their order: the record template's when the
// program runs, else the registry of open documents.
QList<CMarlogDoc*> RecordDocuments()
{
    QList<CMarlogDoc*> docs;
    if (CMarlogApp* app = CMarlogApp::instance(); app && app->RecordTemplate()) {
        for (CDocument* d : app->RecordTemplate()->GetDocuments())
            if (auto* doc = qobject_cast<CMarlogDoc*>(d))
                docs << doc;
        return docs;
    }
    std::int32_t count = 0;
    if (g_pDataInterfaces && SUCCEEDED(g_pDataInterfaces->GetDocumentCount(&count))) {
        for (std::int32_t i = 0; i < count; ++i) {
            CDocument* d = nullptr;
            if (SUCCEEDED(g_pDataInterfaces->GetDocument(i, nullptr, nullptr, &d)))
                if (auto* doc = qobject_cast<CMarlogDoc*>(d))
                    docs << doc;
        }
    }
    return docs;
}

// A command of the document's raw data view, now or once the wizard has
// returned.
void SendViewCommand(CMarlogDoc* doc, int command)
{
    if (CMarlogView* view = FirstRawView(doc))
        view->RunCommand(command);
}

void PostViewCommand(CMarlogDoc* doc, int command)
{
    if (CMarlogView* view = FirstRawView(doc))
        view->PostCommand(command);
}

// The download once the wizard has returned (after the commands its sheet
// posted); the user has answered the question to overwrite the document's
// records already when it was asked. The download takes over the wizard's
// undo step; a download that did not start leaves it to be closed here.
void PostDownload(CMarlogDoc* doc, bool download, bool overwriteAgreed)
{
    QTimer::singleShot(0, doc, [doc, download, overwriteAgreed] {
        if (QPointer<CMarlogView> view(FirstRawView(doc)); view && download) {
            const CDownloadDriver::OverwriteAgreed agreed(
                overwriteAgreed ? CViewDevices::Of(view)->Download() : nullptr);
            view->RunCommand(RawViewCmd::DownloadFromStart);
        }
        CloseUndoStep(doc);
    });
}

} // namespace

// ---------------------------------------------------------------- page

void CDownloadOptionsPage::OnInitPage(QWidget* window)
{
    auto* layout = new QVBoxLayout(window);
    auto* note = new QLabel(QStringLiteral("Before you start the download wizard, make sure you have the KVB Reader "
                                           "connected to one of the computer's COM ports."),
        window);
    note->setWordWrap(true);
    layout->addWidget(note);
    struct Item {
        int id;
        const char* text;
        bool enabled;
    };
    const Item items[] = {
        { kOpenPortId, "Open COM port connected to KVB Reader", false },
        { kManualLogId, "Enter manual log information", true },
        { kShowRecordsId, "Show records as they arrive", true },
        { kResetId, "Reset KVB and download from first record", false },
    };
    for (const Item& item : items) {
        auto* box = new QCheckBox(QString::fromLatin1(item.text), window);
        SetControlId(box, item.id);
        box->setEnabled(item.enabled);
        layout->addWidget(box);
    }
    layout->addStretch();
}

QCheckBox* CDownloadOptionsPage::Box(int id) const
{
    return qobject_cast<QCheckBox*>(FindControl(Window(), id));
}

bool CDownloadOptionsPage::DoDataExchange(bool save)
{
    bool* members[] = { &m_bOpenPort, &m_bManualLog, &m_bShowRecords, &m_bResetAndDownload };
    const int ids[] = { kOpenPortId, kManualLogId, kShowRecordsId, kResetId };
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = Box(ids[i]);
        if (!box)
            continue;
        if (save)
            *members[i] = box->isChecked();
        else
            box->setChecked(*members[i]);
    }
    return true;
}

// ---------------------------------------------------------------- wizard

CDownloadWizard::CDownloadWizard(QWidget* parent)
    : CWizardHostDlg(parent)
{
    setObjectName(QStringLiteral("DownloadWizard"));
    SetTitle(QStringLiteral("KVB Download Wizard"));
    AddPage(QStringLiteral("Steps\tThe wizard will guide you through the steps"), &m_options,
        CDownloadOptionsPage::TemplateId);
}

void RunDownloadWizard(CMarlogDoc* doc)
{
    if (!doc)
        return;
    bool overwriteAgreed = false;
    if (doc->m_pRawdata) {
        std::int32_t count = 0;
        if (SUCCEEDED(doc->m_pRawdata->GetRecordCount(&count)) && count > 0) {
            if (CDocument::MessageBox(QString::fromLatin1(wizardtext::Overwrite), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            overwriteAgreed = true;
        }
    }
    QWidget* mainWindow = marlog::ui::MainWindow();
    CDownloadWizard wizard(mainWindow);
    // The port the user chose to move here moves once the wizard is
    // finished: a cancelled wizard leaves both documents as they were.
    QPointer<CMarlogDoc> moveFrom;
    if (doc->m_strPort.isEmpty()) {
        for (CMarlogDoc* other : RecordDocuments()) {
            if (other == doc || other->m_strPort.isEmpty())
                continue;
            // A download into the other document runs on its port: the
            // port is not offered, and the user learns why.
            if (const QString busy = PortBusyText(other); !busy.isEmpty()) {
                CDocument::MessageBox(busy, MB_OK | MB_ICONINFORMATION);
                continue;
            }
            const QString question = QString::fromLatin1(wizardtext::MovePort).arg(other->GetTitle(), other->m_strPort);
            if (CDocument::MessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                moveFrom = other;
                break;
            }
        }
    }
    if (doc->m_strPort.isEmpty() && !moveFrom)
        wizard.Options().m_bOpenPort = true;
    if (wizard.exec() != QDialog::Accepted)
        return;
    // Refused (a download began on it meanwhile) or failed: the exchange
    // said why.
    if (moveFrom && !MovePortFrom(doc, moveFrom))
        return;
    const CDownloadOptionsPage& options = wizard.Options();
    if (options.m_bOpenPort)
        SendViewCommand(doc, ID_PORT_SETUP);
    if (!doc->m_strPort.isEmpty()) {
        // For the user the wizard is one command: Undo of it gives back the
        // document as it stood now, before the sheet it opens.
        OpenUndoStep(doc);
        if (options.m_bManualLog)
            SendViewCommand(doc, RawViewCmd::DeploymentInformation);
        if (options.m_bShowRecords)
            PostViewCommand(doc, RawViewCmd::ShowIncomingRecords);
        PostDownload(doc, options.m_bResetAndDownload, overwriteAgreed);
        return;
    }
    marlog::ui::ShowMessageBox(QString::fromLatin1(wizardtext::NoPort), QString::fromLatin1(wizardtext::Caption),
        MB_OK | MB_ICONERROR, mainWindow);
}
