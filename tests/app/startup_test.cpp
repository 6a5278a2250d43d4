// Start-up and shut-down of the program: the start-up scheme, the shell
// command, the registry of open documents, message boxes, the recent-file
// list and the tip-of-the-day bookkeeping.
#include "components/registerdatacomponents.h"
#include "document/appglobals.h"
#include "document/marlogdoc.h"
#include "marlogapp.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "station/stationclasses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Deletes the vendor's key under both spellings of the software root. Whatever an earlier test
// stored under either spelling is then gone.
void ClearRegistry()
{
    for (const char* path : { "SOFTWARE", "Software" }) {
        RegistryKey key;
        if (key.open(Hive::CurrentUser, QString::fromLatin1(path), false))
            key.deleteSubKey(QStringLiteral("Tolvane Instruments"));
    }
}
// Always creates the start-up key. Without a value it deletes only the EmptyDocument entry, so the
// "first start" row has the key but no value.
void SetEmptyDocument(std::optional<std::uint32_t> value)
{
    RegistryKey key;
    key.create(Hive::CurrentUser, QString::fromLatin1(CMarlogApp::StartupKey));
    if (value)
        key.setDword(QStringLiteral("EmptyDocument"), *value);
    else
        key.deleteValue(QStringLiteral("EmptyDocument"));
}
// Returns nothing when the key cannot be opened.
std::optional<std::uint32_t> EmptyDocumentValue()
{
    RegistryKey key;
    if (!key.open(Hive::CurrentUser, QString::fromLatin1(CMarlogApp::StartupKey)))
        return std::nullopt;
    return key.dword(QStringLiteral("EmptyDocument"));
}
} // namespace

class StartupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<marlog::ui::MessageBoxResponder> m_boxes;
    std::unique_ptr<CMarlogApp> m_app;
    // Holds files the tests write, such as the saved document and the broken file.
    QTemporaryDir m_dir;
    int m_startupFrames = 0;
    int m_attachments = 0;
    QStringList m_status;

    // Runs start-up with these arguments; the frame pieces are counted.
    bool Start(const QStringList& args)
    {
        // Each call builds a fresh application. Start returns InitInstance's result, which is
        // false when start-up ends early.
        m_app = std::make_unique<CMarlogApp>();
        m_app->SetCommandLine(args);
        return m_app->InitInstance();
    }
    // Zero when there is no record template, as after a start-up that failed before creating one.
    int Documents() const { return m_app->RecordTemplate() ? int(m_app->RecordTemplate()->GetDocuments().size()) : 0; }
    // Registers the component and station classes before building the document. It saves one
    // record to start.kvb and returns an empty path if OnNewDocument fails.
    QString SavedDocument()
    {
        const QString path = m_dir.filePath(QStringLiteral("start.kvb"));
        RegisterDataComponentClasses();
        RegisterStationClasses();
        CMarlogDoc doc;
        if (!doc.OnNewDocument())
            return QString();
        doc.AddRecord({ 1200, 4 }, TimeTag {});
        doc.OnSaveDocument(path);
        return path;
    }

private slots:
    void init()
    {
        ClearRegistry();
        m_boxes = std::make_unique<marlog::ui::MessageBoxResponder>();
        m_startupFrames = 0;
        m_attachments = 0;
        m_status.clear();
        // Resetting to defaults first keeps hooks set by an earlier test, such as a failing
        // runtime, from leaking into the next one.
        CMarlogApp::hooks() = {};
        CMarlogApp::hooks().createStartupFrame = [this]() -> QWidget* {
            ++m_startupFrames;
            return new QWidget;
        };
        CMarlogApp::hooks().attachDefaultPort = [this] { ++m_attachments; };
        CMarlogApp::hooks().showStatusText = [this](int pane, const QString& text, bool) {
            m_status << QStringLiteral("%1:%2").arg(pane).arg(text);
        };
    }
    void cleanup()
    {
        if (m_app) {
            // Guarded pointers are taken before ExitInstance and the reset. Whichever frame has
            // already been deleted reads null, and deleting null does nothing.
            QPointer<QMainWindow> frame = m_app->MainFrame();
            QPointer<QWidget> startup = m_app->StartupFrame();
            m_app->ExitInstance();
            m_app.reset();
            delete startup.data();
            delete frame.data();
        }
        // Flushes deleteLater calls so widgets and documents are gone before the global interface
        // pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(g_pDataInterfaces == nullptr);
        m_boxes.reset();
        // Registers the classes again because failuresEndStartup unregisters the data-interface
        // class.
        RegisterDataComponentClasses();
        RegisterStationClasses();
    }

    // Only a stored 1 selects the empty-document scheme: one document opens and no start menu. A
    // missing value, 0 and 2 all open the start menu with no document.
    void startupScheme_data()
    {
        QTest::addColumn<int>("stored"); // -1: no value
        QTest::addColumn<bool>("emptyDocument");
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("startMenus");
        QTest::newRow("first start") << -1 << false << 0 << 1;
        QTest::newRow("empty document") << 1 << true << 1 << 0;
        QTest::newRow("zero") << 0 << false << 0 << 1;
        QTest::newRow("two") << 2 << false << 0 << 1;
    }
    void startupScheme()
    {
        QFETCH(int, stored);
        QFETCH(bool, emptyDocument);
        QFETCH(int, documents);
        QFETCH(int, startMenus);
        SetEmptyDocument(stored < 0 ? std::nullopt : std::optional<std::uint32_t>(std::uint32_t(stored)));
        QVERIFY(Start({}));
        QCOMPARE(g_bEmptyDocument != FALSE, emptyDocument);
        // A missing value is written as 0 during start-up, while any stored value is left as it
        // was.
        QCOMPARE(EmptyDocumentValue(), std::optional<std::uint32_t>(stored < 0 ? 0u : std::uint32_t(stored)));
        QCOMPARE(Documents(), documents);
        QCOMPARE(m_startupFrames, startMenus);
        // The default port is attached only when start-up opened the empty document.
        QCOMPARE(m_attachments, emptyDocument ? 1 : 0);
        QVERIFY(g_pDataInterfaces != nullptr);
        // Starts at -1 so an output that is never written fails the comparison.
        std::int32_t listed = -1;
        g_pDataInterfaces->GetDocumentCount(&listed);
        QCOMPARE(listed, documents);
        if (startMenus) {
            QCOMPARE(m_app->StartupFrame()->windowTitle(), QStringLiteral("Startup Menu"));
            QVERIFY(m_status.contains(QStringLiteral("1:See \"Help\" for how to start...")));
        }
        QVERIFY(m_boxes->boxes().isEmpty());
    }

    void fileOnTheCommandLineOpensBesideTheStartMenu()
    {
        const QString path = SavedDocument();
        // With scheme 0 the start menu still appears next to the document named on the command
        // line, and the file heads the recent list under its absolute path.
        SetEmptyDocument(0);
        QVERIFY(Start({ path }));
        QCOMPARE(Documents(), 1);
        QCOMPARE(m_app->RecordTemplate()->GetDocuments().first()->GetPathName(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(m_startupFrames, 1);
        QCOMPARE(m_app->RecentFiles().value(0), QFileInfo(path).absoluteFilePath());
    }

    void unreadableFileOnTheCommandLineEndsStartup()
    {
        const QString path = m_dir.filePath(QStringLiteral("broken.kvb"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Five bytes that do not make a readable document. Start-up then fails and keeps no
        // document.
        f.write("\x01\x00\x00\x00\x01", 5);
        f.close();
        QVERIFY(!Start({ path }));
        QCOMPARE(Documents(), 0);
    }

    void failuresEndStartup()
    {
        // No registry of open documents: its message, and start-up ends.
        CMarlogApp::hooks().initComponentRuntime = [] {
            RegisterDataComponentClasses();
            RegisterStationClasses();
            marlog::com::UnregisterComClass(KVBDataInterfaceClsid);
            return true;
        };
        QVERIFY(!Start({}));
        QCOMPARE(m_boxes->texts(), QStringList { QStringLiteral("Cannot create KVBDataInterfaces COM\nCOM possibly not registered") });
        QCOMPARE(m_boxes->boxes().first().caption, QStringLiteral("Data Reading Program 7413"));
        QCOMPARE(m_boxes->boxes().first().style & MB_ICONMASK, MB_ICONERROR);
        QVERIFY(g_pDataInterfaces == nullptr);
        // Resets by hand between cases inside one test function. The framework still runs cleanup
        // and init around the whole function.
        cleanup();
        init();

        // No component runtime or no main frame: silently.
        CMarlogApp::hooks().initComponentRuntime = [] { return false; };
        QVERIFY(!Start({}));
        cleanup();
        init();
        // A main-frame hook that returns null stands for a main frame that could not be created.
        CMarlogApp::hooks().createMainFrame = [](CMarlogApp&) -> QMainWindow* { return nullptr; };
        QVERIFY(!Start({}));
        QVERIFY(m_boxes->boxes().isEmpty());
    }

    void fileNewClosesTheStartMenuFirst()
    {
        SetEmptyDocument(1);
        QVERIFY(Start({}));
        QCOMPARE(Documents(), 1);
        QCOMPARE(m_attachments, 1);
        // With a document open, a new one gets no default port.
        m_app->OnFileNew();
        QCOMPARE(Documents(), 2);
        QCOMPARE(m_attachments, 1);
        m_app->RecordTemplate()->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app->OnFileNew();
        QCOMPARE(m_attachments, 2);
        cleanup();
        init();

        SetEmptyDocument(0);
        QVERIFY(Start({}));
        // The app drops its pointer to the start menu when OnFileNew closes it. The guarded copy
        // lets the test delete the widget if it still exists.
        QPointer<QWidget> startMenu = m_app->StartupFrame();
        QVERIFY(startMenu);
        m_app->OnFileNew();
        QVERIFY(!m_app->StartupFrame());
        QCOMPARE(Documents(), 1);
        QCOMPARE(m_attachments, 0);
        delete startMenu.data();
    }

    // type is what the caller passes and shownStyle is what the box gets. Without icon bits,
    // MB_ICONWARNING is added; an icon the caller gives is kept.
    void messageBoxesCarryTheCaptionAndAnIcon_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<unsigned>("shownStyle");
        QTest::newRow("yes/no") << MB_YESNO << (MB_YESNO | MB_ICONWARNING);
        QTest::newRow("ok") << MB_OK << (MB_OK | MB_ICONWARNING);
        QTest::newRow("question kept") << (MB_YESNO | MB_ICONQUESTION) << (MB_YESNO | MB_ICONQUESTION);
        QTest::newRow("error kept") << (MB_OK | MB_ICONERROR) << (MB_OK | MB_ICONERROR);
    }
    void messageBoxesCarryTheCaptionAndAnIcon()
    {
        QFETCH(unsigned, type);
        QFETCH(unsigned, shownStyle);
        CMarlogApp app;
        m_boxes->setFollowOwnerRule(true);
        // Without a main window no box is shown.
        marlog::ui::SetMainWindow(nullptr);
        // Returns 0 without a box being shown.
        QCOMPARE(app.DoMessageBox(QStringLiteral("t"), type), 0);
        QWidget main;
        marlog::ui::SetMainWindow(&main);
        m_boxes->answer(IDYES);
        QCOMPARE(app.DoMessageBox(QStringLiteral("t"), type), IDYES);
        const auto& box = m_boxes->boxes().last();
        QCOMPARE(box.caption, QStringLiteral("Data Reading Program 7413"));
        QCOMPARE(box.style, shownStyle);
        QVERIFY(box.shown);
        marlog::ui::SetMainWindow(nullptr);
    }

    void recentFilesKeepSixNewestFirst()
    {
        {
            CMarlogApp app;
            // Eight files give f8, f7, f6, f5, f4, f3, since f1 and f2 fall off at six. Re-adding
            // f5 moves it to the front and keeps the other five in order.
            for (int i = 1; i <= 8; ++i)
                app.AddToRecentFileList(QStringLiteral("/data/f%1.kvb").arg(i));
            app.AddToRecentFileList(QStringLiteral("/data/f5.kvb"));
            QCOMPARE(app.RecentFiles(),
                     (QStringList { "/data/f5.kvb", "/data/f8.kvb", "/data/f7.kvb", "/data/f6.kvb", "/data/f4.kvb",
                                    "/data/f3.kvb" }));
        }
        // They come back at the next start; a file that no longer opens
        // leaves the list.
        m_boxes->setFollowOwnerRule(false);
        SetEmptyDocument(0);
        // The new instance reads the list the destroyed one left behind. Opening entry 0, f5,
        // fails because no such file exists, which leaves five entries with f8 first.
        QVERIFY(Start({}));
        QCOMPARE(m_app->RecentFiles().size(), 6);
        QCOMPARE(m_app->RecentFiles().first(), QStringLiteral("/data/f5.kvb"));
        m_app->OnOpenRecentFile(0);
        QCOMPARE(m_app->RecentFiles().size(), 5);
        QCOMPARE(m_app->RecentFiles().first(), QStringLiteral("/data/f8.kvb"));
    }

    // The rows use ten tips. A stored number of 3 shows index 3 and writes 4. A number of 10 or
    // more wraps to index 0 and writes 1. With Show 0 nothing is shown and the number stays at 4.
    void tipOfTheDayBookkeeping_data()
    {
        QTest::addColumn<int>("show");      // -1: never written
        QTest::addColumn<int>("tipNumber"); // -1: never written
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("writtenShow");
        QTest::addColumn<int>("writtenTip");
        QTest::newRow("first time") << -1 << -1 << 0 << true << 1 << 0;
        QTest::newRow("switched off") << 0 << 4 << 0 << false << 0 << 4;
        QTest::newRow("no tip number") << 1 << -1 << 0 << true << 1 << 0;
        QTest::newRow("next") << 1 << 3 << 3 << true << 1 << 4;
        QTest::newRow("at the end") << 1 << 10 << 0 << true << 1 << 1;
        QTest::newRow("past the end") << 1 << 12 << 0 << true << 1 << 1;
    }
    void tipOfTheDayBookkeeping()
    {
        QFETCH(int, show);
        QFETCH(int, tipNumber);
        QFETCH(int, index);
        QFETCH(bool, shown);
        QFETCH(int, writtenShow);
        QFETCH(int, writtenTip);
        const QString section = QStringLiteral("TipOfDay");
        if (show >= 0)
            CMarlogApp::WriteProfileInt(section, QStringLiteral("Show"), show);
        if (tipNumber >= 0)
            CMarlogApp::WriteProfileInt(section, QStringLiteral("TipNumber"), tipNumber);
        CMarlogApp app;
        // The starting values differ from every expected result, so an output NextTipOfDay never
        // wrote fails the comparison.
        int got = -5;
        bool gotShow = !shown;
        QCOMPARE(app.NextTipOfDay(&got, &gotShow, 10), 1);
        QCOMPARE(got, index);
        QCOMPARE(gotShow, shown);
        // A default of -7 makes a missing entry fail instead of matching.
        QCOMPARE(CMarlogApp::GetProfileInt(section, QStringLiteral("Show"), -7), writtenShow);
        QCOMPARE(CMarlogApp::GetProfileInt(section, QStringLiteral("TipNumber"), -7), writtenTip);
    }

    // The tip of the day asked for while boxes of the start-up are up (the
    // default port's, as the splash ends or at once without one) opens
    // only once the last of them has closed, never over one.
    void startupTipWaitsForTheBoxesOfTheStartUp_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::newRow("no box") << 0;
        QTest::newRow("one box") << 1;
        QTest::newRow("two boxes, one after the other") << 2;
    }
    void startupTipWaitsForTheBoxesOfTheStartUp()
    {
        QFETCH(int, boxes);
        // The empty-document scheme makes start-up call attachDefaultPort, which raises the boxes.
        SetEmptyDocument(1);
        int tips = 0;
        QStringList tipsOver;  // the modal windows up as a tip opened
        QList<int> tipsSeen;   // tips shown by the time each box was answered
        // Counts tips and notes the title of any modal window that is up when a tip opens.
        CMarlogApp::hooks().runTipDialog = [&] {
            ++tips;
            if (QWidget* modal = QApplication::activeModalWidget())
                tipsOver << modal->windowTitle();
            return true;
        };
        // Each box is modal through exec, so the next one opens only after the previous one is
        // answered.
        CMarlogApp::hooks().attachDefaultPort = [&] {
            for (int i = 1; i <= boxes; ++i) {
                QMessageBox box(QMessageBox::Warning, QStringLiteral("Box %1").arg(i),
                    QStringLiteral("The default COM port cannot be opened."), QMessageBox::Ok, m_app->MainFrame());
                if (i == 1)
                    QTimer::singleShot(0, m_app.get(), [this] { m_app->ShowStartupTip(); });
                // Records how many tips were shown before the box is answered, then clicks OK.
                QTimer::singleShot(0, &box, [&] {
                    tipsSeen << tips;
                    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
                });
                box.exec();
            }
        };
        QVERIFY(Start({}));
        if (boxes == 0)
            m_app->ShowStartupTip();
        // QTRY_COMPARE keeps processing events until the deferred tip has run.
        QTRY_COMPARE(tips, 1);
        QCOMPARE(tipsOver, QStringList());
        QCOMPARE(tipsSeen, QList<int>(boxes, 0));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("splash");
        // No argument gives FileNew with a splash and a bare name gives FileOpen. /nologo turns
        // the splash off, and /p before a name gives FilePrint.
        QTest::newRow("nothing") << QStringList {} << int(MarlogCommandLine::FileNew) << QString() << true;
        QTest::newRow("file") << QStringList { "a.kvb" } << int(MarlogCommandLine::FileOpen) << "a.kvb" << true;
        QTest::newRow("no logo") << QStringList { "/nologo" } << int(MarlogCommandLine::FileNew) << QString() << false;
        QTest::newRow("print") << QStringList { "/p", "b.kvb" } << int(MarlogCommandLine::FilePrint) << "b.kvb" << true;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, command);
        QFETCH(QString, file);
        QFETCH(bool, splash);
        const MarlogCommandLine cmd = MarlogCommandLine::Parse(args);
        QCOMPARE(int(cmd.shellCommand), command);
        QCOMPARE(cmd.fileName, file);
        QCOMPARE(cmd.showSplash, splash);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
