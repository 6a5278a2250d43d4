/*
 * Runs Save As, Close and "Send document as mail" on a document window's document. Each command
 * first casts the frame document to the platform's CDocument and returns false when the document
 * is null or of another kind. Sending first picks a file to attach. That is the saved file when
 * the document is unmodified and still on disk; otherwise it is a copy serialized into the mail
 * cache folder. The file then goes to SendDesktopMail, whose later failure is shown to the user
 * against a guarded parent.
 */
#include "filecommands/documentcommands.h"

#include "childframe/framedocument.h"
#include "document/appglobals.h"
#include "mail/desktopmail.h"

#include "platform/archive.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {
// Every message these commands show carries the program caption.
void Message(const QString& text, unsigned style, QWidget* parent)
{
    marlog::ui::ShowMessageBox(text, QString::fromLatin1(MarlogCaption), style, parent);
}

// The file to attach: the saved file itself, or a copy of the document as
// it is now when it has changes or no file yet. Empty when the copy could
// not be written.
QString AttachmentOf(CDocument* document, QWidget* parent)
{
    // The saved file is attached only when all three hold: the document is unmodified, it has a
    // path, and that path still names a regular file. A file deleted since saving falls through to
    // the copy.
    if (!document->IsModified() && !document->GetPathName().isEmpty()
        && QFileInfo(document->GetPathName()).isFile())
        return document->GetPathName();
    // The copy takes its name from the last path part of the title, with ".kvb" added when
    // missing. For example, "Survey" becomes "Survey.kvb", while "a.KVB" stays as it is.
    QString name = QFileInfo(document->GetTitle()).fileName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    if (!name.endsWith(QLatin1String(".kvb"), Qt::CaseInsensitive))
        name += QStringLiteral(".kvb");
    const QString folder = MailCopyFolder();
    // The result of mkpath is not checked; a folder that cannot be made shows up as a failed write
    // below.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QString error;
    // Only the archive is written here, not the document's own save path. The write succeeds only
    // when both the archive reports ok and WriteFileAtomically succeeds.
    const bool written = WriteFileAtomically(
        path,
        [document](Archive& ar) {
            document->Serialize(ar);
            return ar.ok();
        },
        &error);
    // The user is told why the copy failed, and the empty result tells the caller to send nothing.
    if (!written) {
        Message(SaveFailureText(path, error), MB_OK | MB_ICONEXCLAMATION, parent);
        return QString();
    }
    return path;
}
} // namespace

QString MailCopyFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("mail"));
}

bool SaveDocumentAs(CFrameDocument* document)
{
    auto* doc = dynamic_cast<CDocument*>(document);
    // For a document this returns whatever DoSave returns.
    return doc && doc->DoSave(QString());
}

bool CloseDocument(CFrameDocument* document)
{
    auto* doc = dynamic_cast<CDocument*>(document);
    // When SaveModified returns false, for example because the user cancelled, the document stays
    // open and nothing is closed.
    if (!doc || !doc->SaveModified())
        return false;
    doc->OnCloseDocument();
    return true;
}

bool SendDocumentAsMail(CFrameDocument* document, QWidget* parent)
{
    auto* doc = dynamic_cast<CDocument*>(document);
    if (!doc)
        return false;
    const QString attachment = AttachmentOf(doc, parent);
    if (attachment.isEmpty())
        return false;
    // The subject is the attached file's name. No recipient is set, so the user fills one in
    // inside the mail program.
    DesktopMail mail;
    mail.subject = QFileInfo(attachment).fileName();
    mail.attachments << attachment;
    // The title and a guarded parent are captured because a failure can be reported after this
    // call has returned. If the parent is gone by then, the message box gets a null owner.
    const QString name = doc->GetTitle();
    QPointer<QWidget> owner(parent);
    SendDesktopMail(mail, [name, owner] {
        Message(QStringLiteral("Email support not found.\nUse other means to send \"%1\".").arg(name),
            MB_OK | MB_ICONINFORMATION, owner.data());
    });
    // True means the mail was handed on, not that it was sent.
    return true;
}
