/*
 * Runs documents, their views and frames, and the templates that make them, linked by plain
 * back-pointers that each side clears when it is destroyed. Message boxes, recent-file entries and
 * the save-as prompt go through process-wide hooks that fall back to built-in behaviour while
 * unset. A template registers a new document, fills it through OnNewDocument or OnOpenDocument
 * (which reads the file through Serialize), and only then builds its frame and runs each view's
 * OnInitialUpdate. Saving goes DoSave → FileNameFault check → OnSaveDocument →
 * WriteFileAtomically. A document can mark a failure as reported, so the framework shows no second
 * message for it.
 */
#include "document.h"

#include "filedialogfolder.h"
#include "mainwindow.h"
#include "messagebox.h"

#include "platform/filesave.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {
// These hooks are function-local statics shared by every document. Each stays empty until its
// Set…Function is called, and an empty hook means the built-in behaviour is used.
CDocument::MessageBoxFn& messageBoxFn()
{
    static CDocument::MessageBoxFn fn;
    return fn;
}
std::function<void(const QString&)>& recentFileFn()
{
    static std::function<void(const QString&)> fn;
    return fn;
}
std::function<QString(CDocument*)>& saveAsFn()
{
    static std::function<QString(CDocument*)> fn;
    return fn;
}
} // namespace

// Unregisters from the document so its view list never keeps a pointer to a destroyed view.
CView::~CView()
{
    if (m_document)
        m_document->RemoveView(this);
}

CDocument::CDocument(QObject* parent) : QObject(parent) { }

// Clears each view's back-pointer first, so that a view destroyed later does not call RemoveView
// on this dead document.
CDocument::~CDocument()
{
    for (CView* v : m_views)
        v->m_document = nullptr;
    if (m_template)
        m_template->RemoveDocument(this);
}

void CDocument::SetMessageBoxFunction(MessageBoxFn fn)
{
    messageBoxFn() = std::move(fn);
}

// The installed hook wins. Its int result is the button id that SaveModified switches on.
int CDocument::MessageBox(const QString& text, unsigned style)
{
    if (messageBoxFn())
        return messageBoxFn()(text, style);
    return marlog::ui::ShowMessageBox(text, QCoreApplication::applicationName(), style);
}

void CDocument::SetRecentFileFunction(std::function<void(const QString&)> fn)
{
    recentFileFn() = std::move(fn);
}

void CDocument::SetSaveAsFunction(std::function<QString(CDocument*)> fn)
{
    saveAsFn() = std::move(fn);
}

void CDocument::SetPathName(const QString& path, bool addToRecent)
{
    // The path is stored absolute and also goes to the recent-file hook that way; the title is
    // only the file name.
    m_path = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent && recentFileFn())
        recentFileFn()(m_path);
}

void CDocument::SetTitle(const QString& title)
{
    // titleChanged is emitted only on a real change; SetModifiedFlag does the same for
    // modifiedChanged.
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}

void CDocument::SetModifiedFlag(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void CDocument::AddView(CView* view)
{
    // Null and already registered views are ignored. A view attached to another document is first
    // taken from it, so it belongs to one document at a time.
    if (!view || m_views.contains(view))
        return;
    if (view->m_document)
        view->m_document->RemoveView(view);
    m_views.append(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view)
{
    if (m_views.removeOne(view))
        view->m_document = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, long hint, QObject* hintObject)
{
    // A null sender means every view is updated. The contains check skips views removed by an
    // earlier OnUpdate.
    const QList<CView*> views = m_views; // a view may go away meanwhile
    for (CView* v : views)
        if (v != sender && m_views.contains(v))
            v->OnUpdate(sender, hint, hintObject);
}

void CDocument::AddFrame(QWidget* frame)
{
    // QPointer lets a frame deleted elsewhere drop out of GetFrames without being removed by hand.
    if (frame)
        m_frames.append(QPointer<QWidget>(frame));
}

QList<QWidget*> CDocument::GetFrames() const
{
    QList<QWidget*> out;
    for (const auto& f : m_frames)
        if (f)
            out.append(f.data());
    return out;
}

void CDocument::DestroyFrames()
{
    const auto frames = m_frames;
    // The list is emptied before deleting, so code run by a frame's destruction sees no frames.
    // Frames already gone are null, and deleting null does nothing.
    m_frames.clear();
    for (const auto& f : frames)
        delete f.data();
}

bool CDocument::OnNewDocument()
{
    // The path is cleared but the title kept; OpenDocumentFile sets "Untitled<n>" before this
    // call.
    DeleteContents();
    m_path.clear();
    SetModifiedFlag(false);
    return true;
}

QString OpenFailureText(const QString& path, const QString& why)
{
    return QStringLiteral("Failed to open document.\n") + FileFailureLines(QFileInfo(path).absoluteFilePath(), why);
}

QString SaveFailureText(const QString& path, const QString& why)
{
    return QStringLiteral("Failed to save document.\n") + FileFailureLines(QFileInfo(path).absoluteFilePath(), why);
}

bool CDocument::OnOpenDocument(const QString& path)
{
    QFile file(path);
    // The file is opened before DeleteContents, so a file that cannot be opened leaves the current
    // contents as they were.
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox(OpenFailureText(path, file.errorString()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    DeleteContents();
    m_errorReported = false;
    m_loadFailure.clear();
    Archive ar(&file, Archive::Load);
    Serialize(ar);
    if (!ar.ok()) {
        // A reason given by the document wins over the archive's error. Both flags are reset and
        // the half-loaded contents are dropped, so the next load starts clean.
        if (!m_errorReported)
            MessageBox(OpenFailureText(path, m_loadFailure.isEmpty() ? ar.error() : m_loadFailure),
                       MB_OK | MB_ICONEXCLAMATION);
        m_errorReported = false;
        m_loadFailure.clear();
        DeleteContents();
        return false;
    }
    // The path is not set here; OpenDocumentFile calls SetPathName after a successful read.
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    m_errorReported = false;
    QString error;
    const bool written = WriteFileAtomically(
        path,
        [this](Archive& ar) {
            Serialize(ar);
            // Returning ar.ok() makes a Serialize failure count as a failed write, and the
            // helper's error text explains it.
            return ar.ok();
        },
        &error);
    if (!written) {
        if (!m_errorReported)
            MessageBox(SaveFailureText(path, error), MB_OK | MB_ICONEXCLAMATION);
        m_errorReported = false;
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    // m_closing stops re-entry, for example from code run while the frames are destroyed.
    // deleteLater keeps the object alive for callers still on the stack.
    if (m_closing)
        return;
    m_closing = true;
    DestroyFrames();
    DeleteContents();
    if (m_template) {
        m_template->RemoveDocument(this);
        m_template = nullptr;
    }
    deleteLater();
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const QString name = m_title.isEmpty() ? QStringLiteral("Untitled") : m_title;
    // Cancel, or any answer other than Yes or No, keeps the document open. Yes returns whether the
    // save worked.
    switch (MessageBox(QStringLiteral("Save changes to %1?").arg(name), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

QString WithDefaultExtension(const QString& path, const QString& extension)
{
    // "C:/logs/trip" with "kvb" or ".kvb" gives "C:/logs/trip.kvb"; "trip.txt" is kept as it is.
    if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + (extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension);
}

bool CDocument::DoFileSave()
{
    return DoSave(m_path);
}

bool CDocument::DoSave(const QString& givenPath)
{
    QString path = givenPath;
    // Only an empty path asks for a name; for a given path the default extension is added only to
    // a name that was asked for.
    if (path.isEmpty()) {
        if (saveAsFn()) {
            path = saveAsFn()(this);
        } else {
            QString filter;
            QString ext;
            if (m_template) {
                filter = m_template->GetDocString(CDocTemplate::FilterName);
                ext = m_template->GetDocString(CDocTemplate::FilterExt);
            }
            // A saved document suggests its own path; a new one its title in
            // the folder last used. A name typed without an extension gets
            // the document type's.
            const QString start = m_path.isEmpty() ? marlog::ui::FileDialogStart(m_title + ext) : m_path;
            QFileDialog dialog(marlog::ui::MainWindow(), QStringLiteral("Save As"), QFileInfo(start).path(), filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext);
            dialog.selectFile(QFileInfo(start).fileName());
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                path = dialog.selectedFiles().constFirst();
            marlog::ui::RememberFileDialogFolder(path);
        }
        if (path.isEmpty())
            return false;
        if (m_template)
            path = WithDefaultExtension(path, m_template->GetDocString(CDocTemplate::FilterExt));
    }
    // A name no file can have is refused before anything is written.
    if (const QString fault = FileNameFault(path); !fault.isEmpty()) {
        // NUL characters are shown as \0 so the message text stays readable.
        QString shown = path;
        shown.replace(QChar(0), QStringLiteral("\\0"));
        MessageBox(QStringLiteral("The document cannot be saved as\n") + FileFailureLines(shown, fault),
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!OnSaveDocument(path))
        return false;
    // The path is set only after a successful write; this also adds it to the recent files.
    SetPathName(path);
    return true;
}

// Parts missing from the template string read as empty through GetDocString.
CDocTemplate::CDocTemplate(int resourceId, const QString& templateString, DocumentFactory makeDocument,
                           FrameFactory makeFrame)
    : m_resourceId(resourceId)
    , m_strings(templateString.split(QLatin1Char('\n')))
    , m_makeDocument(std::move(makeDocument))
    , m_makeFrame(std::move(makeFrame))
{
}

CDocTemplate::~CDocTemplate()
{
    // Clears each document's back-pointer so a document closed later does not call back into a
    // destroyed template.
    for (CDocument* d : m_documents)
        d->m_template = nullptr;
}

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    return int(index) < m_strings.size() ? m_strings[int(index)] : QString();
}

CDocument* CDocTemplate::OpenDocumentFile(const QString& path)
{
    if (!m_makeDocument)
        return nullptr;
    // The document is registered before it is filled, so the failure paths below can unregister
    // it.
    CDocument* doc = m_makeDocument();
    if (!doc)
        return nullptr;
    doc->m_template = this;
    m_documents.append(doc);
    bool made;
    if (path.isEmpty()) {
        // The counter only grows, also when OnNewDocument fails. With the document name "Log", the
        // first two new documents are "Log1" and "Log2".
        ++m_untitledCount;
        const QString name = GetDocString(DocName);
        doc->SetTitle((name.isEmpty() ? QStringLiteral("Untitled") : name) + QString::number(m_untitledCount));
        made = doc->OnNewDocument();
    } else {
        made = doc->OnOpenDocument(path);
        if (made)
            doc->SetPathName(path);
    }
    if (!made) {
        // No frame exists yet, so the document is deleted at once instead of through
        // OnCloseDocument.
        RemoveDocument(doc);
        doc->m_template = nullptr;
        delete doc;
        return nullptr;
    }
    if (m_makeFrame) {
        QWidget* frame = m_makeFrame(doc);
        if (!frame) {
            // OnCloseDocument unregisters the document and deletes it later.
            doc->OnCloseDocument();
            return nullptr;
        }
        doc->AddFrame(frame);
        // Only views that the frame factory attached get OnInitialUpdate. Without a frame factory,
        // no view gets it.
        for (CView* v : doc->GetViews())
            v->OnInitialUpdate();
    }
    return doc;
}

QWidget* CDocTemplate::CreateNewFrame(CDocument* document)
{
    return m_makeFrame ? m_makeFrame(document) : nullptr;
}

bool CDocTemplate::SaveAllModified()
{
    // Iterates over a copy because saving can change the list. It stops at the first refusal;
    // documents saved before it stay saved.
    for (CDocument* d : QList<CDocument*>(m_documents))
        if (!d->SaveModified())
            return false;
    return true;
}

void CDocTemplate::CloseAllDocuments()
{
    // Iterates over a copy because each OnCloseDocument removes its document from m_documents.
    for (CDocument* d : QList<CDocument*>(m_documents))
        d->OnCloseDocument();
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    m_documents.removeOne(document);
}
