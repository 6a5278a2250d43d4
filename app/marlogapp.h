#pragma once
// CMarlogApp: the application object of Marlog. It brings the program up
// in a fixed order (command line, profile with the recent-file list,
// component runtime, start-up scheme, document templates, main frame, the
// one registry of open documents, shell command, first document or start
// menu), routes File New, File Open and the recent files, shows every
// message box with the program's caption, and releases the registry of
// open documents last at exit.
//
// The main frame, the record document's window, the start menu, the
// splash, the tip of the day and the About box are built by their own
// pieces of the program; they plug in through hooks() before
// InitInstance runs. Without them a plain placeholder frame stands in.
#include "document/appglobals.h"
#include "platform/ui/document.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CMarlogDoc;

// The shell command of the command line.
struct MarlogCommandLine {
    enum Command { FileNew, FileOpen, FilePrint, FilePrintTo, FileNothing };
    Command shellCommand = FileNew;
    QString fileName;
    QString printerName;
    bool showSplash = true;
    // --quit-after-start: leave the event loop right after start-up.
    bool quitAfterStart = false;

    // Arguments without the program name: a file opens it ("/p file"
    // prints it, "/pt file printer" prints it there); "/nologo" (or
    // "-nologo") hides the splash.
    static MarlogCommandLine Parse(const QStringList& arguments);
};

class CMarlogApp : public QObject {
    Q_OBJECT
public:
    // Program version and build, shown by the About box.
    static constexpr const char* ProgramVersion = "1.00";
    static constexpr int ProgramBuild = 87;
    static constexpr int RecentFileCount = 6;
    static constexpr int RecordTemplateId = 104;
    static constexpr int StartupTemplateId = 146;

    explicit CMarlogApp(QObject* parent = nullptr);
    ~CMarlogApp() override;
    static CMarlogApp* instance();

    // What the other pieces of the program plug in. Every hook may stay
    // empty.
    struct Hooks {
        // The splash is enabled (or not) while the command line is read;
        // it shows itself when the main frame is created.
        std::function<void(bool enabled)> enableSplash;
        // Builds the main frame (toolbar, status bar, Control Center,
        // splash). Null = the frame could not be loaded.
        std::function<QMainWindow*(CMarlogApp& app)> createMainFrame;
        // The window of a record document (child frame with its raw data
        // view), shown inside the main frame. Null = not created.
        std::function<QWidget*(CMarlogDoc* document)> createRecordFrame;
        // The start menu window (without a document).
        std::function<QWidget*()> createStartupFrame;
        // CMarlogView::AttachDefaultPort on the active view, when there is one.
        std::function<void()> attachDefaultPort;
        // Status text in a pane of the main frame; permanent unless
        // resetToReady (then back to "Ready" after 2000 ms).
        std::function<void(int pane, const QString& text, bool resetToReady)> showStatusText;
        // The tip-of-the-day dialog, run modally; returns its show check.
        std::function<bool()> runTipDialog;
        std::function<void()> runAboutBox;
        // Asks for a ".kvb" file to open; empty = cancelled.
        std::function<QString()> askOpenFileName;
        // Prints a document on the application printer (the shell's print
        // command); the printer name is empty for the current printer.
        // False when it could not be printed.
        std::function<bool(CDocument* document, const QString& printerName)> printDocument;
        // Initialises the component runtime (makes the linked classes
        // creatable); false ends start-up without a message. Default: the
        // data components and the station classes.
        std::function<bool()> initComponentRuntime;
    };
    static Hooks& hooks();

    bool InitInstance();
    int ExitInstance();
    // The arguments InitInstance reads (without the program name); default:
    // the process's command line.
    void SetCommandLine(const QStringList& arguments) { m_arguments = arguments; m_ownArguments = true; }

    // Every message box of the program: the caption "Data Reading Program
    // 7413"; a type without an icon (5 or less) gets the warning icon. Not
    // shown (0) while there is no main window.
    int DoMessageBox(const QString& text, unsigned type);

    void OnFileNew();
    void OnFileOpen();
    // Index 0 is the newest entry.
    void OnOpenRecentFile(int index);
    // The About box (through its hook).
    void OnAppAbout();
    void OnShowTipOfDay();
    void ShowStartupTip();
    // The next tip to show and whether tips show at start-up (profile
    // section "TipOfDay"). Returns 1.
    int NextTipOfDay(int* tipIndex, bool* show, int tipCount);

    CDocument* OpenDocumentFile(const QString& path);
    CDocTemplate* RecordTemplate() const { return m_recordTemplate.get(); }
    CDocTemplate* StartupTemplate() const { return m_startupTemplate.get(); }
    QMainWindow* MainFrame() const { return m_mainFrame.data(); }
    QWidget* StartupFrame() const { return m_pStartupFrame.data(); }
    void CloseStartupFrame();

    const QStringList& RecentFiles() const { return m_recentFiles; }
    void AddToRecentFileList(const QString& path);
    void RemoveFromRecentFileList(int index);

    // Profile values under HKCU "Software\Tolvane Instruments\Marlog".
    static int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
    static void WriteProfileInt(const QString& section, const QString& entry, int value);

    static constexpr const char* StartupKey = "SOFTWARE\\Tolvane Instruments\\KVB Reader 7413\\Startup";
    static constexpr const char* ProfileKey = "Software\\Tolvane Instruments\\Marlog";

private:
    void ReadStartupScheme();
    void LoadRecentFiles();
    void SaveRecentFiles();
    bool ProcessShellCommand(const MarlogCommandLine& cmd);
    QMainWindow* CreatePlaceholderFrame();
    QWidget* CreateRecordFrame(CMarlogDoc* document);
    bool HasRecordWindow() const;
    void ActivateFirstRecordWindow();

    QStringList Arguments() const;

    MarlogCommandLine m_cmdInfo;
    QStringList m_arguments;
    bool m_ownArguments = false;
    std::unique_ptr<CDocTemplate> m_recordTemplate;
    std::unique_ptr<CDocTemplate> m_startupTemplate;
    QPointer<QMainWindow> m_mainFrame;
    QPointer<QWidget> m_pStartupFrame;
    QStringList m_recentFiles;
};
