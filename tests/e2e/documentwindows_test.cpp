// The program's document windows as a user meets them under a window
// manager (run through tests/support/run-on-xvfb-wm): every way a document
// window comes up leaves it filling the workbook with the record
// document's menus; F6 and the Window menu reach every pane and window.
// Screenshots of the whole
// screen (window manager decorations included) go to
// test-artifacts/windows/.
#include "programfixture.h"
#include "toolcharts.h"

#include "childframe/childtabwnd.h"
#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "mainframe/commandids.h"
#include "marlogapp.h"
#include "rawdataview/viewcommands.h"

#include "listkit/widgets/panestatusbar.h"
#include "platform/winmessages.h"
#include "interfaces/pluginrequest.h"
#include "tests/support/framedwindows.h"
#include "tests/support/wm/windowmanager.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace e2e;

namespace {

QString ArtifactPath(const QString& name)
{
    const QString folder = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/windows");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString(name).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".png");
}

// The whole screen as the user sees it, the window manager's frames
// included.
bool ShootScreen(const QString& name)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(ArtifactPath(name));
}

// The document windows of the workbook that show.
QList<CChildFrame*> DocumentWindows(Program& program)
{
    QList<CChildFrame*> windows;
    for (QMdiSubWindow* sub : program.Windows())
        if (auto* child = qobject_cast<CChildFrame*>(sub); child && !child->isHidden())
            windows << child;
    return windows;
}

// What differs from a document window that fills the workbook, or empty.
QString WindowProblems(Program& program)
{
    QStringList problems;
    const QRect area = program.Frame()->Workbook()->viewport()->rect();
    const QList<CChildFrame*> windows = DocumentWindows(program);
    if (windows.isEmpty())
        return QStringLiteral("no document window");
    // The workbook shows the active window only; the others fill it as
    // they become active.
    for (CChildFrame* child : windows) {
        if (child != program.ActiveChild())
            continue;
        const QString name = child->windowTitle();
        if (!child->isMaximized())
            problems << name + QStringLiteral(" is not maximized");
        if (child->geometry() != area)
            problems << QStringLiteral("%1 is %2x%3 at (%4,%5), the workbook %6x%7")
                            .arg(name)
                            .arg(child->width())
                            .arg(child->height())
                            .arg(child->x())
                            .arg(child->y())
                            .arg(area.width())
                            .arg(area.height());
    }
    if (!program.ActiveChild())
        problems << QStringLiteral("no active document window");
    else if (program.Frame()->ActiveMenuSet() != CMainFrame::MenuSet::Record
             || !program.Frame()->LibraryMenu()->menuAction()->isVisible())
        problems << QStringLiteral("the active document window has not the record document's menus");
    return problems.join(QStringLiteral("; "));
}

// What keeps the active document's chart from showing whole inside the
// workbook (cut by the workbook's edge, or not there), or empty.
QString ChartProblems(Program& program)
{
    CChildFrame* child = program.ActiveChild();
    QWidget* chart = child ? FindEngineeringGraph(child) : nullptr;
    if (!chart || !chart->isVisible())
        return QStringLiteral("no chart shows");
    QWidget* viewport = program.Frame()->Workbook()->viewport();
    const QRect inArea(chart->mapTo(viewport, QPoint()), chart->size());
    // The tool's frame may lie a border's width over the edge.
    constexpr int Border = 3;
    if (!viewport->rect().adjusted(-Border, -Border, Border, Border).contains(inArea))
        return QStringLiteral("the chart at (%1,%2) %3x%4 leaves the workbook's %5x%6")
            .arg(inArea.x()).arg(inArea.y()).arg(inArea.width()).arg(inArea.height())
            .arg(viewport->width()).arg(viewport->height());
    return {};
}

// Runs a wizard request on the main window, as the Control Center does,
// and closes the wizard's dialog once it shows.
bool RunAndCloseWizard(Program& program, const QString& request)
{
    bool shown = false;
    WhenShown<QDialog>([&](QDialog* dialog) {
        shown = true;
        dialog->reject();
    });
    SendWindowMessage(program.Frame(), WM_RUN_WIZARD, 0, 0, PlugInRequestPayload(*MakePlugInRequest(request)));
    return QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, 10000);
}

// Starts the program and waits until its main window is the active one,
// as it is for a user (keys reach it).
bool StartActive(Program& program)
{
    if (!program.Start())
        return false;
    program.Frame()->activateWindow();
    return QTest::qWaitForWindowActive(program.Frame(), 5000);
}

// The action of a menu whose text starts with `prefix`.
QAction* MenuEntry(QMenu* menu, const QString& prefix)
{
    for (QAction* action : menu->actions())
        if (action->text().startsWith(prefix))
            return action;
    return nullptr;
}

} // namespace

class DocumentWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_file;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            qWarning("not under a window manager: the placement checks see only Qt's own layout");
        QVERIFY(m_folder.isValid());
        // A document on disk, which also goes on the recent-file list.
        m_file = m_folder.filePath(QStringLiteral("deployment.kvb"));
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CMarlogDoc* doc = program.ActiveDocument();
        for (int i = 0; i < 20; ++i) {
            const WordArray words { 4490, 1000 + i, 2000 - i };
            doc->m_pRawdata->AddRecord(&words, nullptr);
        }
        QVERIFY(doc->DoSave(m_file));
    }

    void init()
    {
        // Every session starts with a start-up document.
        SetOpenNewDocumentAtStartup(true);
    }

    void everyDocumentWindowFillsTheWorkbook_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : { "start-up document", "new", "open", "recent file", "import wizard", "download wizard" })
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    void everyDocumentWindowFillsTheWorkbook()
    {
        QFETCH(QString, how);
        Program program;
        QVERIFY(StartActive(program));
        QTRY_VERIFY2(program.ActiveChild(), "the start-up document's window is active");
        if (how == QLatin1String("new")) {
            program.Trigger(ID_FILE_NEW);
        } else if (how == QLatin1String("open")) {
            const QString file = m_file;
            CMarlogApp::hooks().askOpenFileName = [file] { return file; };
            program.Trigger(ID_FILE_OPEN);
            CMarlogApp::hooks().askOpenFileName = nullptr;
        } else if (how == QLatin1String("recent file")) {
            QMenu* file = program.Frame()->FileMenu();
            emit file->aboutToShow();
            QAction* recent = MenuEntry(file, QStringLiteral("&1 "));
            QVERIFY(recent);
            recent->trigger();
        } else if (how == QLatin1String("import wizard")) {
            QVERIFY(RunAndCloseWizard(program, QStringLiteral("LegacyIntake.CLSID_CCOMLegacyIntake.1.0")));
        } else if (how == QLatin1String("download wizard")) {
            QVERIFY(RunAndCloseWizard(program, QString::fromLatin1(ReadKvbRequestKey)));
        }
        const int expected = how == QLatin1String("new") || how == QLatin1String("open") || how == QLatin1String("recent file") ? 2 : 1;
        QTRY_COMPARE(DocumentWindows(program).size(), expected);
        QTRY_VERIFY2(WindowProblems(program).isEmpty(), qPrintable(WindowProblems(program)));
        // The frame itself fills the screen's work area.
        const QRect screen = program.Frame()->screen()->availableGeometry();
        QVERIFY2(program.Frame()->width() >= screen.width() * 9 / 10,
            qPrintable(QStringLiteral("frame %1 wide on a %2 screen").arg(program.Frame()->width()).arg(screen.width())));
        QVERIFY(ShootScreen(QStringLiteral("document-window-") + how));
        for (CChildFrame* child : DocumentWindows(program))
            if (auto* doc = dynamic_cast<CDocument*>(child->Document()))
                doc->SetModifiedFlag(false);
    }

    // The main window restored and maximised again through the window
    // manager, as its title bar's buttons do: a document window that fills
    // the workbook goes on filling it, with its chart whole, and one the
    // user restored keeps its own size.
    void documentWindowFollowsTheMainWindowsRestoreAndMaximise()
    {
        Program program;
        QVERIFY(StartActive(program));
        CMainFrame* frame = program.Frame();
        const auto maximised = [frame] {
            return QTest::qWaitFor([frame] { return frame->isMaximized() && framed::Framed(frame); }, 10000);
        };
        QVERIFY(maximised());
        QTRY_VERIFY(program.ActiveChild());
        CChildFrame* child = program.ActiveChild();
        QVERIFY(ClickAddIn(program, AddInGroup::Tools, QStringLiteral("Engineering Graphs")));
        QTRY_COMPARE(child->TabWindow()->count(), 2);
        QTRY_VERIFY2(ChartProblems(program).isEmpty(), qPrintable(ChartProblems(program)));
        const QString scale = QString::number(qRound(frame->devicePixelRatioF() * 100));

        const auto fills = [&](const QString& shot) {
            const bool settled = QTest::qWaitFor([&] {
                return framed::Framed(frame) && WindowProblems(program).isEmpty() && ChartProblems(program).isEmpty();
            }, 10000);
            ShootScreen(shot + QStringLiteral("-") + scale);
            return settled;
        };
        QVERIFY(framed::MaximiseAsTheUser(frame, false));
        // The user works in another program for a while and comes back.
        {
            QWidget other;
            other.resize(200, 200);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            frame->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(frame));
        }
        QVERIFY2(fills(QStringLiteral("main-window-restored")),
            qPrintable(WindowProblems(program) + QStringLiteral(" ") + ChartProblems(program)));
        QVERIFY(framed::MaximiseAsTheUser(frame, true));
        QVERIFY(maximised());
        QVERIFY2(fills(QStringLiteral("main-window-maximised-again")),
            qPrintable(WindowProblems(program) + QStringLiteral(" ") + ChartProblems(program)));

        // Out of the workbook, the user restores the document window from
        // its menu: it stays restored whatever the main window does.
        program.Trigger(ID_VIEW_WORKBOOK);
        QVERIFY(!frame->IsWorkbookMode());
        QTRY_VERIFY(child->isMaximized());
        QAction* restore = nullptr;
        for (QAction* action : child->systemMenu()->actions())
            if (action->text().remove(QLatin1Char('&')) == QLatin1String("Restore"))
                restore = action;
        QVERIFY(restore);
        restore->trigger();
        QTRY_VERIFY(!child->isMaximized());
        const QSize restored = child->size();
        QVERIFY(framed::MaximiseAsTheUser(frame, false));
        QVERIFY(QTest::qWaitFor([frame] { return framed::Framed(frame); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return program.Frame()->Workbook()->viewport()->size() != QSize(); }, 10000));
        QVERIFY(framed::MaximiseAsTheUser(frame, true));
        QVERIFY(maximised());
        ShootScreen(QStringLiteral("restored-document-stays-") + scale);
        QVERIFY(!child->isMaximized());
        QCOMPARE(child->size(), restored);
        program.Trigger(ID_VIEW_WORKBOOK);
        QTRY_VERIFY2(WindowProblems(program).isEmpty(), qPrintable(WindowProblems(program)));
        if (auto* doc = dynamic_cast<CDocument*>(child->Document()))
            doc->SetModifiedFlag(false);
    }

    // F6 and Shift+F6 walk round the panes of the document window; the
    // Window menu lists the open windows and brings the chosen one forward.
    void nextPaneKeysAndTheWindowList()
    {
        Program program;
        QVERIFY(StartActive(program));
        QTRY_VERIFY(program.ActiveChild());
        CChildFrame* first = program.ActiveChild();
        program.Frame()->ControlCenter()->TabWindow()->AddInCtrl()->OnToolItemClicked(QStringLiteral("Engineering Graphs"));
        QTRY_COMPARE(first->TabWindow()->count(), 2);
        QCOMPARE(first->TabWindow()->currentIndex(), 1);
        QVERIFY(QTest::qWaitForWindowActive(program.Frame()));
        QTest::keyClick(first->TabWindow()->currentWidget(), Qt::Key_F6);
        QTRY_COMPARE(first->TabWindow()->currentIndex(), 0);
        QTest::keyClick(first->TabWindow()->currentWidget(), Qt::Key_F6);
        QTRY_COMPARE(first->TabWindow()->currentIndex(), 1);
        QTest::keyClick(first->TabWindow()->currentWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QTRY_COMPARE(first->TabWindow()->currentIndex(), 0);

        program.Trigger(ID_FILE_NEW);
        QTRY_VERIFY(program.ActiveChild() && program.ActiveChild() != first);
        // The Window menu, as the user opens it from the menu bar.
        QMenu* window = program.Frame()->WindowMenu();
        QMenuBar* bar = program.Frame()->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->menuAction()).center());
        QTRY_VERIFY(window->isVisible());
        QStringList entries;
        for (QAction* action : window->actions())
            if (!action->isSeparator())
                entries << action->text() + (action->isChecked() ? QStringLiteral(" (checked)") : QString());
        QCOMPARE(entries, (QStringList { QStringLiteral("&Cascade"), QStringLiteral("&Tile"),
                              QStringLiteral("&1 Untitled1"), QStringLiteral("&2 Untitled2 (checked)") }));
        QVERIFY(ShootScreen(QStringLiteral("window-menu")));
        QAction* firstEntry = MenuEntry(window, QStringLiteral("&1 "));
        QTest::mouseClick(window, Qt::LeftButton, {}, window->actionGeometry(firstEntry).center());
        QTRY_COMPARE(program.ActiveChild(), first);
        QTRY_VERIFY2(WindowProblems(program).isEmpty(), qPrintable(WindowProblems(program)));
    }

    // A document opened from its file and a tool whose set-up is
    // cancelled: nothing of the document changed, so closing it asks
    // nothing.
    void cancelledToolSetUpLeavesTheDocumentUnchanged()
    {
        SetOpenNewDocumentAtStartup(false);
        Program program;
        QVERIFY(StartActive(program));
        const QString file = m_file;
        CMarlogApp::hooks().askOpenFileName = [file] { return file; };
        program.Trigger(ID_FILE_OPEN);
        CMarlogApp::hooks().askOpenFileName = nullptr;
        QTRY_VERIFY(program.ActiveDocument() && program.ActiveDocument()->GetPathName() == QFileInfo(file).absoluteFilePath());
        CMarlogDoc* doc = program.ActiveDocument();
        CChildFrame* child = program.ActiveChild();
        QVERIFY(!doc->IsModified());

        // Every dialog the tool brings up is cancelled.
        auto canceller = std::make_unique<ModalCanceller>();
        const int tabs = child->TabWindow()->count();
        program.Frame()->ControlCenter()->TabWindow()->AddInCtrl()->OnToolItemClicked(QStringLiteral("Engineering Graphs"));
        QTRY_COMPARE(child->TabWindow()->count(), tabs + 1);
        QToolBar* toolBar = nullptr;
        for (QToolBar* bar : child->InnerFrame()->findChildren<QToolBar*>())
            if (bar->isVisible() && bar->objectName() != QLatin1String("RawDataViewToolBar"))
                toolBar = bar;
        QVERIFY(toolBar);
        QAction* setup = nullptr;
        for (QAction* action : toolBar->actions())
            if (action->data().toInt() == 38007) // the graph's quick set-up
                setup = action;
        QVERIFY(setup);
        // The tool's bar lives in its module: its button is found by the
        // command it carries.
        QToolButton* button = nullptr;
        for (QToolButton* candidate : toolBar->findChildren<QToolButton*>())
            if (candidate->defaultAction() == setup)
                button = candidate;
        QVERIFY(button);
        QTRY_VERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // Away to the list and back to the graph, once the window manager
        // has given the main window back its place as the active window
        // (its window shortcuts, F6 among them, answer only then).
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowActive(program.Frame()));
        QTest::keyClick(child->TabWindow()->currentWidget(), Qt::Key_F6);
        QTRY_COMPARE(child->TabWindow()->currentIndex(), 0);
        QTest::keyClick(child->TabWindow()->currentWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QTRY_COMPARE(child->TabWindow()->currentIndex(), tabs);
        QTest::qWait(100);
        canceller.reset();
        QVERIFY(!doc->IsModified());

        program.Boxes().clear();
        program.Trigger(ID_FILE_CLOSE);
        QTRY_VERIFY(DocumentWindows(program).isEmpty());
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(DocumentWindowsTest)
#include "documentwindows_test.moc"
