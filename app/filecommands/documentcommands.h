#pragma once
// The File menu's commands on the active document: Save As, Close and
// "Send document as mail...".
#include <QString>

class CFrameDocument;
class QWidget;

// Save As: asks for a new name and saves there; the document then lives
// under the new name. False when cancelled or not saved.
bool SaveDocumentAs(CFrameDocument* document);
// Close: asks to save a modified document, then closes it with all its
// windows. False when the user cancelled.
bool CloseDocument(CFrameDocument* document);
// Opens the desktop's mail program with the document attached. A document
// with unsaved changes (or never saved) is attached as a copy written for
// the mail; the document itself, its name and its modified state stay as
// they were. False when nothing could be attached; a mail that fails
// later (no mail program) is told to the user naming the document.
bool SendDocumentAsMail(CFrameDocument* document, QWidget* parent);
// The folder the copies for mail are written to.
QString MailCopyFolder();
