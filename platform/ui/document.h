#pragma once
// The document framework: a document with its path, title, modified flag
// and views, and a document template that creates documents with their
// frame windows.
//
// Opening reads the whole file through Serialize on a loading archive; a
// document whose Serialize leaves the archive failed is not opened and the
// framework reports "Failed to open document." with the file's path and
// why (what the document set with SetLoadFailure, else the archive's
// error). Saving writes through WriteFileAtomically, so a failed save
// leaves the old file as it was; the framework then reports "Failed to
// save document." with the file's path and the reason the save gave.
#include "platform/archive.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CDocTemplate;
class CDocument;

// The framework's message for a file that could not be opened: "Failed to
// open document.", the file's full path and why.
QString OpenFailureText(const QString& path, const QString& why);
// The same for a file that could not be saved: "Failed to save document.",
// the file's full path and why.
QString SaveFailureText(const QString& path, const QString& why);

// The path with the extension (".kvb") added when its file name has none,
// as a save dialog with a default suffix does; a name with an extension of
// its own keeps it.
QString WithDefaultExtension(const QString& path, const QString& extension);

// A view of a document: a window (or part of one) that shows it. Views
// register with their document and are told of changes through OnUpdate.
class CView {
public:
    virtual ~CView();
    CDocument* GetDocument() const { return m_document; }
    // Called by CDocument::UpdateAllViews for every view but the sender.
    virtual void OnUpdate(CView* sender, long hint, QObject* hintObject) { }
    // Called once when the view's frame is first shown.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

private:
    friend class CDocument;
    CDocument* m_document = nullptr;
};

class CDocument : public QObject {
    Q_OBJECT
public:
    explicit CDocument(QObject* parent = nullptr);
    ~CDocument() override;

    const QString& GetPathName() const { return m_path; }
    // Sets the path and the title (the file name); adds the path to the
    // recent-file list when addToRecent is true.
    void SetPathName(const QString& path, bool addToRecent = true);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    virtual bool IsModified() { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    void AddView(CView* view);
    void RemoveView(CView* view);
    const QList<CView*>& GetViews() const { return m_views; }
    void UpdateAllViews(CView* sender, long hint = 0, QObject* hintObject = nullptr);

    // Frame windows that show this document; destroyed when it closes.
    void AddFrame(QWidget* frame);
    QList<QWidget*> GetFrames() const;

    CDocTemplate* GetDocTemplate() const { return m_template; }

    // New document: DeleteContents, not modified. False ends creation.
    virtual bool OnNewDocument();
    // Reads the file through Serialize. False (after the error message) when
    // it cannot be read; the document is then discarded.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the file through Serialize. False when it was not written; the
    // old file stays.
    virtual bool OnSaveDocument(const QString& path);
    // Destroys the frames, removes the document from its template and
    // deletes it (later, from the event loop).
    virtual void OnCloseDocument();
    virtual void DeleteContents() { }
    // Stores or loads the document's content. Failures go into the
    // archive's error state.
    virtual void Serialize(Archive& archive) { }

    // Asks "Save changes to <title>?" when modified: Yes saves, No
    // discards, Cancel keeps the document open (false).
    virtual bool SaveModified();
    // Saves under the path, or under `path` when given.
    bool DoFileSave();
    bool DoSave(const QString& path);

    // Message boxes of the framework (and documents) go through this; the
    // program sets its own to show its caption. Default: the application
    // name as caption.
    using MessageBoxFn = std::function<int(const QString& text, unsigned style)>;
    static void SetMessageBoxFunction(MessageBoxFn fn);
    static int MessageBox(const QString& text, unsigned style);
    // Called with every path given to SetPathName(path, true).
    static void SetRecentFileFunction(std::function<void(const QString&)> fn);
    // Asks for a file name to save under; empty = cancelled. Default: a
    // file dialog. Tests replace it.
    static void SetSaveAsFunction(std::function<QString(CDocument*)> fn);

signals:
    void modifiedChanged(bool modified);
    void titleChanged(const QString& title);

protected:
    // Tells the framework that the failure of the running load or save was
    // reported already, so that it shows no second message.
    void MarkErrorReported() { m_errorReported = true; }
    // Why the running load failed, in the user's words, for the
    // framework's message.
    void SetLoadFailure(const QString& why) { m_loadFailure = why; }
    // Destroys the frame windows now (their views and everything in them).
    void DestroyFrames();

private:
    friend class CDocTemplate;
    QString m_path;
    QString m_title;
    bool m_modified = false;
    bool m_errorReported = false;
    QString m_loadFailure;
    bool m_closing = false;
    QList<CView*> m_views;
    QList<QPointer<QWidget>> m_frames;
    CDocTemplate* m_template = nullptr;
};

// Creates documents of one kind with their frames. The template string is
// the framework's: window title, document name, file type name, filter
// name, extension, registry file type id, registry file type name, joined
// by "\n".
class CDocTemplate {
public:
    enum DocStringIndex { WindowTitle, DocName, FileNewName, FilterName, FilterExt, RegFileTypeId, RegFileTypeName };
    using DocumentFactory = std::function<CDocument*()>;
    // Creates the frame (with its views) of a document, or of no document
    // (null); returns null when it cannot.
    using FrameFactory = std::function<QWidget*(CDocument*)>;

    CDocTemplate(int resourceId, const QString& templateString, DocumentFactory makeDocument,
                 FrameFactory makeFrame);
    ~CDocTemplate();

    int GetResourceId() const { return m_resourceId; }
    QString GetDocString(DocStringIndex index) const;
    void SetFrameFactory(FrameFactory makeFrame) { m_makeFrame = std::move(makeFrame); }

    // Empty path: a new document ("Untitled1", "Untitled2", ...). Otherwise
    // opens the file. The document's frame is created only after the
    // document was made; null when either failed (the document is gone).
    CDocument* OpenDocumentFile(const QString& path);
    // A frame without a document (for templates with no document class).
    QWidget* CreateNewFrame(CDocument* document);

    const QList<CDocument*>& GetDocuments() const { return m_documents; }
    // Asks each modified document to save; closes them all unless one was
    // cancelled (false).
    bool SaveAllModified();
    void CloseAllDocuments();

private:
    friend class CDocument;
    void RemoveDocument(CDocument* document);

    int m_resourceId;
    QStringList m_strings;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    QList<CDocument*> m_documents;
    int m_untitledCount = 0;
};
