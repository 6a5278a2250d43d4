// Document windows and the tool contract, end to end: the recording test
// tool is discovered from the registry list, opened as a tab through the
// Control Center's request, called in the contract's order, notified on
// the refresh and mark-dirty messages, and destroyed before its
// document's stores.
#include "mainframe_fixture.h"

#include "childframe/toolcontainer.h"
#include "mainframe/commandids.h"
#include "platform/winmessages.h"

#include <QMainWindow>
#include <QTabBar>
#include <QToolBar>

using namespace mainframe_test;

namespace {
// Counts the window messages of one number that reach an object.
class MessageCounter : public QObject {
public:
    // The filter stays on the target for the counter's lifetime.
    MessageCounter(QObject* target, int message) : m_message(message) { target->installEventFilter(this); }
    int count = 0;
    QList<quintptr> wParams;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Messages of other numbers and events that are not window messages are not counted.
        if (const auto* msg = WindowMessageEvent::from(event); msg && msg->message() == m_message) {
            ++count;
            wParams << msg->wParam();
        }
        // Returning false lets every message go on to its target; the counter only watches.
        return false;
    }

private:
    int m_message;
};

void ClickTab(CChildTabWnd* tabs, int index)
{
    // Clicks the centre of the tab so the switch goes through the tab bar's own mouse handling,
    // not setCurrentIndex.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

QToolBar* ToolBarOf(CChildTabWnd* tabs, int tool)
{
    // tool is the index of the tool container, 0 being the first tool opened, not a tab index;
    // null when there is no such container.
    CToolContainer* c = tabs->ToolContainer(tool);
    return c ? c->ToolBar() : nullptr;
}
} // namespace

class ChildFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> m_program;
    std::unique_ptr<CMarlogDoc> m_doc;
    CChildFrame* m_child = nullptr;

    int LastInstance() const
    {
        const QList<int> created = InstancesWith(QStringLiteral("Created"));
        // The id of the newest instance that logged "Created", or 0 when none has.
        return created.isEmpty() ? 0 : created.back();
    }

private slots:
    void initTestCase()
    {
        // The registry is filled once for all tests; each test starts its own program.
        QVERIFY(RegisterTestTools());
    }

    void init()
    {
        ClearToolLog();
        m_program = std::make_unique<Program>();
        QVERIFY(m_program->Start());
        m_child = m_program->NewDocument(m_doc);
        QVERIFY(m_child);
        // Messages from start-up are dropped so each test sees only its own.
        m_program->boxes.clear();
    }

    void cleanup()
    {
        // The document closes while the program still exists, so its tools are torn down first.
        if (m_doc)
            m_doc->OnCloseDocument();
        m_doc.reset();
        m_program.reset();
    }

    void attachesInTheContractsOrder()
    {
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        const int id = LastInstance();
        // The recording tool has a data link and a toolbar, so it also gets "SetDataServer set"
        // before Initialize.
        QCOMPARE(CallsOf(id),
            QStringList({ "Created", "CreateControlWindow", "GetTabInfo", "SetData raw eng", "GetToolBar",
                "SetDataServer set", "Initialize" }));
        CChildTabWnd* tabs = m_child->TabWindow();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Raw Data List"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Recording Tool Tab"));
        // The new tool's tab is made current, after the raw data list at tab 0.
        QCOMPARE(tabs->currentIndex(), 1);
        QToolBar* bar = ToolBarOf(tabs, 0);
        QVERIFY(bar);
        QCOMPARE(m_child->InnerFrame()->toolBarArea(bar), Qt::RightToolBarArea);
        QVERIFY(bar->isVisible());
        // The tool's build told the frame it was busy, and the brackets
        // closed again.
        QCOMPARE(m_program->frame->BusyDepth(), 0);
        QVERIFY(!m_program->frame->StatusAnimation());
    }

    void toolWithoutDataLinkOrToolBarStillInitialized()
    {
        m_program->OpenTool(QStringLiteral("Plain Tool"));
        const int id = LastInstance();
        // Without a data link or a toolbar the contract skips only SetDataServer, and Initialize
        // still comes last.
        QCOMPARE(CallsOf(id),
            QStringList({ "Created", "CreateControlWindow", "GetTabInfo", "SetData raw eng", "GetToolBar", "Initialize" }));
        QCOMPARE(m_child->TabWindow()->count(), 2);
        QVERIFY(!ToolBarOf(m_child->TabWindow(), 0));
        QVERIFY(m_child->InnerFrame()->findChildren<QToolBar*>().isEmpty());
    }

    void onlyTheActiveTabsToolBarIsVisible()
    {
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        m_program->OpenTool(QStringLiteral("Plain Tool"));
        CChildTabWnd* tabs = m_child->TabWindow();
        QCOMPARE(tabs->count(), 4);
        // Containers 0 and 1 are the two recording tools at tabs 1 and 2; the plain tool, opened
        // last, is at tab 3 and current.
        QToolBar* first = ToolBarOf(tabs, 0);
        QToolBar* second = ToolBarOf(tabs, 1);
        QVERIFY(first && second && first != second);
        // The plain tool is active: no tool toolbar shows.
        QVERIFY(!first->isVisible() && !second->isVisible());
        tabs->setCurrentIndex(1);
        QVERIFY(first->isVisible() && !second->isVisible());
        tabs->setCurrentIndex(2);
        QVERIFY(!first->isVisible() && second->isVisible());
        tabs->setCurrentIndex(0);
        QVERIFY(!first->isVisible() && !second->isVisible());
        tabs->setCurrentIndex(2);
        // After print preview the view hides them all.
        WindowMessageEvent deactivate(WM_DEACTIVATE_TOOLS);
        QCoreApplication::sendEvent(m_child, &deactivate);
        QVERIFY(!first->isVisible() && !second->isVisible());
    }

    // File > Print and Print Preview go to the active tab: a tool's tab
    // hands them to its tool, which runs those it offers; those it does not
    // offer are greyed. The menu follows each tab switch at once.
    void printCommandsGoToTheActiveTabsTool()
    {
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        const int recording = LastInstance();
        m_program->OpenTool(QStringLiteral("Plain Tool"));
        CChildTabWnd* tabs = m_child->TabWindow();
        QAction* print = m_program->frame->CommandAction(ID_FILE_PRINT);
        QAction* preview = m_program->frame->CommandAction(ID_FILE_PRINT_PREVIEW);
        const struct {
            int tab;
            bool print;
            bool preview;
        } cases[] = { { 1, true, false }, { 2, false, false }, { 1, true, false } };
        for (const auto& c : cases) {
            ClickTab(tabs, c.tab);
            QCOMPARE(tabs->currentIndex(), c.tab);
            QCOMPARE(print->isEnabled(), c.print);
            QCOMPARE(preview->isEnabled(), c.preview);
        }
        ClearToolLog();
        print->trigger();
        QCOMPARE(CallsOf(recording), QStringList({ "Command 57607" }));
        // Ctrl+P in the tool's window is the same command.
        m_program->frame->activateWindow();
        // The key click reaches the shortcut only when the frame is the active window.
        QVERIFY(QTest::qWaitForWindowActive(m_program->frame.get()));
        QTest::keyClick(tabs->currentWidget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(CallsOf(recording), QStringList({ "Command 57607", "Command 57607" }));
        // On the raw data view's tab the tool gets none of them.
        ClickTab(tabs, 0);
        print->trigger();
        QTest::keyClick(tabs->currentWidget(), Qt::Key_P, Qt::ControlModifier);
        // Still two calls: on the raw data tab neither the menu nor Ctrl+P reached the tool.
        QCOMPARE(CallsOf(recording).size(), 2);
    }

    void refreshAndMarkDirtyReachEveryTool()
    {
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        const QList<int> tools = InstancesWith(QStringLiteral("Initialize"));
        QCOMPARE(tools.size(), 2);
        ClearToolLog();
        // The raw data view sends them to its tab window (or its frame).
        SendWindowMessage(m_child->TabWindow(), WM_REFRESH_TOOLS);
        SendWindowMessage(m_child, WM_MARK_TOOLS_DIRTY);
        for (int id : tools)
            QCOMPARE(CallsOf(id), QStringList({ "Refresh", "MarkDirty" }));
    }

    void engdataChangedRefreshesItsOwnDocumentAndRebuildsItsList()
    {
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        m_program->OpenTool(QStringLiteral("Plain Tool"));
        const QList<int> ours = InstancesWith(QStringLiteral("Initialize"));
        // A second document, active now, with a tool of its own.
        std::unique_ptr<CMarlogDoc> otherDoc;
        // The new document is active, so the next OpenTool adds its tool there, not to ours.
        CChildFrame* other = m_program->NewDocument(otherDoc);
        QVERIFY(other);
        m_program->OpenTool(QStringLiteral("Plain Tool"));
        const int theirs = LastInstance();
        QCOMPARE(other->TabWindow()->count(), 2);

        MessageCounter ourRebuild(m_child->View(), WM_REBUILD_RECORD_LIST);
        MessageCounter theirRebuild(other->View(), WM_REBUILD_RECORD_LIST);
        ClearToolLog();
        QWidget* firing = m_child->TabWindow()->ToolContainer(0)->ControlWindow();
        QVERIFY(QMetaObject::invokeMethod(firing, "FireEngdataChanged"));
        // Events are processed so that anything the signal posted has been handled before the
        // counts are read.
        QCoreApplication::processEvents();
        for (int id : ours)
            QCOMPARE(CallsOf(id), QStringList({ "Refresh" }));
        // The other document's tool and view get nothing: the change reaches only the firing
        // tool's own document.
        QVERIFY(CallsOf(theirs).isEmpty());
        QCOMPARE(ourRebuild.count, 1);
        QCOMPARE(ourRebuild.wParams, QList<quintptr>({ 1 }));
        QCOMPARE(theirRebuild.count, 0);
        otherDoc->OnCloseDocument();
    }

    void controlWithoutToolInterfaceGetsNoTab()
    {
        m_child->OpenTool(QString::fromLatin1(NoPluginProgId));
        QCOMPARE(m_child->TabWindow()->count(), 1);
        const int id = LastInstance();
        QVERIFY(id > 0);
        // The control was created and then destroyed without a tab, since it lacks the tool
        // interface.
        QCOMPARE(CallsOf(id).back(), QStringLiteral("Destroyed"));
        // Neither an unknown nor a failing class gives a tab or a message.
        m_child->OpenTool(QStringLiteral("NOSUCH.Tool.1"));
        m_child->OpenTool(QString::fromLatin1(FailingToolProgId));
        QCOMPARE(m_child->TabWindow()->count(), 1);
        // Neither failure shows a message box.
        QVERIFY(m_program->boxes.boxes().isEmpty());
    }

    void wrongDocumentTypeIsRefused()
    {
        struct NotRecords : CFrameDocument {
            bool IsRecordDocument() const override { return false; }
            IKVBRawdata* FrameRawdata() const override { return nullptr; }
            ITLVEngdata* FrameEngdata() const override { return nullptr; }
            ISiteModel* FrameStation() const override { return nullptr; }
            QString FrameTitle() const override { return QStringLiteral("Other"); }
            QString FramePath() const override { return {}; }
            bool FrameModified() const override { return false; }
            bool FrameSave() override { return false; }
            void FrameRunWizard(const QString&) override { }
            void FrameRecalculateEngineeringValues() override { }
        } notRecords;
        // The frame keeps a pointer to notRecords, so it is deleted at the end before notRecords
        // leaves scope.
        auto* child = new CChildFrame(&notRecords);
        m_program->frame->Workbook()->addSubWindow(child);
        child->show();
        child->OpenTool(QString::fromLatin1(RecordingToolProgId));
        QCOMPARE(m_program->boxes.texts(), QStringList({ "The current document is not of correct type!" }));
        QCOMPARE(m_program->boxes.boxes().front().caption, QStringLiteral("Tool Plug-in Manager"));
        QCOMPARE(child->TabWindow()->count(), 1);
        delete child;
    }

    void removeActiveToolAsksFirst()
    {
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        const int id = LastInstance();
        CChildTabWnd* tabs = m_child->TabWindow();
        // No keeps the tool: the tab stays and the tool is not destroyed.
        m_program->boxes.answer(IDNO);
        tabs->RemoveActiveTool();
        QCOMPARE(m_program->boxes.texts(), QStringList({ "Delete tool: 'Recording Tool Tab'?" }));
        QCOMPARE(m_program->boxes.boxes().front().caption, QStringLiteral("Tool Plug-in Manager"));
        QCOMPARE(tabs->count(), 2);
        QVERIFY(!CallsOf(id).contains(QStringLiteral("Destroyed")));

        m_program->boxes.answer(IDYES);
        tabs->RemoveActiveTool();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->currentIndex(), 0);
        // Yes destroys the tool and sends the sheet back to the raw data tab, and the tool's
        // toolbar goes too.
        QCOMPARE(CallsOf(id).back(), QStringLiteral("Destroyed"));
        QVERIFY(m_child->InnerFrame()->findChildren<QToolBar*>().isEmpty());
        // The raw data view's tab is never a tool: nothing is asked.
        m_program->boxes.clear();
        tabs->RemoveActiveTool();
        QVERIFY(m_program->boxes.boxes().isEmpty());
    }

    void closingTheLastWindowClosesTheDocument()
    {
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        const int id = LastInstance();
        QPointer<CChildFrame> child(m_child);
        // A modified document asks first; Cancel keeps everything.
        m_doc->SetModifiedFlag(true);
        m_program->boxes.answer(IDCANCEL);
        child->close();
        QCOMPARE(m_program->boxes.boxes().size(), 1);
        // Events are processed so that a deferred close would have happened before the window is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(child && child->isVisible());
        QVERIFY(!CallsOf(id).contains(QStringLiteral("Destroyed")));

        // Answered No: the document closes with its window.
        m_program->boxes.answer(IDNO);
        // Released from the unique_ptr so that cleanup does not delete it a second time; the
        // QPointer tells when it is gone.
        QPointer<CMarlogDoc> doc(m_doc.release()); // it deletes itself now
        child->close();
        // QTRY_VERIFY waits, since the document is deleted later, not inside close.
        QTRY_VERIFY(!doc);
        QVERIFY(!child);
        QCOMPARE(CallsOf(id).back(), QStringLiteral("Destroyed"));
    }

    void toolsGoBeforeTheDocumentsStores()
    {
        m_program->OpenTool(QStringLiteral("Recording Tool"));
        const int id = LastInstance();
        IKVBRawdata* raw = m_doc->FrameRawdata();
        QVERIFY(raw);
        raw->AddRef();
        // Release returns the count left, so held is the number of references the store had before
        // this test took one.
        const ULONG held = raw->Release();
        m_doc->OnCloseDocument();
        m_doc.reset();
        // At the tool's end the document still held its store.
        const QStringList calls = CallsOf(id);
        QCOMPARE(calls.back(), QStringLiteral("Destroyed"));
        // The tool logs its view of the store's references just before being destroyed; equal to
        // held means the document still held the store then.
        QCOMPARE(calls[calls.size() - 2], QStringLiteral("StoreRefs %1").arg(held));
    }
};

// Runs the test class with a full application, which the windows and message boxes here need.
QTEST_MAIN(ChildFrameTest)
#include "childframe_test.moc"
