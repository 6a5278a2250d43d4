// The user's guide: every help context opens its page, the help commands
// and F1 in each window reach the right topic, the shipped pages link only
// to pages and places that exist, and a missing guide says so.
#include "mainframe_fixture.h"

#include "deployment/sessionsheet.h"
#include "help/helptopics.h"
#include "help/helpwindow.h"
#include "mainframe/commandids.h"
#include "mainframe/datafolder.h"
#include "rawdataview/marlogview.h"
#include "startmenu/emptyview.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolBar>

using namespace mainframe_test;

namespace {
// The page and place the help window shows now ("page#anchor").
QString Shown()
{
    // Gives an empty string when there is no help window or it is hidden, so every comparison
    // against a page name fails visibly; otherwise only the file name of the browser's local
    // source is kept, plus the fragment, e.g. a source ending in /help/index.html#program gives
    // "index.html#program".
    CHelpWindow* window = HelpWindow();
    if (!window || !window->isVisible())
        return QString();
    const QUrl source = window->Browser()->source();
    const QString page = QFileInfo(source.toLocalFile()).fileName();
    return source.hasFragment() ? page + QLatin1Char('#') + source.fragment() : page;
}

void CloseHelp()
{
    if (CHelpWindow* window = HelpWindow())
        window->close();
    // Carries out pending deleteLater deletions now rather than on a later return to the event
    // loop, so the next step of a test starts with those deletions already done.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An unreadable or absent file gives an empty string, and the link checks below treat empty text
// as "target does not exist"; an existing but empty page is therefore reported like a missing one.
QString ReadPage(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class HelpTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Points the XDG configuration folder at a temporary directory, so configuration the program
    // writes there goes to a folder removed with the test object and never to the user's own
    // settings.
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        SetProgramDataFolderForTesting(QStringLiteral(MARLOG_BUILD_DATA_DIR));
        InstallRawDataView();
    }

    // Runs after every test function; the data folder is set back because
    // missingGuideGivesAMessageAndNoWindow points it at an empty folder.
    void cleanup()
    {
        CloseHelp();
        SetProgramDataFolderForTesting(QStringLiteral(MARLOG_BUILD_DATA_DIR));
    }

    // Each row holds a help context number, the page (and anchor) the window must show and a text
    // its page must contain; the last row checks that a context with no topic of its own falls
    // back to the contents page.
    void everyContextOpensItsTopic_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("heading");
        QTest::newRow("main window") << 1 << "index.html" << "Marlog user's guide";
        QTest::newRow("start menu") << 2 << "start.html" << "How to start";
        QTest::newRow("wizard host") << 7 << "exchange.html" << "Export and import";
        QTest::newRow("control center") << 34 << "controlcenter.html" << "The Control Center";
        QTest::newRow("getting support") << 46 << "support.html" << "Getting support";
        QTest::newRow("deployment pages") << 51 << "session.html" << "Deployment information";
        QTest::newRow("the program") << 91 << "index.html#program" << "Data Reading Program 7413";
        QTest::newRow("raw data list") << 105 << "rawlist.html" << "The raw data list";
        QTest::newRow("unknown context") << 12345 << "index.html" << "Marlog user's guide";
    }
    void everyContextOpensItsTopic()
    {
        QFETCH(int, context);
        QFETCH(QString, shown);
        QFETCH(QString, heading);
        marlog::ui::MessageBoxResponder boxes;
        // No message box may appear: a box here would mean the page could not be opened.
        ShowHelp(context);
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(Shown(), shown);
        QVERIFY(HelpWindow()->Browser()->toPlainText().contains(heading));
        // Asking again moves the one window to the new topic.
        CHelpWindow* first = HelpWindow();
        // Asking for a second topic must reuse the same window object, not open another one.
        ShowHelp(HelpRawDataList);
        QCOMPARE(HelpWindow(), first);
        QCOMPARE(Shown(), QStringLiteral("rawlist.html"));
    }

    void shippedPagesLinkOnlyToWhatExists()
    {
        const QDir folder(HelpFolder());
        // Only the file names are listed, so each is joined to the folder before it is read.
        const QStringList pages = folder.entryList({ QStringLiteral("*.html") });
        // A page for each subject of the guide.
        for (const char* page : { "index.html", "start.html", "download.html", "rawlist.html", "stations.html",
                 "formulas.html", "tools.html", "library.html", "exchange.html", "session.html", "ports.html" })
            QVERIFY2(pages.contains(QString::fromLatin1(page)), page);
        // The serial-ports page is reached from the first steps and from the download.
        for (const char* page : { "index.html", "start.html", "download.html" })
            QVERIFY2(ReadPage(folder.filePath(QString::fromLatin1(page))).contains(QStringLiteral("href=\"ports.html\"")), page);
        // Captures the quoted target of each href: for href="ports.html#setup" the file part is
        // "ports.html" and the anchor is "setup", while "#top" has an empty file part and refers
        // to the page itself.
        const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        int links = 0;
        for (const QString& page : pages) {
            const QString text = ReadPage(folder.filePath(page));
            QVERIFY2(text.contains(QStringLiteral("href=\"index.html\"")) || page == QLatin1String("index.html"),
                qPrintable(page + QStringLiteral(" has no way back to the contents")));
            for (auto match = href.globalMatch(text); match.hasNext();) {
                const QString target = match.next().captured(1);
                // Any target with a scheme separator points off the shipped pages and is rejected.
                QVERIFY2(!target.contains(QLatin1String("://")), qPrintable(page + QStringLiteral(": ") + target));
                const QString file = target.section(QLatin1Char('#'), 0, 0);
                // section(…, 1) takes everything after the first '#', which is empty when the
                // target has no anchor, so only targets with an anchor are checked for a matching
                // name attribute.
                const QString anchor = target.section(QLatin1Char('#'), 1);
                const QString targetText = ReadPage(folder.filePath(file.isEmpty() ? page : file));
                QVERIFY2(!targetText.isEmpty(), qPrintable(page + QStringLiteral(": ") + target));
                if (!anchor.isEmpty())
                    QVERIFY2(targetText.contains(QStringLiteral("name=\"%1\"").arg(anchor)),
                        qPrintable(page + QStringLiteral(": ") + target));
                ++links;
            }
        }
        // Guards against the loops passing vacuously when the regular expression matches nothing
        // or the folder holds no pages.
        QVERIFY(links > 20);
        // The places the help contexts name exist too.
        for (int context : { HelpMainWindow, HelpStartMenu, HelpWizardHost, HelpControlCenter, HelpGettingSupport,
                 HelpSessionSheet, HelpProgram, HelpRawDataList }) {
            const HelpTopic& topic = HelpTopicFor(context);
            const QString text = ReadPage(folder.filePath(QString::fromLatin1(topic.page)));
            QVERIFY(!text.isEmpty());
            // The anchor is a C string; an empty one means the topic names a whole page, so only a
            // non-empty anchor is looked for.
            if (*topic.anchor)
                QVERIFY(text.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(topic.anchor))));
        }
    }

    void missingGuideGivesAMessageAndNoWindow()
    {
        QTemporaryDir empty;
        // The empty temporary folder has no help subfolder, so the expected message names the path
        // built under it, e.g. "<temp>/help/start.html".
        SetProgramDataFolderForTesting(empty.path());
        marlog::ui::MessageBoxResponder boxes;
        boxes.setFollowOwnerRule(false);
        ShowHelp(HelpStartMenu);
        QCOMPARE(boxes.texts(),
            QStringList { QStringLiteral("Cannot open the help file:\n") + empty.path() + QStringLiteral("/help/start.html") });
        // The single box must carry the error icon bit in its style flags.
        QVERIFY(boxes.boxes().front().style & MB_ICONERROR);
        QVERIFY(!HelpWindow() || !HelpWindow()->isVisible());
    }

    // The "Help button" row reaches the same command through the main toolbar instead of the
    // command's action.
    void helpCommandsOfTheMainFrame_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Help Contents....") << ID_HELP_INDEX << false << "index.html";
        QTest::newRow("Help button") << ID_HELP_INDEX << true << "index.html";
        QTest::newRow("How to start....") << ID_HOW_TO_START << false << "start.html";
    }
    void helpCommandsOfTheMainFrame()
    {
        QFETCH(int, command);
        QFETCH(bool, toolbar);
        QFETCH(QString, shown);
        Program program;
        QVERIFY(program.Start());
        QAction* action = program.frame->CommandAction(command);
        // Toolbar buttons are matched by the command id stored in their data, so a button that
        // triggers the wrong command is caught even if the menu action is right.
        if (toolbar) {
            action = nullptr;
            for (QAction* button : program.frame->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->actions())
                if (button->data().toInt() == command)
                    action = button;
        }
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(Shown(), shown);
        // The help window belongs to the frame and goes with it.
        QCOMPARE(HelpWindow()->parentWidget(), program.frame.get());
    }

    void f1OpensTheTopicOfTheWindowItIsPressedIn()
    {
        Program program;
        QVERIFY(program.Start());
        // Key clicks need an exposed window, otherwise F1 may not reach the focus chain being
        // tested.
        QVERIFY(QTest::qWaitForWindowExposed(program.frame.get()));

        // Anywhere in the frame without a topic of its own: the contents.
        QTest::keyClick(program.frame->Workbook(), Qt::Key_F1);
        QCOMPARE(Shown(), QStringLiteral("index.html"));
        CloseHelp();

        // Inside the Control Center, also on the controls it holds.
        QTest::keyClick(program.AddIn(), Qt::Key_F1);
        QCOMPARE(Shown(), QStringLiteral("controlcenter.html"));
        CloseHelp();

        // The raw data list of a document.
        std::unique_ptr<CMarlogDoc> doc;
        CChildFrame* child = program.NewDocument(doc);
        QVERIFY(child && child->View());
        QTest::keyClick(child->View(), Qt::Key_F1);
        QCOMPARE(Shown(), QStringLiteral("rawlist.html"));
        CloseHelp();

        // Both pages of the deployment information sheet.
        CSessionSheet sheet(QStringLiteral("Deployment"), program.frame.get());
        // The page is owned by the tab widget once added and the field by the page, so F1 in a
        // control nested two levels deep must still find the sheet's topic.
        auto* page = new QWidget;
        auto* field = new QLineEdit(page);
        sheet.findChild<QTabWidget*>()->addTab(page, QStringLiteral("Location"));
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(Shown(), QStringLiteral("session.html"));
        CloseHelp();
        // The document is closed through its own close path, and the pointer then gives up
        // ownership instead of deleting it at scope end.
        doc->OnCloseDocument();
        doc.release();
    }

    void startMenuOpensItsTopics()
    {
        Program program;
        QVERIFY(program.Start());
        auto* menu = new CEmptyChildFrame;
        program.frame->Workbook()->addSubWindow(menu);
        menu->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame.get()));
        QTest::keyClick(menu->View()->EntryList(), Qt::Key_F1);
        QCOMPARE(Shown(), QStringLiteral("start.html"));
        CloseHelp();

        // Double clicks on the entries: "How to start" runs the command,
        // the other two open their topics.
        QListWidget* list = menu->View()->EntryList();
        const QStringList expected { "start.html", "index.html#program", "support.html" };
        for (int row = 0; row < 3; ++row) {
            const QPoint centre = list->visualItemRect(list->item(row)).center();
            // The hook answers the cursor position with the centre of the current row in global
            // coordinates, so OnEntryDoubleClick acts on that row as if the mouse were over it;
            // the lambda captures row-local values by reference and is used only inside this
            // iteration.
            startMenuHooks().cursorPosition = [&](QPoint& p) {
                p = list->viewport()->mapToGlobal(centre);
                return true;
            };
            menu->View()->OnEntryDoubleClick();
            // QTRY_COMPARE polls, since the entry's action may open the help window only after
            // events are processed.
            QTRY_COMPARE(Shown(), expected[row]);
            CloseHelp();
        }
        // The hook is cleared so later code asking for the cursor position gets the real one
        // again.
        startMenuHooks().cursorPosition = nullptr;
        // The start menu stays open while the frame goes.
    }

    void screenshotOfTheHelpWindow()
    {
        Program program;
        QVERIFY(program.Start());
        ShowHelp(HelpStartMenu);
        CHelpWindow* window = HelpWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage shot = window->grab().toImage();
        QVERIFY(!shot.isNull());
        // mkpath creates the artifact folder if needed, since save does not create missing
        // folders.
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(shot.save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/help_window.png")));
    }
};

// Builds the application object, runs every private slot of HelpTest in order with init and
// cleanup around each, and returns the failure count.
QTEST_MAIN(HelpTest)
#include "help_test.moc"
