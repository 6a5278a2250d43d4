/*
 * Implements the application object, the command-line parser, the placeholder frame and document
 * window built when no frame hooks are set, and the profile-backed recent-file list and
 * tip-of-the-day counters. InitInstance runs start-up once, in order, and keeps the parsed command
 * line in m_cmdInfo, which ProcessShellCommand and ShowStartupTip read later. Record documents
 * open only through the record template, and OpenDocumentFile first looks for one already open
 * under the same absolute path. Profile values live under the current user's ProfileKey; the
 * start-up scheme under StartupKey sets the global g_bEmptyDocument, which decides between a first
 * document and the start menu.
 */
#include "marlogapp.h"

#include "components/registerdatacomponents.h"
#include "document/marlogdoc.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/filedialogfolder.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "station/stationclasses.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that object,
// so instance() gives the most recently constructed live application or null.
CMarlogApp* g_app = nullptr;

const char* const kRecordTemplateString = "Date Reading Program 7413\nUntitled\nMarlog Document\nMarlog Document "
                                          "(*.kvb)\n.kvb\nMarlog.Document\nMarlog Document";
const char* const kStartupTemplateString = "Startup view\n\n\n\n\n\n\n\n";
const char* const kRecentSection = "Recent File List";

// Stand-ins until the real frame pieces plug in: a workbook frame that asks
// every document before it closes, and a document window that closes its
// document.
class PlaceholderFrame : public QMainWindow {
public:
    PlaceholderFrame()
    {
        setWindowTitle(QString::fromLatin1(MarlogCaption));
        // CreateRecordFrame finds this tabbed area through centralWidget() and adds the document
        // windows to it.
        auto* workbook = new QMdiArea(this);
        workbook->setViewMode(QMdiArea::TabbedView);
        setCentralWidget(workbook);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        CMarlogApp* app = CMarlogApp::instance();
        // The close is vetoed when SaveAllModified reports false; documents are closed only once
        // that check has passed. With no application or no record template the window simply
        // closes.
        if (app && app->RecordTemplate() && !app->RecordTemplate()->SaveAllModified()) {
            event->ignore();
            return;
        }
        if (app && app->RecordTemplate())
            app->RecordTemplate()->CloseAllDocuments();
        event->accept();
    }
};

// Acts both as the MDI child and as the document's view, so the document lists it among its views
// and its title follows titleChanged.
class PlaceholderDocWindow : public QMdiSubWindow, public CView {
public:
    explicit PlaceholderDocWindow(CMarlogDoc* doc)
    {
        // The window is freed once closeEvent accepts the close; before that it has already been
        // taken out of the document's views.
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(new QWidget(this));
        doc->AddView(this);
        setWindowTitle(doc->GetTitle());
        connect(doc, &CDocument::titleChanged, this, &QWidget::setWindowTitle);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        CDocument* doc = GetDocument();
        // When SaveModified refuses, the window and the document stay as they were; otherwise the
        // view is detached first and the document closed after it.
        if (doc && !doc->SaveModified()) {
            event->ignore();
            return;
        }
        event->accept();
        if (doc) {
            doc->RemoveView(this);
            doc->OnCloseDocument();
        }
    }
};

RegistryKey ProfileSection(const QString& section)
{
    RegistryKey key;
    // Uses create rather than open because the writers need the section to exist; GetProfileInt
    // opens instead and falls back to its default.
    key.create(Hive::CurrentUser, QString::fromLatin1(CMarlogApp::ProfileKey) + QLatin1Char('\\') + section);
    return key;
}

// Runs `then` once no modal window is up: at once when none is, otherwise
// after the last one open has closed.
void AfterModalWindows(QObject* context, const std::function<void()>& then);

class ModalWindowWatch : public QObject {
public:
    // Parented to `context`, so the watch and its pending callback go away with that object. Both
    // hiding and destruction of the modal window count as its closing.
    ModalWindowWatch(QWidget* modal, QObject* context, std::function<void()> then)
        : QObject(context)
        , m_modal(modal)
        , m_then(std::move(then))
    {
        modal->installEventFilter(this);
        connect(modal, &QObject::destroyed, this, &ModalWindowWatch::Closed);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            Closed();
        return false;
    }

private:
    void Closed()
    {
        // Hide and destroyed can both arrive for the same window; the flag keeps the callback from
        // being scheduled twice.
        if (m_closed)
            return;
        m_closed = true;
        // m_modal is null here when the window was destroyed rather than hidden.
        if (m_modal)
            m_modal->removeEventFilter(this);
        // Once the window has left the modal ones; another may be up.
        QObject* context = parent();
        // Deferred one event-loop turn so the closing window is no longer reported as the active
        // modal one; the re-check then either runs `then` or watches the next modal window. The
        // callback is copied into the lambda because this object is deleted right after.
        QTimer::singleShot(0, context, [context, then = m_then] { AfterModalWindows(context, then); });
        deleteLater();
    }

    QPointer<QWidget> m_modal;
    std::function<void()> m_then;
    bool m_closed = false;
};

void AfterModalWindows(QObject* context, const std::function<void()>& then)
{
    // Example: a box shown during start-up delays the callback; if a second box opens as the first
    // closes, the callback waits for that one too.
    if (QWidget* modal = QApplication::activeModalWidget())
        new ModalWindowWatch(modal, context, then);
    else
        then();
}

} // namespace

MarlogCommandLine MarlogCommandLine::Parse(const QStringList& arguments)
{
    MarlogCommandLine cmd;
    bool print = false;
    bool printTo = false;
    QStringList params;
    for (const QString& arg : arguments) {
        if (arg == QLatin1String("--quit-after-start")) {
            cmd.quitAfterStart = true;
            continue;
        }
        // A slash argument is a switch only when no file of that name exists, so an existing
        // absolute path such as /home/u/a.kvb stays a file; a dash argument of two or more
        // characters is always a switch. Unknown switches are dropped.
        const bool flag = arg.size() > 1 && (arg.startsWith(QLatin1Char('/')) && !QFileInfo::exists(arg));
        const bool dashFlag = arg.startsWith(QLatin1Char('-')) && arg.size() > 1;
        if (flag || dashFlag) {
            // Switch names are compared in lower case, so "/NoLogo" and "-P" match.
            const QString name = arg.mid(1).toLower();
            if (name == QLatin1String("nologo"))
                cmd.showSplash = false;
            else if (name == QLatin1String("p"))
                print = true;
            else if (name == QLatin1String("pt"))
                printTo = true;
            continue;
        }
        params << arg;
    }
    // Only the first plain argument is the file, and the second is used only as the printer for
    // /pt. Example: "/p a.kvb" gives FilePrint on a.kvb; "/pt a.kvb P1" gives FilePrintTo with
    // printer P1. /pt wins when both switches appear, and without a plain argument the command
    // stays FileNew.
    if (!params.isEmpty()) {
        cmd.fileName = params[0];
        cmd.shellCommand = printTo ? FilePrintTo : print ? FilePrint : FileOpen;
        if (printTo && params.size() > 1)
            cmd.printerName = params[1];
    }
    return cmd;
}

CMarlogApp::CMarlogApp(QObject* parent) : QObject(parent)
{
    g_app = this;
}

CMarlogApp::~CMarlogApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CMarlogApp* CMarlogApp::instance()
{
    return g_app;
}

CMarlogApp::Hooks& CMarlogApp::hooks()
{
    // One function-local Hooks table for the whole program, built on first use, so hooks can be
    // filled before InitInstance.
    static Hooks h;
    return h;
}

bool CMarlogApp::InitInstance()
{
    // 1. Command line; the splash follows its indication.
    m_cmdInfo = MarlogCommandLine::Parse(Arguments());
    if (hooks().enableSplash)
        hooks().enableSplash(m_cmdInfo.showSplash);
    // 3. Profile root and the recent-file list.
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane Instruments"));
    QCoreApplication::setApplicationName(QStringLiteral("Marlog"));
    LoadRecentFiles();
    // Documents report their message boxes and saved paths through these callbacks, so they reach
    // DoMessageBox and the recent-file list.
    CDocument::SetMessageBoxFunction([this](const QString& text, unsigned style) { return DoMessageBox(text, style); });
    CDocument::SetRecentFileFunction([this](const QString& path) { AddToRecentFileList(path); });
    // 5. The component runtime: the classes linked into the program.
    if (hooks().initComponentRuntime) {
        // A set hook replaces the default class registration entirely, and its false ends start-up
        // without any message.
        if (!hooks().initComponentRuntime())
            return false;
    } else {
        RegisterDataComponentClasses();
        RegisterStationClasses();
    }
    // 7. Start-up scheme.
    ReadStartupScheme();
    // 8. Document templates, record document first.
    m_recordTemplate = std::make_unique<CDocTemplate>(
        RecordTemplateId, QString::fromLatin1(kRecordTemplateString), [] { return new CMarlogDoc; },
        [this](CDocument* doc) { return CreateRecordFrame(static_cast<CMarlogDoc*>(doc)); });
    // No document factory; the window comes only from the createStartupFrame hook, and without it
    // the frame lambda returns null.
    m_startupTemplate = std::make_unique<CDocTemplate>(StartupTemplateId, QString::fromLatin1(kStartupTemplateString),
                                                       nullptr, [](CDocument*) -> QWidget* {
                                                           return hooks().createStartupFrame ? hooks().createStartupFrame()
                                                                                             : nullptr;
                                                       });
    // 9. The main frame.
    QMainWindow* frame = hooks().createMainFrame ? hooks().createMainFrame(*this) : CreatePlaceholderFrame();
    if (!frame)
        return false;
    m_mainFrame = frame;
    marlog::ui::SetMainWindow(frame);
    marlog::ui::SetProgramCaption(QString::fromLatin1(MarlogCaption));
    // 10. The registry of open documents.
    if (!g_pDataInterfaces) {
        void* p = nullptr;
        if (!CreateComObject(QString::fromLatin1(KVBDataInterfaceProgId), IKVBDataInterface::iid, &p) || !p) {
            DoMessageBox(QStringLiteral("Cannot create KVBDataInterfaces COM\nCOM possibly not registered"),
                         MB_OK | MB_ICONERROR);
            return false;
        }
        g_pDataInterfaces = static_cast<IKVBDataInterface*>(p);
    }
    // 11. The command line again; without the empty-document scheme a bare
    //     start opens no document.
    m_cmdInfo = MarlogCommandLine::Parse(Arguments());
    // The re-read resets the shell command, so a bare start becomes FileNew only under the
    // empty-document scheme.
    if (!g_bEmptyDocument && m_cmdInfo.shellCommand == MarlogCommandLine::FileNew)
        m_cmdInfo.shellCommand = MarlogCommandLine::FileNothing;
    // 12. The shell command.
    if (!ProcessShellCommand(m_cmdInfo))
        return false;
    // 13.
    frame->showMaximized();
    frame->update();
    // 14. The first document's port, or the start menu.
    if (g_bEmptyDocument) {
        // The start-up document's window was made before the frame showed:
        // it becomes the active window now, so that its commands reach it.
        ActivateFirstRecordWindow();
        // The default port is attached only when the shell command above produced a record
        // document.
        if (HasRecordWindow() && hooks().attachDefaultPort)
            hooks().attachDefaultPort();
    } else {
        QWidget* startup = m_startupTemplate->CreateNewFrame(nullptr);
        if (startup) {
            m_pStartupFrame = startup;
            startup->setWindowTitle(QStringLiteral("Startup Menu"));
            // The MDI window around the menu fills the workbook.
            QWidget* window = startup;
            // The start menu may sit inside an MDI child; that child is maximised so the menu
            // fills the workbook.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(startup->parentWidget()))
                window = sub;
            window->showMaximized();
        }
        frame->update();
        // Pane 1 with resetToReady false, so this hint stays until something replaces it.
        if (hooks().showStatusText)
            hooks().showStatusText(1, QStringLiteral("See \"Help\" for how to start..."), false);
    }
    return true;
}

QStringList CMarlogApp::Arguments() const
{
    // mid(1) drops the program name from the process arguments.
    return m_ownArguments ? m_arguments : QCoreApplication::arguments().mid(1);
}

int CMarlogApp::ExitInstance()
{
    // Documents close first, while the frame and the registry of open documents still exist.
    if (m_recordTemplate)
        m_recordTemplate->CloseAllDocuments();
    // The frame goes before the registry of open documents: its Control
    // Center stores the station library and its tools let go of the stores.
    if (m_mainFrame) {
        // The global main window is cleared only when it still names this frame.
        if (marlog::ui::MainWindow() == m_mainFrame)
            marlog::ui::SetMainWindow(nullptr);
        delete m_mainFrame.data();
    }
    if (g_pDataInterfaces) {
        g_pDataInterfaces->Release();
        g_pDataInterfaces = nullptr;
    }
    return 0;
}

void CMarlogApp::ReadStartupScheme()
{
    RegistryKey key;
    // A missing key is created first. Only the value 1 turns the empty-document scheme on; any
    // other value turns it off, and a missing value is written back as 0.
    if (!key.open(Hive::CurrentUser, QString::fromLatin1(StartupKey), false))
        key.create(Hive::CurrentUser, QString::fromLatin1(StartupKey));
    if (const auto value = key.dword(QStringLiteral("EmptyDocument"))) {
        g_bEmptyDocument = *value == 1 ? TRUE : FALSE;
    } else {
        g_bEmptyDocument = FALSE;
        key.setDword(QStringLiteral("EmptyDocument"), 0);
    }
    key.close();
}

bool CMarlogApp::ProcessShellCommand(const MarlogCommandLine& cmd)
{
    switch (cmd.shellCommand) {
    case MarlogCommandLine::FileNew:
        // An empty path makes a new untitled document.
        return m_recordTemplate->OpenDocumentFile(QString()) != nullptr;
    case MarlogCommandLine::FileOpen:
        return OpenDocumentFile(cmd.fileName) != nullptr;
    case MarlogCommandLine::FilePrint:
    case MarlogCommandLine::FilePrintTo: {
        // The file opens, prints on the application printer and the
        // program ends once its event loop starts.
        CDocument* doc = OpenDocumentFile(cmd.fileName);
        // A missing printDocument hook counts as a failed print, and start-up ends.
        if (!doc || !hooks().printDocument || !hooks().printDocument(doc, cmd.printerName))
            return false;
        // The quit is queued, so it takes effect once the event loop runs after InitInstance has
        // returned true.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        return true;
    }
    case MarlogCommandLine::FileNothing:
        return true;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

QMainWindow* CMarlogApp::CreatePlaceholderFrame()
{
    return new PlaceholderFrame;
}

QWidget* CMarlogApp::CreateRecordFrame(CMarlogDoc* document)
{
    if (hooks().createRecordFrame)
        return hooks().createRecordFrame(document);
    // Without a workbook the window is returned unparented and is not shown.
    auto* workbook = m_mainFrame ? qobject_cast<QMdiArea*>(m_mainFrame->centralWidget()) : nullptr;
    auto* window = new PlaceholderDocWindow(document);
    if (workbook) {
        workbook->addSubWindow(window);
        window->showMaximized();
    }
    return window;
}

void CMarlogApp::ActivateFirstRecordWindow()
{
    if (!m_recordTemplate || m_recordTemplate->GetDocuments().isEmpty())
        return;
    // Only the first document's frames are searched; the first one inside an MDI area becomes the
    // active window.
    for (QWidget* window : m_recordTemplate->GetDocuments().constFirst()->GetFrames()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea()) {
            sub->mdiArea()->setActiveSubWindow(sub);
            return;
        }
    }
}

bool CMarlogApp::HasRecordWindow() const
{
    return m_recordTemplate && !m_recordTemplate->GetDocuments().isEmpty();
}

int CMarlogApp::DoMessageBox(const QString& text, unsigned type)
{
    // Any flag above the button bits, such as an icon, lifts the value over 5 and leaves it alone:
    // MB_OK|MB_ICONERROR keeps its error icon, MB_YESNO (4) gets the warning icon.
    if (type <= 5)
        type |= MB_ICONWARNING;
    return marlog::ui::ShowMessageBox(text, QString::fromLatin1(MarlogCaption), type, nullptr,
                                      marlog::ui::WithoutOwner::NotShown);
}


void CMarlogApp::CloseStartupFrame()
{
    if (m_pStartupFrame) {
        // The start menu sits in an MDI window of the workbook: that window
        // goes, not only the menu inside it.
        QWidget* window = m_pStartupFrame;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            window = sub;
        // The pointer is cleared before close(), so a second call during or after the close does
        // nothing.
        m_pStartupFrame = nullptr;
        window->close();
    }
}

void CMarlogApp::OnFileNew()
{
    CloseStartupFrame();
    // Decided before opening, because HasRecordWindow is true afterwards; the port attaches only
    // to the first record document under the empty-document scheme.
    const bool attach = g_bEmptyDocument && !HasRecordWindow();
    if (m_recordTemplate->OpenDocumentFile(QString()) && attach && hooks().attachDefaultPort)
        hooks().attachDefaultPort();
}

void CMarlogApp::OnFileOpen()
{
    CloseStartupFrame();
    QString path;
    if (hooks().askOpenFileName)
        path = hooks().askOpenFileName();
    else
        path = QFileDialog::getOpenFileName(m_mainFrame, QStringLiteral("Open"), marlog::ui::FileDialogFolder(),
                                            QStringLiteral("Marlog Document (*.kvb);;All Files (*)"));
    marlog::ui::RememberFileDialogFolder(path);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

void CMarlogApp::OnOpenRecentFile(int index)
{
    CloseStartupFrame();
    if (index < 0 || index >= m_recentFiles.size())
        return;
    // An entry that fails to open is dropped from the list and from the profile.
    if (!OpenDocumentFile(m_recentFiles[index]))
        RemoveFromRecentFileList(index);
}

CDocument* CMarlogApp::OpenDocumentFile(const QString& path)
{
    // A document that is open already is only brought forward.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (CDocument* doc : m_recordTemplate->GetDocuments()) {
        if (doc->GetPathName() == absolute) {
            // Every frame of the matching document is shown and activated.
            for (QWidget* f : doc->GetFrames()) {
                f->show();
                f->activateWindow();
            }
            return doc;
        }
    }
    return m_recordTemplate->OpenDocumentFile(path);
}

void CMarlogApp::LoadRecentFiles()
{
    m_recentFiles.clear();
    RegistryKey key = ProfileSection(QString::fromLatin1(kRecentSection));
    // Reads File1 to File6; missing or empty values are skipped, so later entries move up.
    for (int i = 1; i <= RecentFileCount; ++i) {
        const auto value = key.string(QStringLiteral("File%1").arg(i));
        if (value && !value->isEmpty())
            m_recentFiles << *value;
    }
}

void CMarlogApp::SaveRecentFiles()
{
    RegistryKey key = ProfileSection(QString::fromLatin1(kRecentSection));
    // Writes File1 up to the list's size and deletes the remaining numbered values, so a shorter
    // list leaves no old entries behind.
    for (int i = 1; i <= RecentFileCount; ++i) {
        if (i <= m_recentFiles.size())
            key.setString(QStringLiteral("File%1").arg(i), m_recentFiles[i - 1]);
        else
            key.deleteValue(QStringLiteral("File%1").arg(i));
    }
}

void CMarlogApp::AddToRecentFileList(const QString& path)
{
    // A path already listed moves to the front instead of appearing twice; with six entries held,
    // adding a seventh drops the oldest.
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > RecentFileCount)
        m_recentFiles.removeLast();
    SaveRecentFiles();
}

void CMarlogApp::RemoveFromRecentFileList(int index)
{
    if (index < 0 || index >= m_recentFiles.size())
        return;
    m_recentFiles.removeAt(index);
    SaveRecentFiles();
}

int CMarlogApp::GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    RegistryKey key;
    // A missing section gives the default; NextTipOfDay passes -1 to detect values never written.
    if (!key.open(Hive::CurrentUser, QString::fromLatin1(ProfileKey) + QLatin1Char('\\') + section))
        return defaultValue;
    const auto value = key.dword(entry);
    return value ? int(*value) : defaultValue;
}

void CMarlogApp::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    // Stored as an unsigned DWORD and read back through int, so -1 goes in as 0xFFFFFFFF and comes
    // out as -1 again.
    ProfileSection(section).setDword(entry, std::uint32_t(value));
}

int CMarlogApp::NextTipOfDay(int* tipIndex, bool* show, int tipCount)
{
    const QString section = QStringLiteral("TipOfDay");
    const int showValue = GetProfileInt(section, QStringLiteral("Show"), -1);
    // First run: Show is missing, so tips are turned on and counting starts at tip 0.
    if (showValue == -1) {
        WriteProfileInt(section, QStringLiteral("Show"), 1);
        WriteProfileInt(section, QStringLiteral("TipNumber"), 0);
        *show = true;
        *tipIndex = 0;
        return 1;
    }
    if (showValue == 0) {
        *show = false;
        *tipIndex = 0;
        return 1;
    }
    *show = true;
    // Example with tipCount 10: stored 3 shows tip 3 and stores 4; stored 10 (out of range) shows
    // tip 0 and stores 1; a missing number shows tip 0 and stores 0.
    const int n = GetProfileInt(section, QStringLiteral("TipNumber"), -1);
    if (n == -1) {
        *tipIndex = 0;
        WriteProfileInt(section, QStringLiteral("TipNumber"), 0);
    } else if (n >= 0 && n < tipCount) {
        *tipIndex = n;
        WriteProfileInt(section, QStringLiteral("TipNumber"), n + 1);
    } else {
        *tipIndex = 0;
        WriteProfileInt(section, QStringLiteral("TipNumber"), 1);
    }
    return 1;
}

void CMarlogApp::OnAppAbout()
{
    if (hooks().runAboutBox)
        hooks().runAboutBox();
}

void CMarlogApp::OnShowTipOfDay()
{
    // Show is set to 1 before the dialog, so asking for a tip turns start-up tips back on; with
    // the hook, the dialog's check then decides.
    WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), 1);
    if (hooks().runTipDialog)
        WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), hooks().runTipDialog() ? 1 : 0);
}

void CMarlogApp::ShowStartupTip()
{
    // A start that only prints a file ("/p", "/pt") shows no tip: it would
    // cover what the print has to say, and the program ends after it.
    if (m_cmdInfo.shellCommand == MarlogCommandLine::FilePrint
        || m_cmdInfo.shellCommand == MarlogCommandLine::FilePrintTo)
        return;
    // A box the start-up put up (the default port's) is read first: the
    // tip would open over it and hide its buttons.
    AfterModalWindows(this, [] {
        // Runs later, possibly after start-up has finished, and writes the dialog's check back as
        // Show.
        if (hooks().runTipDialog)
            WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), hooks().runTipDialog() ? 1 : 0);
    });
}
