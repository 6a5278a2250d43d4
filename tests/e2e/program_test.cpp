// The program end to end, started as main() starts it. Each test is a short
// session of a user: start, a few commands, close.
#include "programfixture.h"

#include "childframe/childtabwnd.h"
#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "mainframe/commandids.h"
#include "mainframe/datafolder.h"
#include "marlogapp.h"
#include "rawdataview/viewcommands.h"
#include "startmenu/emptyview.h"
#include "startmenu/startupschemedlg.h"

#include "app/testtool/testtool.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "listkit/widgets/panestatusbar.h"
#include "platform/commodule.h"
#include "platform/comruntime.h"
#include "platform/stationtokens.h"
#include "platform/winmessages.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace e2e;

namespace {

std::int32_t RecordCount(CMarlogDoc* doc)
{
    std::int32_t count = 0;
    if (doc && doc->m_pRawdata)
        doc->m_pRawdata->GetRecordCount(&count);
    return count;
}

QStringList ToolLog()
{
    return qApp->property(TestToolLogProperty).toStringList();
}

int CountOf(const QString& call)
{
    int n = 0;
    for (const QString& entry : ToolLog())
        n += entry.section(QLatin1Char(' '), 1) == call ? 1 : 0;
    return n;
}

// The toolbars of tools in a document window (the raw data view's own
// toolbar is not one of them).
QList<QToolBar*> ToolToolBars(CChildFrame* child)
{
    QList<QToolBar*> bars;
    for (QToolBar* bar : child->InnerFrame()->findChildren<QToolBar*>())
        if (bar->objectName() != QLatin1String("RawDataViewToolBar"))
            bars << bar;
    return bars;
}

QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The tree of the station library in the Control Center's "Stations" tab.
QTreeWidget* LibraryTree(Program& program)
{
    QWidget* library = program.Frame()->ControlCenter()->TabWindow()->StationLibrary();
    return library ? library->findChild<QTreeWidget*>() : nullptr;
}

// The action with this text in a menu or one of its submenus.
QAction* FindAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = FindAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

// Opens the context menu of a window at a point and chooses a command in
// it (or in one of its submenus); false when the menu has no such command.
bool ChooseInContextMenu(QWidget* target, const QPoint& pos, const QString& command)
{
    bool chosen = false;
    WhenShown<QMenu>([&](QMenu* menu) {
        QAction* action = FindAction(menu, command);
        menu->close();
        if (action) {
            chosen = true;
            action->trigger();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QCoreApplication::sendEvent(target, &event);
    return chosen;
}

// A command of a station library item's context menu.
bool ChooseForLibraryItem(QTreeWidget* tree, QTreeWidgetItem* item, const QString& command)
{
    tree->scrollToItem(item);
    tree->setCurrentItem(item);
    const QRect rect = tree->visualItemRect(item);
    return ChooseInContextMenu(tree->viewport(), QPoint(rect.left() + tree->iconSize().width() + 4, rect.center().y()),
        command);
}

// A command of the station configuration dialog's station menu.
bool ChooseStationCommand(QDialog* dlg, const QString& command)
{
    return ChooseInContextMenu(dlg, QPoint(20, 20), command);
}

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        SetOpenNewDocumentAtStartup(false);
        qApp->setProperty(TestToolLogProperty, QStringList());
    }

    // The composition root leaves no hook or factory empty, and a missing
    // one is named, not silently skipped.
    void everyPartIsWired()
    {
        marlog::app::ComposeProgram();
        QCOMPARE(marlog::app::MissingWiring(), QStringList());
        const auto saved = CMarlogApp::hooks().createStartupFrame;
        CMarlogApp::hooks().createStartupFrame = nullptr;
        QCOMPARE(marlog::app::MissingWiring(), QStringList { QStringLiteral("start menu") });
        CMarlogApp::hooks().createStartupFrame = saved;
    }

    // A fresh settings folder: the program registers its own modules and
    // starts with the start menu filling the workbook; New closes it and
    // opens the document window, active and filling the workbook too.
    void startMenuGivesWayToANewDocument()
    {
        Program program;
        QVERIFY(program.Start());
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        QCOMPARE(program.Windows().size(), 1);
        QMdiSubWindow* startMenu = program.Windows().first();
        QVERIFY(qobject_cast<CEmptyChildFrame*>(startMenu->widget()));
        QVERIFY(startMenu->isMaximized());
        program.Frame()->resize(1024, 700);
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(program.Frame()->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_start_menu.png")));

        program.Trigger(ID_FILE_NEW);
        QTRY_COMPARE(program.Windows().size(), 1);
        CChildFrame* child = program.ActiveChild();
        QVERIFY(child);
        QVERIFY(child->isMaximized());
        QCOMPARE(child->geometry(), program.Frame()->Workbook()->viewport()->rect());
        QVERIFY(program.ActiveDocument());
        QVERIFY(program.Frame()->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_new_document.png")));
    }

    // A settings folder without the registration of a module: the program
    // registers its installation's modules again and says so; without the
    // serial-port server no document window opens, with a message.
    void missingModulesAreRegisteredAndAMissingSerialServerIsReported()
    {
        QString error;
        QVERIFY2(marlog::com::UnregisterModule(QStringLiteral("libUnitsPlot.so"), &error), qPrintable(error));
        {
            Program program;
            QVERIFY(program.Start());
            CLSID clsid;
            QVERIFY(marlog::com::ModuleClsidFromProgId(QStringLiteral("UNITSPLOT.UnitsPlotCtrl.1"), &clsid));
            QVERIFY(program.Frame()->StatusPanes()->PaneText(0).startsWith(QStringLiteral("Registered 1 ")));

            QVERIFY(marlog::com::UnregisterModule(QStringLiteral("libSerialBridge.so"), &error));
            program.Boxes().clear();
            program.Trigger(ID_FILE_NEW);
            QCOMPARE(program.Boxes().texts(),
                QStringList { QStringLiteral("Cannot create SerialBridge\nActiveX possibly not registered") });
            QVERIFY(!program.ActiveDocument());
            QVERIFY(program.Frame()->Workbook()->subWindowList().isEmpty()
                || !qobject_cast<CChildFrame*>(program.Frame()->Workbook()->subWindowList().last()));
        }
        QVERIFY(marlog::com::RegisterModule(QStringLiteral("libSerialBridge.so"), &error));
    }

    // Wizard and station requests while the start menu is the active
    // window do nothing (no "not of correct type" box).
    void requestsWhileTheStartMenuIsActiveDoNothing()
    {
        Program program;
        QVERIFY(program.Start());
        program.Boxes().clear();
        SendWindowMessage(program.Frame(), WM_RUN_WIZARD, 0, 0, QVariant(QByteArray("&&READKVB&&")));
        ComPtr<ISiteModel> station;
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
        SendWindowMessage(program.Frame(), WM_STATION_TRANSFER, 0, 0,
            QVariant(marlog::StationTransferText(marlog::StationToken(station.get()))));
        QCoreApplication::processEvents();
        QCOMPARE(program.Boxes().texts(), QStringList());
    }

    // Setting > Startup: the port set-up stored there is the one shown
    // when the dialog opens again and the one the next start-up document
    // attaches; that document is active, its commands are enabled, and a
    // download from the reader fills its raw list. Clear all records
    // clears the download counters too.
    void startupPortSetUpReachesTheStartUpDocumentWhichDownloads()
    {
        Reader reader;
        QVERIFY(reader.Start(3, SampleRecords(300), 50000));
        {
            Program program;
            QVERIFY(program.Start());
            bool stored = false;
            WhenShown<CStartupSchemeDlg>([&](CStartupSchemeDlg* dlg) {
                auto* open = dlg->findChild<QCheckBox*>();
                CSerialBridge* bridge = dlg->findChild<CSerialBridge*>();
                if (!open || !bridge || !bridge->Control()) {
                    dlg->reject();
                    return;
                }
                open->click();
                // What the port set-up sheet behind "Configure" does.
                bool set = false;
                QMetaObject::invokeMethod(bridge->Control(), "SetPortDevice", Qt::DirectConnection,
                    Q_RETURN_ARG(bool, set), Q_ARG(int, 3), Q_ARG(QString, kReaderDevice));
                stored = set;
                dlg->accept();
            });
            program.Trigger(ID_STARTUP_SETTINGS);
            QVERIFY(stored);
            QVERIFY(QFileInfo::exists(UserDataFolder() + QStringLiteral("KVBDef.css")));

            QString shownPort;
            WhenShown<CStartupSchemeDlg>([&](CStartupSchemeDlg* dlg) {
                shownPort = dlg->m_strPort;
                dlg->reject();
            });
            program.Trigger(ID_STARTUP_SETTINGS);
            QCOMPARE(shownPort, QStringLiteral("COM3"));
        }

        Program program;
        QVERIFY(program.Start());
        QCOMPARE(program.Windows().size(), 1);
        QVERIFY(qobject_cast<CChildFrame*>(program.Windows().first()));
        QTRY_VERIFY2(program.ActiveDocument(), "the start-up document is the active one");
        CMarlogDoc* doc = program.ActiveDocument();
        QCOMPARE(doc->m_strPort, QStringLiteral("COM3"));
        for (int command : { ID_FILE_SAVE, ID_STATION_INFO, ID_PORT_SETUP })
            QVERIFY2(program.IsEnabled(command), qPrintable(QString::number(command)));

        program.Boxes().clear();
        // The progress window and the post-download check are answered
        // as they come.
        program.Boxes().setHandler([](const marlog::ui::MessageBoxRecord&) { return IDOK; });
        // A deployment sheet the post-download check may open is closed as
        // a user in a hurry would.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dlg->reject();
        });
        closer.start(50);
        QVERIFY(program.ActiveView()->RunCommand(RawViewCmd::DownloadFromStart));
        CDownloadDriver* driver = CViewDevices::Of(program.ActiveView())->Download();
        QTRY_VERIFY_WITH_TIMEOUT(RecordCount(doc) == 301 && driver->WatchdogTimer() == 0, 30000);
        QCOMPARE(program.ActiveView()->GetItemCount(), 301);
        QVERIFY(driver->RecordsRead() > 0);
        closer.stop();

        program.Boxes().answer(IDYES);
        QVERIFY(program.ActiveView()->RunCommand(RawViewCmd::ClearAllRecords));
        QCOMPARE(RecordCount(doc), 0);
        QCOMPARE(driver->RecordsRead(), 0);
        QCOMPARE(driver->WordsRead(), 0);
        doc->SetModifiedFlag(false);
    }

    // The station configuration dialog's message boxes reach the user:
    // "Remove all sensors" asks, and Yes removes them.
    void removeAllSensorsAnsweredYesRemovesThem()
    {
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CMarlogDoc* doc = program.ActiveDocument();
        QVERIFY(doc->m_pStation);

        int sensorsBefore = -1;
        bool removed = false;
        WhenShown<QDialog>([&](QDialog* dlg) {
            ChooseStationCommand(dlg, QStringLiteral("Add reference channel"));
            ChooseStationCommand(dlg, QStringLiteral("Add empty channel"));
            std::int32_t count = 0;
            doc->m_pStation->GetNumberOfChannels(&count);
            sensorsBefore = count;
            program.Boxes().answer(IDYES);
            removed = ChooseStationCommand(dlg, QStringLiteral("Remove all sensors"));
            dlg->accept();
        });
        program.Trigger(ID_STATION_INFO);
        QVERIFY(removed);
        QVERIFY(sensorsBefore >= 2);
        std::int32_t after = -1;
        doc->m_pStation->GetNumberOfChannels(&after);
        QCOMPARE(after, 0);
        QVERIFY(program.Boxes().texts().contains(QStringLiteral("Remove all installed sensors?")));
        QCOMPARE(program.Boxes().boxes().last().caption, QStringLiteral("Tolvane Station COM"));
        doc->SetModifiedFlag(false);
    }

    // An open tool is refreshed after a station drop and after a change in
    // the station configuration, and print preview hides tool toolbars.
    void toolsFollowStationChangesAndPrintPreview()
    {
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CChildFrame* child = program.ActiveChild();
        program.Frame()->ControlCenter()->TabWindow()->AddInCtrl()->OnToolItemClicked(QStringLiteral("Recording Tool"));
        QTRY_COMPARE(child->TabWindow()->count(), 2);
        const int refreshes = CountOf(QStringLiteral("Refresh"));

        // A station dropped on the raw list.
        ComPtr<ISiteModel> station;
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
        station->AddEmptyChannel(1);
        QMimeData mime;
        mime.setText(marlog::StationTransferText(marlog::StationToken(station.get())));
        // Dragged onto the raw list, as from the station library.
        child->TabWindow()->setCurrentIndex(0);
        CMarlogView* view = program.ActiveView();
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        std::int32_t channels = 0;
        program.ActiveDocument()->m_pStation->GetNumberOfChannels(&channels);
        QCOMPARE(channels, 1);
        QVERIFY(program.ActiveDocument()->m_pEngdata);
        QTRY_VERIFY2(CountOf(QStringLiteral("Refresh")) > refreshes, qPrintable(ToolLog().join(QLatin1Char('|'))));

        // A change made in the station configuration dialog.
        const int afterDrop = CountOf(QStringLiteral("Refresh"));
        WhenShown<QDialog>([](QDialog* dlg) {
            ChooseStationCommand(dlg, QStringLiteral("Add empty channel"));
            dlg->accept();
        });
        program.Trigger(ID_STATION_INFO);
        QTRY_VERIFY(CountOf(QStringLiteral("Refresh")) > afterDrop);

        // Print preview from the document window hides the tool toolbars.
        child->TabWindow()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        bool shown = false;
        for (QToolBar* bar : ToolToolBars(child))
            shown = shown || bar->isVisible();
        QVERIFY(shown);
        WhenShown<QPrintPreviewDialog>([](QPrintPreviewDialog* dlg) { dlg->reject(); });
        program.ActiveView()->RunCommand(RawViewCmd::PrintPreview);
        for (QToolBar* bar : ToolToolBars(child))
            QVERIFY2(!bar->isVisible(), qPrintable(bar->objectName()));
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // A folder added to the station library is written when the program
    // closes and is there again after a restart.
    void libraryFolderSurvivesARestart()
    {
        {
            Program program;
            QVERIFY(program.Start());
            QTreeWidget* tree = LibraryTree(program);
            QVERIFY(tree);
            QTreeWidgetItem* custom = FindItem(tree, QStringLiteral("Custom Library"));
            QVERIFY(custom);
            WhenShown<QDialog>([](QDialog* dlg) {
                if (auto* edit = dlg->findChild<QLineEdit*>())
                    edit->setText(QStringLiteral("Buoy North"));
                dlg->accept();
            });
            QVERIFY(ChooseForLibraryItem(tree, custom, QStringLiteral("Add Folder")));
            QVERIFY(FindItem(tree, QStringLiteral("Buoy North")));
            for (const char* suffix : { "dbf", "vdb", "cdb" })
                QFile::remove(UserDataFolder() + QStringLiteral("TreeCtrl.") + QLatin1String(suffix));
        }
        for (const char* suffix : { "dbf", "vdb", "cdb" })
            QVERIFY2(QFileInfo::exists(UserDataFolder() + QStringLiteral("TreeCtrl.") + QLatin1String(suffix)), suffix);

        Program program;
        QVERIFY(program.Start());
        QTreeWidget* tree = LibraryTree(program);
        QVERIFY(tree);
        QVERIFY(FindItem(tree, QStringLiteral("Buoy North")));
    }

    // Help Contents, F1 and File > Save As are checked here once they are
    // built: helpContentsAndF1OpenTheGuide(), saveAsWritesACopyThatReopens().
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
