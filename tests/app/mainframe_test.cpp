// The main frame and the Control Center: plug-in discovery from the
// registry lists, the click requests, status texts and the busy animation,
// the US date setting, the bug report hand-off, the tip of the day and a
// screenshot of the whole window.
#include "mainframe/datafolder.h"
#include "mainframe_fixture.h"

#include "about/aboutdlg.h"
#include "interfaces/pluginrequest.h"
#include "listkit/widgets/coolbar.h"
#include "listkit/widgets/creditsscroller.h"
#include "listkit/widgets/styledstatic.h"
#include "listkit/widgets/panestatusbar.h"
#include "listkit/widgets/tipdialog.h"
#include "mainframe/commandids.h"
#include "marlogapp.h"
#include "fakemailprogram.h"
#include "rawdataview/marlogview.h"
#include "platform/stationtokens.h"
#include "platform/winmessages.h"
#include "interfaces/isitemodel.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

using namespace mainframe_test;

namespace {
// Returns nullopt when the key cannot be opened in the current user's hive; otherwise it returns
// whatever RegistryKey::dword gives for the value name.
std::optional<std::uint32_t> Setting(const QString& key, const QString& name)
{
    RegistryKey k;
    if (!k.open(Hive::CurrentUser, key))
        return std::nullopt;
    return k.dword(name);
}

// A stand-in for the station library control in the "Stations" tab.
class FakeLibrary : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Each slot call appends "Load <folder>" or "Store <folder>", so a test can compare the exact
    // sequence of calls the frame made.
    QStringList calls;
public slots:
    void LoadLibrary(const QString& folder) { calls << QStringLiteral("Load ") + folder; }
    void StoreLibrary(const QString& folder) { calls << QStringLiteral("Store ") + folder; }
signals:
    // The test emits this itself to play the library control handing over a station by its token.
    void StationOnClipboard(int token);
};

// Gives the new site model the type "RCM", the serial, the function "Current", reference 0 and an
// empty owner and info. If creation fails, a null pointer comes back, which the callers check.
ComPtr<ISiteModel> NewStation(const QString& serial)
{
    ComPtr<ISiteModel> station;
    CreateComObject(QString::fromLatin1(SiteModelProgId), station);
    if (station)
        station->SetStationInfo(QStringLiteral("RCM"), serial, QStringLiteral("Current"), 0, QString(), QString());
    return station;
}

// GetStationInfo fills all six out-parameters, but only the serial is kept. The station must not
// be null.
QString SerialOf(ISiteModel* station)
{
    QString type, serial, function, owner, info;
    std::int32_t reference = 0;
    station->GetStationInfo(&type, &serial, &function, &reference, &owner, &info);
    return serial;
}

// The token is made from the IUnknown identity pointer rather than the ISiteModel pointer, so it
// is the same value the frame resolves from a transfer text.
std::int32_t TokenOf(ISiteModel* station)
{
    ComPtr<IUnknown> identity;
    station->QueryInterface(IUnknown::iid, identity.putVoid());
    return marlog::StationToken(identity.get());
}

// Records the plug-in requests that reach a main frame.
class RequestRecorder : public QObject {
public:
    explicit RequestRecorder(QObject* target) { target->installEventFilter(this); }
    QStringList requests;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (const auto* msg = WindowMessageEvent::from(event);
            msg && (msg->message() == WM_RUN_WIZARD || msg->message() == WM_OPEN_TOOL)) {
            const auto text = PlugInRequestFromPayload(msg->payload());
            requests << QStringLiteral("%1 %2").arg(msg->message()).arg(text.value_or(QStringLiteral("<none>")));
            return msg->message() == WM_RUN_WIZARD; // no wizard runs in this test
        }
        return false;
    }
};
} // namespace

// Every test builds its own Program. m_data is one temporary folder shared by the whole run, used
// for the tip file, and the wizard list key is removed after each test.
class MainFrameTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;

private slots:
    // Runs once before all tests. If the tool module cannot be registered, Qt Test runs none of
    // the tests.
    void initTestCase()
    {
        QVERIFY(RegisterTestTools());
        QVERIFY(m_data.isValid());
    }

    void cleanup()
    {
        // A fresh wizard list state for the next test.
        RemoveKey(WizardListKey);
    }

    // The labels are sorted before comparing, so the order in which the classes are enumerated
    // does not matter.
    void discoveryListsCreatablePluginsOnly()
    {
        Program program;
        QVERIFY(program.Start());
        // The registered module lists four classes; one cannot be created
        // and one is no tool. Both are skipped without a word.
        QStringList labels = program.AddIn()->ToolLabels();
        labels.sort();
        QCOMPARE(labels, QStringList({ "Plain Tool", "Recording Tool" }));
        QCOMPARE(program.AddIn()->ToolProgId(QStringLiteral("Plain Tool")), QString::fromLatin1(PlainToolProgId));
        QCOMPARE(program.AddIn()->WizardLabels(), QStringList({ "Download KVB" }));
        // Without a wizard list only that key is reported.
        QCOMPARE(program.boxes.texts(), QStringList({ "Wizzard registry entry not found!" }));
        QCOMPARE(program.boxes.boxes().front().caption, QStringLiteral("Wizzard Plug-in Manager"));
        QCOMPARE(program.boxes.boxes().front().style & MB_ICONMASK, MB_ICONINFORMATION);
        // The enumeration instances are gone again.
        const QList<int> asked = InstancesWith(QStringLiteral("GetInfo"));
        QCOMPARE(asked.size(), 2);
        for (int id : asked)
            QCOMPARE(CallsOf(id), QStringList({ "Created", "GetInfo", "Destroyed" }));
        // "Tooling" shows first.
        QCOMPARE(program.frame->ControlCenter()->TabWindow()->currentIndex(), 1);
        QCOMPARE(program.frame->ControlCenter()->TabWindow()->tabText(0), QStringLiteral("Stations"));
    }

    void missingToolListAndOverlongProgIds()
    {
        // Creating the wizard list here means the only startup box is the one for the missing tool
        // list. cleanup removes this key again.
        RegistryKey wizards;
        QVERIFY(wizards.create(Hive::Users, WizardListKey));
        // A ProgID that does not fit the request block is never tried.
        QVERIFY(wizards.setString(QString(200, QLatin1Char('W')), QString()));
        wizards.close();
        RegistryKey tools;
        QVERIFY(tools.open(Hive::Users, ToolListKey, false));
        // The tool list's value names are saved before the key is deleted, so the key can be
        // rebuilt at the end for the later tests.
        const QStringList saved = tools.valueNames();
        tools.close();
        RemoveKey(ToolListKey);

        Program program;
        QVERIFY(program.Start());
        // The 200-character wizard ProgID gives neither a box nor a label; "Download KVB" is still
        // the only wizard label.
        QCOMPARE(program.boxes.texts(), QStringList({ "Tool registry entry not found!" }));
        QCOMPARE(program.boxes.boxes().front().caption, QStringLiteral("Tool Plug-in Manager"));
        QVERIFY(program.AddIn()->ToolLabels().isEmpty());
        QCOMPARE(program.AddIn()->WizardLabels(), QStringList({ "Download KVB" }));

        // Rebuilds the tool list with the saved value names, each given an empty string.
        QVERIFY(tools.create(Hive::Users, ToolListKey));
        for (const QString& name : saved)
            tools.setString(name, QString());
    }

    void clicksNeedADocumentAndPostTheRequest()
    {
        Program program;
        QVERIFY(program.Start());
        // Drops the startup box about the missing wizard list, so only the click boxes are counted
        // below.
        program.boxes.clear();
        RequestRecorder recorder(program.frame.get());
        // With no document open, the frame's own menu set is active: the library menu is hidden
        // and the US date command is shown.
        QCOMPARE(program.frame->ActiveMenuSet(), CMainFrame::MenuSet::Frame);
        QVERIFY(!program.frame->LibraryMenu()->menuAction()->isVisible());
        QVERIFY(program.frame->CommandAction(ID_US_DATE_FORMAT)->isVisible());

        program.AddIn()->OnWizardItemClicked(QStringLiteral("Download KVB"));
        program.AddIn()->OnToolItemClicked(QStringLiteral("Plain Tool"));
        QCoreApplication::processEvents();
        // With no active document, each click gives one error box, with the wizard or tool
        // caption, and nothing is posted.
        QCOMPARE(program.boxes.texts(),
            QStringList({ "There is no active document!\nSelect File->New to open a new document",
                "There is no active document!\nSelect File->New to open a new document" }));
        QCOMPARE(program.boxes.boxes()[0].caption, QStringLiteral("Wizzard Plug-in Manager"));
        QCOMPARE(program.boxes.boxes()[1].caption, QStringLiteral("Tool Plug-in Manager"));
        QCOMPARE(program.boxes.boxes()[0].style & MB_ICONMASK, MB_ICONERROR);
        QVERIFY(recorder.requests.isEmpty());

        std::unique_ptr<CMarlogDoc> doc;
        QVERIFY(program.NewDocument(doc));
        program.AddIn()->OnWizardItemClicked(QStringLiteral("Download KVB"));
        program.AddIn()->OnToolItemClicked(QStringLiteral("Plain Tool"));
        // Unknown labels do nothing.
        program.AddIn()->OnToolItemClicked(QStringLiteral("No such tool"));
        QCoreApplication::processEvents();
        // The record document's menus.
        QCOMPARE(program.frame->ActiveMenuSet(), CMainFrame::MenuSet::Record);
        QVERIFY(program.frame->LibraryMenu()->menuAction()->isVisible());
        QVERIFY(!program.frame->SettingMenu()->menuAction()->isVisible());
        // The recorder writes the message number first, so 1025 is the wizard click's message and
        // 1026 the tool click's. The unknown label added no third entry.
        QCOMPARE(recorder.requests,
            QStringList({ QStringLiteral("1025 &&READKVB&&"), QStringLiteral("1026 ") + QString::fromLatin1(PlainToolProgId) }));
        doc->OnCloseDocument();
    }

    // ShowStatusText starts the reset timer only for pane 0 without the keep flag. The keep flag
    // on pane 0, or any other pane, leaves the timer off.
    void statusTextReturnsToReady()
    {
        Program program;
        QVERIFY(program.Start());
        CMainFrame* frame = program.frame.get();
        CPaneStatusBar* bar = frame->StatusPanes();
        QCOMPARE(bar->PaneCount(), 6);
        QCOMPARE(bar->PaneText(1), QStringLiteral("No KVB connected"));
        QCOMPARE(bar->IndicatorId(5), IndicatorBusy);

        frame->ShowStatusText(QStringLiteral("Kept"), 0, true);
        QVERIFY(!frame->IsStatusTimerRunning());
        frame->ShowStatusText(QStringLiteral("Port"), 1);
        QCOMPARE(bar->PaneText(1), QStringLiteral("Port"));
        QVERIFY(!frame->IsStatusTimerRunning());
        // After 100 ms the kept text is still there, so nothing pending reset it.
        QTest::qWait(100);
        QCOMPARE(bar->PaneText(0), QStringLiteral("Kept"));

        frame->ShowStatusText(QStringLiteral("First"));
        // Timing: "First" at 0 ms, "Second" at 1500 ms restarts the 2000 ms. At 2500 ms "Second"
        // still shows, and "Ready" is due near 3500 ms, within the 2500 ms the QTRY waits. Pane 1
        // is not reset.
        QTest::qWait(1500);
        // A new text restarts the 2000 ms.
        frame->ShowStatusText(QStringLiteral("Second"));
        QTest::qWait(1000);
        QCOMPARE(bar->PaneText(0), QStringLiteral("Second"));
        QTRY_COMPARE_WITH_TIMEOUT(bar->PaneText(0), QStringLiteral("Ready"), 2500);
        QCOMPARE(bar->PaneText(1), QStringLiteral("Port"));
    }

    // In a narrow window the main toolbar wraps its buttons into rows at
    // its separators; every button stays on the bar.
    void mainToolbarWrapsIntoRowsWhenNarrow()
    {
        Program program;
        QVERIFY(program.Start());
        CMainFrame* frame = program.frame.get();
        frame->resize(1400, 400);
        frame->show();
        // The window must be exposed before the bar's rows are laid out; the QTRY checks allow for
        // the layout arriving later.
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        CCoolBar* bar = frame->MainToolBar();
        QTRY_COMPARE(bar->RowCount(), 1);
        const int oneRow = bar->height();
        frame->resize(330, 400);
        QTRY_VERIFY(bar->RowCount() > 1);
        QTRY_VERIFY(bar->height() > oneRow);
        // Actions that have no button on the bar are skipped, so only real buttons are counted and
        // checked.
        int buttons = 0;
        for (QAction* action : bar->actions()) {
            QToolButton* button = bar->ButtonFor(action);
            if (!button)
                continue;
            ++buttons;
            QVERIFY2(button->isVisible(), qPrintable(action->text()));
            const QRect onBar(button->mapTo(bar, QPoint(0, 0)), button->size());
            // The button's whole rectangle, mapped into bar coordinates, must lie inside the bar,
            // so no wrapped row is clipped.
            QVERIFY2(bar->rect().contains(onBar), qPrintable(action->text()));
        }
        QCOMPARE(buttons, 14);
        QApplication::processEvents();
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        // mkpath creates the artifact folder first if it is missing, so the image can always be
        // saved.
        QVERIFY(frame->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/mainframe-toolbar-wrapped.png")));
        // Widening the window again must fold the bar back into one row.
        frame->resize(1400, 400);
        QTRY_COMPARE(bar->RowCount(), 1);
    }

    // The main toolbar's buttons follow their commands through the bar's
    // own enabling update: enabled state and check state.
    void mainToolbarButtonsFollowTheirCommands()
    {
        Program program;
        QVERIFY(program.Start());
        CMainFrame* frame = program.frame.get();
        CCoolBar* bar = frame->MainToolBar();
        // Finds the toolbar action whose data holds the command id; it returns null if there is
        // none.
        const auto buttonOf = [bar](int id) -> QAction* {
            for (QAction* action : bar->actions())
                if (action->data().toInt() == id)
                    return action;
            return nullptr;
        };
        QAction* command = frame->CommandAction(ID_DEVICE_CLOCK);
        QAction* button = buttonOf(ID_DEVICE_CLOCK);
        QVERIFY(command && button);
        // The cycle true, false, true checks both directions and leaves the command enabled.
        for (const bool enabled : {true, false, true}) {
            command->setEnabled(enabled);
            QCOMPARE(button->isEnabled(), enabled);
        }
        command->setCheckable(true);
        command->setChecked(true);
        QVERIFY(button->isChecked());
        command->setChecked(false);
        QVERIFY(!button->isChecked());
        // Turns checkability off again, so the command ends as it started.
        command->setCheckable(false);
    }

    void busyAnimationCountsNesting()
    {
        Program program;
        QVERIFY(program.Start());
        CMainFrame* frame = program.frame.get();
        // An end without a begin leaves the depth at 0; it does not go negative.
        SendWindowMessage(frame, WM_TOOL_BUSY_END);
        QCOMPARE(frame->BusyDepth(), 0);
        // The depth goes 0, 1, 2, 1, 0. The animation appears at the first begin, on the busy pane
        // inside the status bar, with 17 frames, and goes away only when the depth returns to 0.
        SendWindowMessage(frame, WM_TOOL_BUSY_BEGIN);
        QVERIFY(frame->StatusAnimation());
        QCOMPARE(frame->StatusAnimation()->Pane(), PaneBusy);
        QCOMPARE(frame->StatusAnimation()->FrameCount(), 17);
        QVERIFY(frame->StatusAnimation()->IsPlaying());
        QCOMPARE(frame->StatusAnimation()->parentWidget(), frame->StatusPanes());
        SendWindowMessage(frame, WM_TOOL_BUSY_BEGIN);
        SendWindowMessage(frame, WM_TOOL_BUSY_END);
        QVERIFY(frame->StatusAnimation());
        SendWindowMessage(frame, WM_TOOL_BUSY_END);
        QVERIFY(!frame->StatusAnimation());
        QCOMPARE(frame->BusyDepth(), 0);
    }

    void usDateFormatTogglesAndIsStored()
    {
        Program program;
        QVERIFY(program.Start());
        const QString key = QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings");
        // The flag is read first and toggled twice, so the global and the stored DWORD end as they
        // started. Each toggle stores 1 or 0 for the new state.
        const BOOL before = g_bUSDateFormat;
        program.frame->OnUSDateFormat();
        QCOMPARE(bool(g_bUSDateFormat), !before);
        QCOMPARE(Setting(key, QStringLiteral("USDateFormat")), std::optional<std::uint32_t>(before ? 0 : 1));
        program.frame->OnUSDateFormat();
        QCOMPARE(g_bUSDateFormat, before);
        QCOMPARE(Setting(key, QStringLiteral("USDateFormat")), std::optional<std::uint32_t>(before ? 1 : 0));
    }

    void controlCenterHidesAndComesBack()
    {
        Program program;
        QVERIFY(program.Start());
        CCCBar* bar = program.frame->ControlCenter();
        QVERIFY(bar->isVisible());
        QCOMPARE(program.frame->dockWidgetArea(bar), Qt::LeftDockWidgetArea);
        // Closing the dock only hides it. Each OnViewControlCenter then flips visibility, and the
        // command's check mark follows it.
        bar->close();
        QVERIFY(!bar->isVisible());
        program.frame->OnViewControlCenter();
        QVERIFY(bar->isVisible());
        QVERIFY(program.frame->CommandAction(ID_VIEW_CONTROL_CENTER)->isChecked());
        program.frame->OnViewControlCenter();
        QVERIFY(!bar->isVisible());
        QVERIFY(!program.frame->CommandAction(ID_VIEW_CONTROL_CENTER)->isChecked());
    }

    void bugReportHandsTheMailToTheDesktop()
    {
        Program program;
        QVERIFY(program.Start());
        // Without a mail program (no xdg-email, or one that ends with a
        // failure) the user is told; nothing goes silently.
        for (const bool present : { false, true }) {
            // Whether the mail program is absent or present but ends with a failure, the same
            // information box appears. QTRY waits because the box may only come once the process
            // has ended.
            FakeMailProgram mail(present, 3);
            program.boxes.clear();
            program.frame->OnSendBugReport();
            QCOMPARE(mail.Started().isEmpty(), !present);
            QTRY_COMPARE(program.boxes.texts(),
                QStringList({ "Email support not found.\nUse other means to send report." }));
            QCOMPARE(program.boxes.boxes().front().style & MB_ICONMASK, MB_ICONINFORMATION);
        }

        // A mail program that takes the message: no message.
        FakeMailProgram mail(true, 0);
        program.boxes.clear();
        program.frame->OnSendBugReport();
        const QStringList started = mail.Started();
        QVERIFY(program.boxes.boxes().isEmpty());
        // The recorded start begins with the program itself and ends with the support address. It
        // carries the subject and body text, and no attachment option.
        QCOMPARE(started.value(0), mail.Program());
        QVERIFY(started.contains(QStringLiteral("Bug report 7413 Ver. 1.00 - B87")));
        QVERIFY(started.contains(QStringLiteral("<Enter report here. Attach additional files as required>")));
        QVERIFY(!started.contains(QStringLiteral("--attach")));
        QCOMPARE(started.back(), MakerSupportMail);
    }

    void aboutBoxShowsVersionAndScrollsCredits()
    {
        // The about box needs no main frame. Its version text is the same version the bug report
        // subject writes as "Ver. 1.00 - B87".
        CAboutDlg about;
        QCOMPARE(about.VersionText(), QStringLiteral("Version 1.00 - Build 87"));
        QVERIFY(about.Credits()->IsScrolling());
        QCOMPARE(about.Credits()->CurrentPeriod(), 10);
        QCOMPARE(about.Credits()->GradientMode(), 1);
        QCOMPARE(about.Credits()->Colour(0), QColor(0, 0, 255));
        QVERIFY(about.Link()->IsLink());
    }

    void tipOfDayAdvancesThroughTheProfile()
    {
        QFile tips(m_data.filePath(QStringLiteral("TipOfDay.tip")));
        QVERIFY(tips.open(QIODevice::WriteOnly));
        // Lines starting with ':' are comments and the empty line is skipped, which leaves the
        // three tips the dialog counts.
        tips.write(": comment\nfirst tip\n\nsecond tip\n:another comment\nthird tip\n");
        tips.close();
        CMarlogApp app;
        const QString section = QStringLiteral("Software\\Tolvane Instruments\\Marlog\\TipOfDay");
        // Adapts NextTipOfDay to the dialog's chooser: for a given number of tips it fills in the
        // index to show and whether to show at all.
        auto chooser = [&app](int count) {
            TipChoice c;
            app.NextTipOfDay(&c.index, &c.show, count);
            return c;
        };
        QStringList shown;
        for (int i = 0; i < 5; ++i) {
            CTipDialog dialog(chooser, m_data.path());
            QCOMPARE(dialog.Tips().size(), 3);
            shown << dialog.CurrentTipText();
            if (i == 0) {
                QCOMPARE(Setting(section, QStringLiteral("Show")), std::optional<std::uint32_t>(1));
                QCOMPARE(Setting(section, QStringLiteral("TipNumber")), std::optional<std::uint32_t>(0));
            }
        }
        // After the first dialog TipNumber is 0, so the second dialog shows the first tip again.
        // From there each dialog advances by one and wraps after the third tip.
        QCOMPARE(shown, QStringList({ "first tip", "first tip", "second tip", "third tip", "first tip" }));

        // A number outside the tips starts again at the first.
        CMarlogApp::WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("TipNumber"), 7);
        // A stored 7 lies outside three tips, so the dialog shows tip 0 and stores 1, the number
        // after the shown tip.
        CTipDialog outside(chooser, m_data.path());
        QCOMPARE(outside.CurrentTip(), 0);
        QCOMPARE(Setting(section, QStringLiteral("TipNumber")), std::optional<std::uint32_t>(1));

        // "Show" 0: the dialog closes itself at once.
        CMarlogApp::WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), 0);
        CTipDialog quiet(chooser, m_data.path());
        QVERIFY(quiet.ClosedEarly());
        // A dialog that closed itself at once returns Rejected from exec.
        QCOMPARE(quiet.exec(), int(QDialog::Rejected));
    }

    void wizardRequestsGoToTheActiveRecordDocument()
    {
        Program program;
        QVERIFY(program.Start());
        program.boxes.clear();
        QList<CMarlogDoc*> downloads;
        // The hook replaces the download wizard and records which document it was asked for.
        CMarlogDoc::hooks().runDownloadWizard = [&](CMarlogDoc* doc) { downloads << doc; };
        const auto post = [&] {
            PostWindowMessage(program.frame.get(), WM_RUN_WIZARD, 0, 0,
                PlugInRequestPayload(*MakePlugInRequest(QString::fromLatin1(ReadKvbRequestKey))));
            QCoreApplication::processEvents();
        };
        // Unlike a click, a posted wizard request with no document window gives no box.
        post(); // no document window: nothing
        QVERIFY(downloads.isEmpty());
        QVERIFY(program.boxes.boxes().isEmpty());

        std::unique_ptr<CMarlogDoc> doc;
        QVERIFY(program.NewDocument(doc));
        post();
        QCOMPARE(downloads, QList<CMarlogDoc*>({ doc.get() }));

        // A window without a record document (the start menu): nothing
        // happens, no message.
        auto* startMenu = new QMdiSubWindow;
        // Any sub-window without a record document switches the frame to the start menu set, which
        // hides the US date command.
        startMenu->setWidget(new QWidget);
        program.frame->Workbook()->addSubWindow(startMenu);
        startMenu->show();
        program.frame->Workbook()->setActiveSubWindow(startMenu);
        post();
        QCOMPARE(downloads.size(), 1);
        QCOMPARE(program.frame->ActiveMenuSet(), CMainFrame::MenuSet::StartMenu);
        QVERIFY(!program.frame->CommandAction(ID_US_DATE_FORMAT)->isVisible());
        QCOMPARE(program.boxes.texts(), QStringList());
        // The hook is cleared and the extra window deleted before the document closes, so later
        // tests see neither.
        CMarlogDoc::hooks().runDownloadWizard = nullptr;
        delete startMenu;
        doc->OnCloseDocument();
    }

    void stationHandOverCopiesIntoTheActiveDocument()
    {
        Program program;
        QVERIFY(program.Start());
        program.boxes.clear();
        std::unique_ptr<CMarlogDoc> doc;
        CChildFrame* child = program.NewDocument(doc);
        QVERIFY(child);
        ComPtr<ISiteModel> source = NewStation(QStringLiteral("SN-4711"));
        QVERIFY(source);
        const auto transfer = [&](const QVariant& text) {
            PostWindowMessage(program.frame.get(), WM_STATION_TRANSFER, 0, 0, text);
            QCoreApplication::processEvents();
        };
        // Texts that name no live station change nothing.
        transfer(marlog::StationTransferText(999999));
        // A token that names no live station, a malformed text and a null payload all leave the
        // document's station as it was.
        transfer(QStringLiteral("Dump Something\n1"));
        transfer(QVariant());
        QVERIFY(SerialOf(doc->FrameStation()) != QStringLiteral("SN-4711"));

        // Only a token from a live station copies it into the active document, here shown by its
        // serial. No box appears.
        transfer(marlog::StationTransferText(TokenOf(source.get())));
        QCOMPARE(SerialOf(doc->FrameStation()), QStringLiteral("SN-4711"));
        QVERIFY(program.boxes.boxes().isEmpty());
        doc->OnCloseDocument();
    }

    void stationsTabHostsTheLibraryControl()
    {
        // A library control that cannot be made stops the frame.
        CCCTabWnd::SetStationsFactory([](QWidget*) { return nullptr; });
        {
            // The inner scope destroys the failed Program before the real one is built.
            Program program;
            QVERIFY(!program.Start());
            QVERIFY(program.boxes.texts().contains(
                QStringLiteral("Cannot create KVB Station Tree\nActiveX possibly not registered")));
        }
        // A QPointer is used so that the check below would notice if the frame had already deleted
        // the library.
        QPointer<FakeLibrary> library;
        CCCTabWnd::SetStationsFactory([&](QWidget* parent) {
            library = new FakeLibrary(parent);
            return library.data();
        });
        Program program;
        QVERIFY(program.Start());
        // The factory is reset right after Start, so later tests get the default control.
        CCCTabWnd::SetStationsFactory(nullptr);
        QVERIFY(library);
        QCOMPARE(program.frame->ControlCenter()->TabWindow()->StationLibrary(), library.data());
        // At start the library is loaded exactly once, from the user data folder.
        QCOMPARE(library->calls, QStringList({ QStringLiteral("Load ") + UserDataFolder() }));

        // Its hand-over event reaches the active document.
        std::unique_ptr<CMarlogDoc> doc;
        QVERIFY(program.NewDocument(doc));
        ComPtr<ISiteModel> source = NewStation(QStringLiteral("LIB-1"));
        // Token 0 is ignored; only the second emit, with a live station's token, reaches the
        // document.
        emit library->StationOnClipboard(0);
        emit library->StationOnClipboard(TokenOf(source.get()));
        QCoreApplication::processEvents();
        QCOMPARE(SerialOf(doc->FrameStation()), QStringLiteral("LIB-1"));
        doc->OnCloseDocument();
    }

    void viewCommandsGoToTheActiveView()
    {
        InstallRawDataView();
        Program program;
        QVERIFY(program.Start());
        QAction* station = program.frame->CommandAction(ID_STATION_INFO);
        QVERIFY(!station->isEnabled()); // no document
        // With no document there is no view, so the command is disabled and routing it fails.
        QVERIFY(!program.frame->RouteToView(ID_STATION_INFO));

        QList<CMarlogView*> ran;
        CMarlogView::SetCommandHandler(ID_STATION_INFO, [&](CMarlogView* view) { ran << view; });
        std::unique_ptr<CMarlogDoc> doc;
        CChildFrame* child = program.NewDocument(doc);
        QVERIFY(child);
        auto* view = qobject_cast<CMarlogView*>(child->View());
        QVERIFY(view);
        // UpdateCommandUI must run before the command's enabled state reflects the new view.
        program.frame->UpdateCommandUI();
        QVERIFY(station->isEnabled());
        station->trigger();
        QCOMPARE(ran, QList<CMarlogView*>({ view }));
        // Undo with either of its keys goes the same way.
        QAction* undo = program.frame->CommandAction(ID_EDIT_UNDO);
        QCOMPARE(undo->shortcuts(), QList<QKeySequence>({ QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace")) }));
        CMarlogView::SetCommandHandler(ID_EDIT_UNDO, [&](CMarlogView* v) { ran << v; });
        program.frame->UpdateCommandUI();
        // Undo's enabled state mirrors the view's own answer. The trigger happens only when it is
        // enabled, so the test does not depend on the view's undo state.
        QCOMPARE(undo->isEnabled(), view->IsCommandEnabled(ID_EDIT_UNDO));
        if (undo->isEnabled()) {
            undo->trigger();
            QCOMPARE(ran.size(), 2);
        }
        // The handlers and the view factory are set through the classes rather than on one object,
        // so they are cleared here to keep them out of later tests.
        CMarlogView::SetCommandHandler(ID_EDIT_UNDO, nullptr);
        CMarlogView::SetCommandHandler(ID_STATION_INFO, nullptr);
        doc->OnCloseDocument();
        CChildFrame::SetViewFactory(nullptr);
    }

    void closingTheFrameClosesEveryDocument()
    {
        Program program;
        QVERIFY(program.Start());
        program.boxes.clear();
        std::unique_ptr<CMarlogDoc> first;
        std::unique_ptr<CMarlogDoc> second;
        QVERIFY(program.NewDocument(first));
        QVERIFY(program.NewDocument(second));
        second->SetModifiedFlag(true);
        // Cancel at the save question keeps the program and its documents.
        program.boxes.answer(IDCANCEL);
        // Only the modified document asks to be saved, so there is one box. Cancel makes close
        // return false and keeps both windows.
        QVERIFY(!program.frame->close());
        QCOMPARE(program.boxes.boxes().size(), 1);
        QCOMPARE(program.frame->Workbook()->subWindowList().size(), 2);

        program.boxes.answer(IDNO);
        // Ownership is released to the frame, which deletes the documents on close. The QPointers
        // then show that both are gone.
        QPointer<CMarlogDoc> a(first.release());
        QPointer<CMarlogDoc> b(second.release());
        QVERIFY(program.frame->close());
        QTRY_VERIFY(!a && !b);
        QVERIFY(program.frame->Workbook()->subWindowList().isEmpty());
    }

    void screenshotOfTheWholeWindow()
    {
        Program program;
        QVERIFY(program.Start());
        std::unique_ptr<CMarlogDoc> doc;
        CChildFrame* child = program.NewDocument(doc);
        QVERIFY(child);
        program.OpenTool(QStringLiteral("Recording Tool"));
        // Opening the tool through the Control Center adds a second tab to the document's tab
        // window.
        QCOMPARE(child->TabWindow()->count(), 2);
        program.frame->ShowStatusText(QStringLiteral("Ready"), 0, true);
        QCoreApplication::processEvents();
        // Workbook mode: the document windows are tabs of the workbook.
        QTabBar* workbookTabs = program.frame->Workbook()->findChild<QTabBar*>();
        // In workbook mode the MDI area has a tab bar, with one tab for the single document.
        QVERIFY(workbookTabs);
        QVERIFY(workbookTabs->isVisible());
        QCOMPARE(workbookTabs->count(), 1);
        // Workbook tabs show the title without its extension.
        doc->SetTitle(QStringLiteral("Mooring 7.kvb"));
        QCOMPARE(workbookTabs->tabText(0), QStringLiteral("Mooring 7"));
        // Leaving workbook mode shows the full title, extension included, on the child window.
        // Switching back may build a new tab bar, so it is looked up again.
        program.frame->OnViewWorkbook();
        QCOMPARE(child->windowTitle(), QStringLiteral("Mooring 7.kvb"));
        program.frame->OnViewWorkbook();
        workbookTabs = program.frame->Workbook()->findChild<QTabBar*>();
        QVERIFY(workbookTabs);
        QCOMPARE(workbookTabs->tabText(0), QStringLiteral("Mooring 7"));
        const QImage shot = program.frame->grab().toImage();
        QVERIFY(!shot.isNull());
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(shot.save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/mainframe.png")));
        doc->OnCloseDocument();
    }
};

// QTEST_MAIN supplies main, which creates the application and runs MainFrameTest. The moc include
// that follows is needed because FakeLibrary and MainFrameTest are Q_OBJECT classes in this file.
QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
