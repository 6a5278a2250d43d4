// The program end to end, started as main() starts it. Each test is a short
// session of a user: start, a few commands, close.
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
#include "mainframe/datafolder.h"
#include "help/helpwindow.h"
#include "marlogapp.h"
#include "rawdataview/viewcommands.h"
#include "startmenu/emptyview.h"
#include "startmenu/startupschemedlg.h"

#include "app/testtool/testtool.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "interfaces/pluginrequest.h"
#include "library/libraryfiles.h"
#include "listkit/widgets/panestatusbar.h"
#include "platform/commodule.h"
#include "platform/comruntime.h"
#include "platform/processwide.h"
#include "platform/stationtokens.h"
#include "platform/winmessages.h"
#include "platform/registry.h"
#include "tests/support/filereplacements.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLibrary>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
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

// What the Control Center posts with WM_RUN_WIZARD for "Download KVB".
QVariant DownloadWizardRequest()
{
    return PlugInRequestPayload(*MakePlugInRequest(QString::fromLatin1(ReadKvbRequestKey)));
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

// Opens the engineering graph (UnitsPlot) of the active document window
// in a new tab; null when no tab opened.
QWidget* OpenEngineeringGraph(Program& program)
{
    CChildFrame* child = program.ActiveChild();
    const int tabs = child->TabWindow()->count();
    program.Frame()->ControlCenter()->TabWindow()->AddInCtrl()->OnToolItemClicked(QStringLiteral("Engineering Graphs"));
    if (!QTest::qWaitFor([&] { return child->TabWindow()->count() == tabs + 1; }, 5000))
        return nullptr;
    return FindEngineeringGraph(child);
}

// Runs "Download KVB from start" on the active document until the
// download has ended with `records` records. The progress window and the
// post-download check are answered as they come (OK), and a deployment
// sheet the check may open is closed as a user in a hurry would.
bool Download(Program& program, int records)
{
    const AnswerEverything answers(program.Boxes());
    CMarlogDoc* doc = program.ActiveDocument();
    if (!program.ActiveView()->RunCommand(RawViewCmd::DownloadFromStart))
        return false;
    CDownloadDriver* driver = CViewDevices::Of(program.ActiveView())->Download();
    return QTest::qWaitFor([&] { return RecordCount(doc) == records && driver->WatchdogTimer() == 0; }, 30000);
}

// A command of the station configuration dialog's station menu.
bool ChooseStationCommand(QDialog* dlg, const QString& command)
{
    return ChooseInContextMenu(dlg, QPoint(20, 20), command);
}

// The formula editor's window while it is up, or null.
QWidget* VisibleEditor()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("functionEditorDialog") && w->isVisible())
            return w;
    return nullptr;
}

// Runs `fill` on the Virtual Setup dialog's fields (type, parameter, short
// and long unit) once it shows, goes on with "Next >>" and runs `inEditor`
// on the formula editor that follows.
void RunVirtualSetup(std::function<void(const QList<QLineEdit*>&)> fill, std::function<void(QWidget*)> inEditor)
{
    WhenShown<QDialog>([fill, inEditor](QDialog* setup) {
        const QList<QLineEdit*> fields = setup->findChildren<QLineEdit*>();
        if (fields.size() == 4)
            fill(fields);
        WhenShownImpl(VisibleEditor, inEditor, 10000);
        for (QAbstractButton* button : setup->findChildren<QAbstractButton*>())
            if (button->text() == QLatin1String("Next >>"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
}

// The Virtual Setup dialog of "Add Virtual Sensor..." filled in for
// `parameter`, or, for none, left as "Edit Selected" shows it (its
// parameter is not editable there).
void AddVirtualTemplate(const QString& parameter, std::function<void(QWidget*)> inEditor)
{
    RunVirtualSetup([parameter](const QList<QLineEdit*>& fields) {
        if (parameter.isEmpty())
            return;
        fields[0]->setText(QStringLiteral("Calc"));
        fields[1]->setText(parameter);
        fields[2]->setText(QStringLiteral("kn"));
        fields[3]->setText(QStringLiteral("knots"));
    }, inEditor);
}

// The text of both of the editor's windows.
QString EditorText(QWidget* editor)
{
    QString text;
    for (const char* name : {"declarationEdit", "implementationEdit"})
        if (auto* window = editor->findChild<QTextEdit*>(QLatin1String(name)))
            text += window->toPlainText() + QLatin1Char('\n');
    return text;
}

// Types `formula` in the editor's implementation window, with both windows
// emptied first, and clicks Save && Exit.
void SaveFormula(QWidget* editor, const QString& formula)
{
    for (const char* name : {"declarationEdit", "implementationEdit"}) {
        auto* window = editor->findChild<QTextEdit*>(QLatin1String(name));
        QVERIFY(window);
        QTest::mouseClick(window->viewport(), Qt::LeftButton);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Delete);
    }
    if (!formula.isEmpty())
        QTest::keyClicks(editor->findChild<QTextEdit*>(QStringLiteral("implementationEdit")), formula);
    QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("button1")), Qt::LeftButton);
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
        // Closing a document whose download runs ends that download first.
        const auto endDownload = CMarlogDoc::hooks().endDownload;
        CMarlogDoc::hooks().endDownload = nullptr;
        QCOMPARE(marlog::app::MissingWiring(), QStringList { QStringLiteral("end of a download before closing") });
        CMarlogDoc::hooks().endDownload = endDownload;
        // The help that wizard hosts in the modules ask for, too.
        marlog::SetHelpHook(nullptr);
        QCOMPARE(marlog::app::MissingWiring(), QStringList { QStringLiteral("help") });
        QVERIFY(!marlog::RequestHelp(7));
        marlog::SetHelpHook(&ShowHelp);
        QCOMPARE(marlog::app::MissingWiring(), QStringList());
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

    // A settings folder without the registration of some modules: the
    // program registers its installation's modules again, all together
    // (each registry file saved once for them: every save waits for the
    // disk, and a save for each entry made a first start take minutes on a
    // busy disk), and says so; without the serial-port server no document
    // window opens, with a message.
    void missingModulesAreRegisteredAndAMissingSerialServerIsReported()
    {
        // The installation registered, then two of its modules not.
        QString error;
        QStringList installed;
        for (const QString& name : QDir(marlog::com::PluginFolder()).entryList(QDir::Files, QDir::Name))
            if (QLibrary::isLibrary(name) && marlog::com::ReadModuleInfo(name, nullptr, nullptr))
                installed << name;
        QVERIFY2(marlog::com::RegisterModules(installed, &error), qPrintable(error));
        QStringList progIds;
        for (const QString& module : { QStringLiteral("libUnitsPlot.so"), QStringLiteral("libUnitsTable.so") }) {
            marlog::com::ModuleInfo info;
            QVERIFY2(marlog::com::ReadModuleInfo(module, &info, &error), qPrintable(error));
            for (const marlog::com::ModuleClass& c : info.classes)
                progIds << c.progId;
            QVERIFY2(marlog::com::UnregisterModule(module, &error), qPrintable(error));
        }
        {
            FileReplacements saves(RegistryFolder(), QStringLiteral(".ini"));
            QVERIFY(saves.isWatching());
            Program program;
            QVERIFY(program.Start());
            const QMap<QString, int> saved = saves.Take();
            QCOMPARE(saved.value(QStringLiteral("HKEY_CLASSES_ROOT.ini")), 1);
            QCOMPARE(saved.value(QStringLiteral("HKEY_USERS.ini")), 1);
            for (const QString& progId : progIds) {
                CLSID clsid;
                QVERIFY2(marlog::com::ModuleClsidFromProgId(progId, &clsid), qPrintable(progId));
            }
            QVERIFY(program.Frame()->StatusPanes()->PaneText(0).startsWith(QStringLiteral("Registered 2 ")));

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

    // A first start that registered the classes of the installation's
    // modules but was cut short before it saved their tool and wizard
    // lists (a full disk, the program stopped between the two saves): the
    // next start registers them again, quietly, and every tool and wizard
    // is there; the start after that has nothing to register.
    void registrationCutShortBeforeThePluginListsIsRepaired()
    {
        QStringList tools;
        QStringList wizards;
        {
            Program first;
            QVERIFY(first.Start());
            const CAddInCtrl* addIn = first.Frame()->ControlCenter()->TabWindow()->AddInCtrl();
            tools = addIn->ToolLabels();
            wizards = addIn->WizardLabels();
            tools.sort();
            wizards.sort();
            first.Close();
        }
        QVERIFY(tools.contains(QStringLiteral("Engineering Graphs")));
        QVERIFY(wizards.contains(QStringLiteral("Export To ASCII")));
        {
            RegistryKey reader;
            QVERIFY(reader.open(Hive::Users,
                QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413"), false));
            QVERIFY(reader.deleteSubKey(QStringLiteral("Tools")));
            QVERIFY(reader.deleteSubKey(QStringLiteral("Wizzards")));
        }
        for (const bool repairs : { true, false }) {
            Program program;
            QVERIFY(program.Start());
            QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
            const CAddInCtrl* addIn = program.Frame()->ControlCenter()->TabWindow()->AddInCtrl();
            QStringList toolsNow = addIn->ToolLabels();
            QStringList wizardsNow = addIn->WizardLabels();
            toolsNow.sort();
            wizardsNow.sort();
            QCOMPARE(toolsNow, tools);
            QCOMPARE(wizardsNow, wizards);
            QCOMPARE(program.Frame()->StatusPanes()->PaneText(0).startsWith(QStringLiteral("Registered ")), repairs);
            program.Close();
        }
    }

    // Wizard and station requests while the start menu is the active
    // window do nothing (no "not of correct type" box).
    void requestsWhileTheStartMenuIsActiveDoNothing()
    {
        Program program;
        QVERIFY(program.Start());
        program.Boxes().clear();
        SendWindowMessage(program.Frame(), WM_RUN_WIZARD, 0, 0, DownloadWizardRequest());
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
        QVERIFY(Download(program, 301));
        QCOMPARE(program.ActiveView()->GetItemCount(), 301);
        CDownloadDriver* driver = CViewDevices::Of(program.ActiveView())->Download();
        QVERIFY(driver->RecordsRead() > 0);
        program.Boxes().setHandler({});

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

    // An open engineering graph is refreshed after a station drop and after
    // a change in the station configuration (it then asks to be redrawn),
    // and print preview hides tool toolbars. The recording tool beside it
    // tells a refresh from a mere "out of date" mark.
    void toolsFollowStationChangesAndPrintPreview()
    {
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CChildFrame* child = program.ActiveChild();
        QPointer<QWidget> graph = OpenEngineeringGraph(program);
        QVERIFY(graph);
        QAction* redraw = nullptr;
        for (QToolBar* bar : ToolToolBars(child))
            for (QAction* action : bar->actions())
                if (action->toolTip() == QLatin1String("Refresh graph with updated data"))
                    redraw = action;
        QVERIFY(redraw);
        const QString stale = QStringLiteral("Please refresh graph!");
        QVERIFY(ChartOverlayText(graph) != stale);
        program.Frame()->ControlCenter()->TabWindow()->AddInCtrl()->OnToolItemClicked(QStringLiteral("Recording Tool"));
        QTRY_COMPARE(child->TabWindow()->count(), 3);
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
        QTRY_COMPARE(ChartOverlayText(graph), stale);

        // The user redraws the graph; then changes the station in its
        // configuration dialog.
        redraw->trigger();
        QVERIFY(ChartOverlayText(graph) != stale);
        const int afterDrop = CountOf(QStringLiteral("Refresh"));
        WhenShown<QDialog>([](QDialog* dlg) {
            ChooseStationCommand(dlg, QStringLiteral("Add empty channel"));
            dlg->accept();
        });
        program.Trigger(ID_STATION_INFO);
        QTRY_VERIFY(CountOf(QStringLiteral("Refresh")) > afterDrop);
        QTRY_COMPARE(ChartOverlayText(graph), stale);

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
        // The raw list's toolbar stays with its own tab.
        QVERIFY(!program.ActiveView()->ViewToolBar()->isVisible());
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // An engineering graph open while a download runs says that it is out
    // of date once the download has ended (the records were replaced).
    void anOpenEngineeringGraphIsMarkedOutOfDateByADownload()
    {
        Reader reader;
        QVERIFY(reader.Start(3, SampleRecords(120), 50000));
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(AttachReader(program));
        QPointer<QWidget> graph = OpenEngineeringGraph(program);
        QVERIFY2(graph, qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        QVERIFY(ChartOverlayText(graph) != QLatin1String("Please refresh graph!"));

        QVERIFY(Download(program, 121));
        QVERIFY(graph);
        QCOMPARE(ChartOverlayText(graph), QStringLiteral("Please refresh graph!"));
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // A folder added to the station library is written when the program
    // closes and is there again after a restart.
    void libraryFolderSurvivesARestart()
    {
        namespace lib = marlog::library;
        const char* const kLibraryFiles[] = {lib::kTemplateFileName, lib::kVirtualFileName, lib::kCustomFileName};
        {
            Program program;
            QVERIFY(program.Start());
            QTreeView* tree = LibraryTree(program);
            QVERIFY(tree);
            const QModelIndex custom = FindItem(tree, QStringLiteral("Custom Library"));
            QVERIFY(custom.isValid());
            WhenShown<QDialog>([](QDialog* dlg) {
                if (auto* edit = dlg->findChild<QLineEdit*>())
                    edit->setText(QStringLiteral("Buoy North"));
                dlg->accept();
            });
            QVERIFY(ChooseForLibraryItem(tree, custom, QStringLiteral("Add Folder")));
            QVERIFY(FindItem(tree, QStringLiteral("Buoy North")).isValid());
            for (const char* name : kLibraryFiles)
                QFile::remove(UserDataFolder() + QLatin1String(name));
        }
        for (const char* name : kLibraryFiles)
            QVERIFY2(QFileInfo::exists(UserDataFolder() + QLatin1String(name)), name);

        Program program;
        QVERIFY(program.Start());
        QTreeView* tree = LibraryTree(program);
        QVERIFY(tree);
        const QModelIndex folder = FindItem(tree, QStringLiteral("Buoy North"));
        QVERIFY(folder.isValid());
        QCOMPARE(folder.parent().data().toString(), QStringLiteral("Custom Library"));
    }

    // "Add Virtual Sensor..." keeps a template only once its formula
    // compiles. A formula that does not compile, saved from the editor
    // after the editor told its fault (No to going back), makes the
    // library ask "Do you want to correct the function ?": No adds nothing
    // (the template file is written all the same), Yes opens the editor
    // again on the text as saved, and a formula that compiles there adds
    // the template. One formula per way of not compiling.
    void virtualTemplateNeedsAFormulaThatCompiles()
    {
        namespace lib = marlog::library;
        Program program;
        QVERIFY(program.Start());
        QTreeView* tree = LibraryTree(program);
        QVERIFY(tree);
        const QModelIndex templates = FindItem(tree, QStringLiteral("Sensor Templates"));
        QVERIFY(templates.isValid());
        const QString virtualFile = UserDataFolder() + QLatin1String(lib::kVirtualFileName);

        const struct {
            const char* what;
            const char* formula;
            const char* told; // what the editor's box names after "The function does not compile.\n"
        } faults[] = {
            {"declaration typed as a term", ":spd * 0.0194384", "Implementation window, line 1: Missing '=' in declaration"},
            {"term without '='", "knots 2", "Implementation window, line 1: Missing '=' in function term"},
            {"unknown function", "knots = speed(2);", "Implementation window, line 1: Requested function does not exist"},
            {"unbound variable", "knots = spd * 2;", "Implementation window, line 1: Error, requested variable does not exist"},
            {"division by zero", "knots = 2 / 0;", "Implementation window, line 1: Error, constant division by zero"},
            {"empty", "", "The function is empty."},
        };
        for (const auto& fault : faults) {
            program.Boxes().clear();
            QFile::remove(virtualFile);
            bool saved = false;
            AddVirtualTemplate(QStringLiteral("Knots"), [&](QWidget* editor) {
                program.Boxes().answer(IDNO); // the editor's: do not go back
                program.Boxes().answer(IDNO); // the library's: do not correct
                SaveFormula(editor, QString::fromLatin1(fault.formula));
                saved = true;
            });
            QVERIFY(ChooseForLibraryItem(tree, templates, QStringLiteral("Add Virtual Sensor...")));
            QVERIFY2(saved, fault.what);
            const QStringList texts = program.Boxes().texts();
            QCOMPARE(texts.size(), 2);
            QVERIFY2(texts[0].startsWith(QStringLiteral("The function does not compile.\n%1\n\n").arg(QLatin1String(fault.told))),
                qPrintable(texts[0]));
            QCOMPARE(texts[1], QStringLiteral("Do you want to correct the function ?"));
            // Told under the program's caption.
            QCOMPARE(program.Boxes().boxes().front().caption, QStringLiteral("Data Reading Program 7413"));
            QVERIFY2(!FindItem(tree, QStringLiteral("Knots")).isValid(), fault.what);
            QVERIFY2(QFileInfo::exists(virtualFile), fault.what);
        }

        // Yes: the editor again, on the text as saved; corrected, the
        // template is added with it and written at once.
        program.Boxes().clear();
        QString shownAgain;
        AddVirtualTemplate(QStringLiteral("Knots"), [&](QWidget* editor) {
            program.Boxes().answer(IDNO);  // the editor's: do not go back
            program.Boxes().answer(IDYES); // the library's: correct it
            WhenShownImpl(VisibleEditor, [&](QWidget* again) {
                shownAgain = again->findChild<QTextEdit*>(QStringLiteral("declarationEdit"))->toPlainText();
                SaveFormula(again, QStringLiteral("knots = 2 * 1.5;"));
            }, 10000);
            SaveFormula(editor, QStringLiteral(":spd * 0.0194384"));
        });
        QVERIFY(ChooseForLibraryItem(tree, templates, QStringLiteral("Add Virtual Sensor...")));
        QVERIFY2(shownAgain.contains(QStringLiteral(":spd * 0.0194384")), qPrintable(shownAgain));
        QCOMPARE(program.Boxes().texts().size(), 2);
        QCOMPARE(program.Boxes().texts().last(), QStringLiteral("Do you want to correct the function ?"));
        const QModelIndex added = FindItem(tree, QStringLiteral("Knots"));
        QVERIFY(added.isValid());
        QCOMPARE(added.parent(), templates);
        QFile file(virtualFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.contains("knots = 2 * 1.5;"));
        QVERIFY(!written.contains(":spd"));
        file.close();

        // "Edit Selected" runs the same loop. Yes: the editor again on the
        // text as saved, and the corrected function is the template's.
        program.Boxes().clear();
        shownAgain.clear();
        AddVirtualTemplate(QString(), [&](QWidget* editor) {
            program.Boxes().answer(IDNO);
            program.Boxes().answer(IDYES);
            WhenShownImpl(VisibleEditor, [&](QWidget* again) {
                shownAgain = EditorText(again);
                SaveFormula(again, QStringLiteral("knots = 3 * 1.5;"));
            }, 10000);
            SaveFormula(editor, QStringLiteral("knots = speed(2);"));
        });
        QVERIFY(ChooseForLibraryItem(tree, added, QStringLiteral("Edit Selected")));
        QVERIFY2(shownAgain.contains(QStringLiteral("knots = speed(2);")), qPrintable(shownAgain));
        QCOMPARE(program.Boxes().texts().size(), 2);
        QCOMPARE(program.Boxes().texts().last(), QStringLiteral("Do you want to correct the function ?"));

        // No: the template stays as it was before the edit, its function
        // and its set-up alike; the next edit finds it so.
        for (const char* formula : {"knots = speed(2);", "", "k = 7 / 0;"}) {
            program.Boxes().clear();
            QString shown;
            RunVirtualSetup([](const QList<QLineEdit*>& fields) {
                fields[0]->setText(QStringLiteral("Other"));
                fields[2]->setText(QStringLiteral("ms"));
                fields[3]->setText(QStringLiteral("metres a second"));
            }, [&](QWidget* editor) {
                program.Boxes().answer(IDNO); // the editor's: do not go back
                program.Boxes().answer(IDNO); // the library's: do not correct
                shown = EditorText(editor);
                SaveFormula(editor, QString::fromLatin1(formula));
            });
            QVERIFY(ChooseForLibraryItem(tree, added, QStringLiteral("Edit Selected")));
            QVERIFY2(shown.contains(QStringLiteral("knots = 3 * 1.5;")), qPrintable(formula + QStringLiteral(": ") + shown));
            QCOMPARE(program.Boxes().texts().size(), 2);
            QCOMPARE(program.Boxes().texts().last(), QStringLiteral("Do you want to correct the function ?"));
            QVERIFY(FindItem(tree, QStringLiteral("Knots")).isValid());
        }
        QStringList setUp;
        WhenShown<QDialog>([&](QDialog* setup) {
            for (QLineEdit* field : setup->findChildren<QLineEdit*>())
                setUp << field->text();
            setup->reject();
        });
        QVERIFY(ChooseForLibraryItem(tree, added, QStringLiteral("Edit Selected")));
        QCOMPARE(setUp, (QStringList {QStringLiteral("Calc"), QStringLiteral("Knots"), QStringLiteral("kn"), QStringLiteral("knots")}));

        // The library written at close holds the template as the last edit
        // that compiled left it.
        program.Close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray atClose = file.readAll();
        QVERIFY2(atClose.contains("knots = 3 * 1.5;"), atClose.constData());
        for (const char* gone : {"2 * 1.5", "speed(2)", "7 / 0", "metres a second"})
            QVERIFY2(!atClose.contains(gone), gone);
    }

    // A virtual sensor's formula is computed by the formula engine that the
    // program loads as a module: the linear calibration (computed as its
    // input arrives) and a formula through the general evaluator, record
    // after record.
    void virtualSensorsComputeThroughTheLoadedFormulaEngine()
    {
        Program program;
        QVERIFY(program.Start());
        ComPtr<ISiteModel> station;
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
        ChannelSensorMap all;
        for (int channel = 1; channel <= 3; ++channel) {
            ITLVSensor* sensor = nullptr;
            QCOMPARE(station->AddSensor(channel, &sensor), S_OK);
            sensor->SetCalibration(0.0, 1.0, 0.0, 0.0, QStringLiteral("u"), QStringLiteral("unit"), TimeTag());
            all.setAt(channel, sensor);
        }
        const struct {
            int channel;
            const char* formula;
        } virtuals[] = {
            {2, ":t = CHANNEL(1,0); y = 0.5 + 0.25 * t;"},
            {3, ":a = CHANNEL(1,0); y = sqrt(a * a) + 1;"},
        };
        for (const auto& v : virtuals) {
            ITLVSensor* sensor = nullptr;
            QCOMPARE(station->GetSensor(v.channel, &sensor), S_OK);
            sensor->SetSensorInfo(QStringLiteral("Virtual"), QStringLiteral("Test"), QString(), QString(), TRUE);
            QCOMPARE(sensor->SetFunction(&all, QString::fromLatin1(v.formula)), S_OK);
        }
        for (const double x : {8.0, 4.0, 1000.0}) {
            const WordArray raw {std::int32_t(x), 0, 0};
            std::vector<double> values;
            QCOMPARE(station->CalculateEngValues(&raw, &values), S_OK);
            QCOMPARE(values, (std::vector<double> {x, 0.5 + 0.25 * x, x + 1}));
        }
    }

    // A device command whose document is closed while one of its message
    // boxes is up (a queued close or deletion runs inside the box's event
    // loop) stops there: no further question, no command on the port, and
    // the program goes on.
    void closingTheDocumentDuringADeviceQuestionEndsTheCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("withPort");
        QTest::addColumn<QString>("closeAt"); // empty: the first box shown
        QTest::newRow("toggle speed, its question") << int(ID_DEVICE_SPEED) << true
                                                    << QString::fromLatin1(devicetext::ToggleSpeedQuestion);
        QTest::newRow("toggle speed, connect a port") << int(ID_DEVICE_SPEED) << false
                                                      << QString::fromLatin1(devicetext::ConnectPortNow);
        QTest::newRow("reset, clear the document") << int(RawViewCmd::Reset) << true
                                                   << QString::fromLatin1(devicetext::ResetClearQuestion);
        QTest::newRow("reset, connect a port") << int(RawViewCmd::Reset) << false
                                               << QString::fromLatin1(devicetext::ConnectPortNow);
        QTest::newRow("erase, its first box") << int(ID_DEVICE_ERASE) << true << QString();
        QTest::newRow("erase, connect a port") << int(ID_DEVICE_ERASE) << false
                                               << QString::fromLatin1(devicetext::ConnectPortNow);
    }
    void closingTheDocumentDuringADeviceQuestionEndsTheCommand()
    {
        QFETCH(int, command);
        QFETCH(bool, withPort);
        QFETCH(QString, closeAt);
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QPointer<CMarlogDoc> doc = program.ActiveDocument();
        // A port nobody answers on, and a record, so that reset asks
        // whether to clear the document.
        doc->m_strPort = withPort ? QStringLiteral("COM9") : QString();
        doc->AddRecord(WordArray { 4490, 1200 }, TimeTag::fromDate(45413.25));
        QPointer<CMarlogView> view = program.ActiveView();

        program.Boxes().clear();
        QStringList afterClose;
        bool closed = false;
        program.Boxes().setHandler([&](const marlog::ui::MessageBoxRecord& box) {
            if (closed) {
                afterClose << box.text;
                return IDNO;
            }
            if (!closeAt.isEmpty() && box.text != closeAt)
                return IDOK;
            closed = true;
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
            QCoreApplication::processEvents();
            return IDYES;
        });
        CViewDevices* devices = CViewDevices::Of(view);
        if (!withPort) {
            // Without a port the commands are grey; the document's own
            // flows still run them and ask for a port first.
            if (command == ID_DEVICE_SPEED)
                devices->OnToggleSpeed();
            else if (command == ID_DEVICE_ERASE)
                devices->OnEraseKVB();
            else
                devices->OnResetKVB();
        } else if (program.Frame()->CommandAction(command)) {
            QVERIFY(program.IsEnabled(command));
            program.Trigger(command);
        } else {
            QVERIFY(view->RunCommand(command));
        }
        QCoreApplication::processEvents();
        QVERIFY2(closed, qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        QCOMPARE(afterClose, QStringList());
        QVERIFY(!view);
        QTRY_VERIFY(!doc);
        QVERIFY(!program.ActiveDocument());

        // The program goes on.
        program.Boxes().setHandler({});
        program.Trigger(ID_FILE_NEW);
        QVERIFY(program.ActiveDocument());
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // Help Contents and F1 open the guide at the page of what has the
    // focus: the contents, the raw data list, the start menu, the Control
    // Center; "How to start...." opens the start page.
    void helpContentsAndF1OpenTheGuideAtTheRightPage()
    {
        Program program;
        QVERIFY(program.Start());
        const auto shownPage = [] {
            return HelpWindow() ? HelpWindow()->Browser()->source().fileName() : QString();
        };

        program.Trigger(ID_HELP_INDEX);
        QTRY_COMPARE(shownPage(), QStringLiteral("index.html"));
        QVERIFY(HelpWindow()->isVisible());

        // The start menu's entry list, then the Control Center.
        auto* startMenu = qobject_cast<CEmptyChildFrame*>(program.Frame()->ActiveWindow()->widget());
        QVERIFY(startMenu);
        CEmptyView* empty = startMenu->findChild<CEmptyView*>();
        QVERIFY(empty);
        QTest::keyClick(empty->EntryList(), Qt::Key_F1);
        QTRY_COMPARE(shownPage(), QStringLiteral("start.html"));
        QTest::keyClick(program.Frame()->ControlCenter(), Qt::Key_F1);
        QTRY_COMPARE(shownPage(), QStringLiteral("controlcenter.html"));

        program.Trigger(ID_FILE_NEW);
        QVERIFY(program.ActiveView());
        QTest::keyClick(program.ActiveView(), Qt::Key_F1);
        QTRY_COMPARE(shownPage(), QStringLiteral("rawlist.html"));

        // F1 in the download wizard: the wizard host (which plug-in modules
        // use too) opens the page of its help context.
        bool asked = false;
        WhenShown<CDownloadWizard>([&](CDownloadWizard* wizard) {
            QTest::keyClick(wizard, Qt::Key_F1);
            asked = true;
            static_cast<QDialog*>(wizard)->reject();
        });
        SendWindowMessage(program.Frame(), WM_RUN_WIZARD, 0, 0, DownloadWizardRequest());
        QTRY_VERIFY(asked);
        QTRY_COMPARE(shownPage(), QStringLiteral("exchange.html"));

        program.Trigger(ID_HOW_TO_START);
        QTRY_COMPARE(shownPage(), QStringLiteral("start.html"));
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(HelpWindow()->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_help_window.png")));
        HelpWindow()->close();
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // File > Save As writes a second file; reopened, it has the same
    // records, and saving it again writes the same bytes.
    void saveAsWritesACopyThatReopensIdentically()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString folder = scratch.path();
        const QString first = folder + QStringLiteral("/deployment.kvb");
        const QString second = folder + QStringLiteral("/deployment copy.kvb");

        struct Record {
            WordArray words;
            TimeTag time;
        };
        const auto recordsOf = [](CMarlogDoc* doc) {
            std::vector<Record> records;
            std::int32_t count = 0;
            doc->m_pRawdata->GetRecordCount(&count);
            for (std::int32_t i = 0; i < count; ++i) {
                Record r;
                doc->m_pRawdata->GetRecord(i, &r.words, &r.time);
                records.push_back(r);
            }
            return records;
        };

        std::vector<Record> written;
        {
            Program program;
            QVERIFY(program.StartWithNewDocument());
            CMarlogDoc* doc = program.ActiveDocument();
            const TimeTag start = TimeTag::fromDate(45413.25);
            for (int i = 0; i < 40; ++i) {
                const WordArray words { 4490, 100 + i * 7, 1023 - i, MissingWord };
                const TimeTag time = start + DateSpan { i / 1440.0, true };
                QCOMPARE(doc->m_pRawdata->AddRecord(&words, i % 10 == 0 ? nullptr : &time), S_OK);
            }
            written = recordsOf(doc);
            QVERIFY(doc->DoSave(first));
            QVERIFY(QFileInfo::exists(first));

            CDocument::SetSaveAsFunction([second](CDocument*) { return second; });
            program.Trigger(ID_FILE_SAVE_AS);
            CDocument::SetSaveAsFunction(nullptr);
            QVERIFY(QFileInfo::exists(second));
            QCOMPARE(doc->GetPathName(), second);
            QVERIFY(!doc->IsModified());
        }
        QFile firstFile(first), secondFile(second);
        QVERIFY(firstFile.open(QIODevice::ReadOnly) && secondFile.open(QIODevice::ReadOnly));
        QCOMPARE(secondFile.readAll(), firstFile.readAll());
        secondFile.close();

        Program program;
        QVERIFY(program.Start());
        QVERIFY(program.App().OpenDocumentFile(second));
        CMarlogDoc* doc = program.ActiveDocument();
        QVERIFY(doc);
        const std::vector<Record> reopened = recordsOf(doc);
        QCOMPARE(reopened.size(), written.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            QCOMPARE(reopened[i].words, written[i].words);
            QVERIFY2(reopened[i].time == written[i].time, qPrintable(QString::number(i)));
        }
        const QString third = folder + QStringLiteral("/again.kvb");
        QVERIFY(doc->DoSave(third));
        QFile thirdFile(third);
        QVERIFY(thirdFile.open(QIODevice::ReadOnly) && secondFile.open(QIODevice::ReadOnly));
        QCOMPARE(thirdFile.readAll(), secondFile.readAll());
    }
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
