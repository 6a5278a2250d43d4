/*
 * Helpers for end-to-end tests that drive the program through its real widgets. Program starts and
 * closes the application and walks from its main frame to the active child, view and document.
 * Free functions click tabs, view toolbar buttons, Control Center add-in entries, library tree
 * items and context-menu commands. ModalCanceller, HeldTimers and AnswerEverything take charge of
 * modal dialogs, timer events and message boxes during a test, and Reader pairs a pseudo terminal
 * mapped to a port number with a reader emulator. Helpers such as ClickAddIn, LibraryTree and
 * AttachDevice use the frame or active view without checking, so Start, and for AttachDevice an
 * open document, must come first.
 */
#include "programfixture.h"

#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "mainframe/commandids.h"
#include "marlogapp.h"

#include "listkit/widgets/coolbar.h"
#include "platform/registry.h"
#include "platform/ui/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace e2e {

void ClickTab(QTabWidget* tabs, int index)
{
    // Clicks the centre of the tab's rectangle on the tab bar, so the switch goes through the tab
    // bar's mouse handling rather than setCurrentIndex.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

void ClickToolItem(Program& program, const QString& label)
{
    CCCTabWnd* center = program.Frame()->ControlCenter()->TabWindow();
    // The add-in control's tab is brought forward first; its buttons and lists cannot become
    // visible while another tab is current.
    ClickTab(center, center->indexOf(center->AddInCtrl()));
    CAddInCtrl* addIn = center->AddInCtrl();
    // Every button whose text is exactly "Tools" is clicked; when none matches, the group stays as
    // it was and the visibility wait below fails the test.
    for (QAbstractButton* button : addIn->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Tools"))
            QTest::mouseClick(button, Qt::LeftButton);
    QListWidget* tools = addIn->ToolGroup();
    QTRY_VERIFY(tools->isVisible());
    const QList<QListWidgetItem*> items = tools->findItems(label, Qt::MatchExactly);
    // Exactly one item must carry the label; the label itself becomes the failure message.
    QVERIFY2(items.size() == 1, qPrintable(label));
    // Mouse events of a list widget arrive on its viewport, so the click goes there at the centre
    // of the item's rectangle.
    QTest::mouseClick(tools->viewport(), Qt::LeftButton, {}, tools->visualItemRect(items.front()).center());
}

// While the object lives, a 50 ms timer rejects whatever QDialog is the active modal widget; the
// timer is owned by m_timer and goes away with the object.
ModalCanceller::ModalCanceller() : m_timer(std::make_unique<QTimer>())
{
    QObject::connect(m_timer.get(), &QTimer::timeout, [] {
        // A modal widget that is not a QDialog makes qobject_cast yield null and is left open.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    m_timer->start(50);
}

ModalCanceller::~ModalCanceller() = default;

void TypeIntoSaveDialog(QFileDialog* dialog, const QString& folder, const QString& name)
{
    dialog->setDirectory(folder);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Waits up to 10 s for the dialog to be active with the name field focused; when no child line
    // edit has that object name, typed stays false and the dialog is rejected.
    const bool typed = edit && QTest::qWaitFor([&] { return dialog->isActiveWindow() && edit->hasFocus(); }, 10000);
    if (typed)
        edit->setText(name);
    const QStringList chosen = dialog->selectedFiles();
    // Keeps what follows the last '/', so ".../out/run.txt" gives "run.txt"; no selection or
    // several selections give an empty name.
    const QString chosenName = chosen.size() == 1 ? chosen.front().mid(chosen.front().lastIndexOf(QLatin1Char('/')) + 1)
                                                  : QString();
    // Accepts the exact typed name or the name with the default suffix appended, e.g. "run"
    // matches "run.txt" when defaultSuffix() is "txt".
    if (typed && (chosenName == name || chosenName == name + QLatin1Char('.') + dialog->defaultSuffix())) {
        static_cast<QDialog*>(dialog)->accept();
        return;
    }
    // The dialog is closed before the failure is recorded, so it does not stay open after the test
    // has failed.
    static_cast<QDialog*>(dialog)->reject();
    QTest::qFail(qPrintable(typed ? QStringLiteral("the save dialog holds %1, not the name typed").arg(chosen.join(QLatin1String(", ")))
                                  : QStringLiteral("the save dialog's name field never had the focus")),
        __FILE__, __LINE__);
}

// Swallows timer events of the given objects and records them, so a test decides when they fire:
// Deliver posts the held ones, Drop discards them. The objects are kept as guarded pointers, so
// deleted ones are skipped.
HeldTimers::HeldTimers(std::initializer_list<QObject*> objects)
{
    for (QObject* object : objects) {
        object->installEventFilter(this);
        m_objects.emplace_back(object);
    }
}

HeldTimers::~HeldTimers()
{
    Drop();
}

bool HeldTimers::FellDue(const QObject* object) const
{
    // True once any timer of that object fired while being held.
    return std::any_of(m_due.begin(), m_due.end(), [object](const Due& due) { return due.object == object; });
}

bool HeldTimers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Timer)
        return false;
    const int id = static_cast<QTimerEvent*>(event)->timerId();
    // A repeating timer that fires several times is recorded once, so Deliver posts it only once.
    if (std::none_of(m_due.begin(), m_due.end(), [&](const Due& due) { return due.object == watched && due.timerId == id; }))
        m_due.push_back({ watched, id });
    // Returning true stops the event here, so the object never sees it until Deliver.
    return true;
}

void HeldTimers::Deliver()
{
    // The list is moved out before Drop clears it, and Drop removes the filters before posting, so
    // the posted events reach the objects instead of being caught again; they arrive on the next
    // event processing, not inside Deliver.
    std::vector<Due> due = std::move(m_due);
    Drop();
    for (const Due& each : due)
        if (each.object)
            QCoreApplication::postEvent(each.object, new QTimerEvent(each.timerId));
}

// After Drop nothing is held any more; the destructor calls it so no object stays filtered by a
// destroyed filter.
void HeldTimers::Drop()
{
    for (const QPointer<QObject>& object : m_objects)
        if (object)
            object->removeEventFilter(this);
    m_objects.clear();
    m_due.clear();
}

AnswerEverything::AnswerEverything(marlog::ui::MessageBoxResponder& boxes)
{
    // Every box routed through the responder is answered IDOK whatever it asks.
    boxes.setHandler([](const marlog::ui::MessageBoxRecord&) { return IDOK; });
}

void SetOpenNewDocumentAtStartup(bool open)
{
    RegistryKey key;
    key.create(Hive::CurrentUser, QString::fromLatin1(CMarlogApp::StartupKey));
    // Stores 1 or 0 as the DWORD "EmptyDocument" under the current user's startup key.
    key.setDword(QStringLiteral("EmptyDocument"), open ? 1 : 0);
}

Program::Program(BoxAnswers answers)
{
    // m_boxes exists only for BoxAnswers::ByTheResponder; otherwise Close sets no handler.
    if (answers == BoxAnswers::ByTheResponder)
        m_boxes.emplace();
}

Program::~Program()
{
    Close();
}

bool Program::Start(const QStringList& arguments)
{
    // A user who has turned the tip of the day off (the tip dialog then
    // closes itself at once).
    if (!keepTipSetting)
        CMarlogApp::WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), 0);
    m_program = std::make_unique<marlog::app::MarlogProgram>(arguments);
    if (!m_program->Start())
        return false;
    // A main window shown is on the screen before the user acts on it
    // (under a window manager on a busy machine that can take a while).
    CMainFrame* frame = Frame();
    // A hidden frame is not waited for; a visible one has 30 s to be exposed.
    if (frame && frame->isVisible() && !QTest::qWaitForWindowExposed(frame, 30000)) {
        qWarning("Program::Start: the main window was not on the screen within 30 s");
        return false;
    }
    // Lets events posted during startup run before the test acts; the result then only depends on
    // a frame existing.
    QCoreApplication::processEvents();
    return Frame() != nullptr;
}

bool Program::StartWithNewDocument()
{
    if (!Start())
        return false;
    // Success means the new document's view became the active child.
    Trigger(ID_FILE_NEW);
    return ActiveDocument() != nullptr;
}

void Program::Close()
{
    // A second call, such as the destructor's after an explicit Close, stops here because
    // m_program was reset.
    if (!m_program)
        return;
    // Documents left modified are closed without saving.
    if (m_boxes)
        m_boxes->setHandler([](const marlog::ui::MessageBoxRecord&) { return IDNO; });
    if (CMainFrame* frame = Frame())
        frame->close();
    // Events posted by the close and by destroying the program are processed before Close returns.
    QCoreApplication::processEvents();
    m_program.reset();
    QCoreApplication::processEvents();
}

CMainFrame* Program::Frame() const
{
    return m_program ? m_program->Frame() : nullptr;
}

void Program::Trigger(int commandId)
{
    QAction* action = Frame() ? Frame()->CommandAction(commandId) : nullptr;
    // QVERIFY2 fails the test and returns from Trigger when there is no frame or no action for the
    // id.
    QVERIFY2(action, qPrintable(QStringLiteral("no command %1").arg(commandId)));
    action->trigger();
    // Several rounds, so events posted by handlers during one round also run.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool Program::IsEnabled(int commandId) const
{
    if (CMainFrame* frame = Frame()) {
        // The command UI is refreshed first, so the enabled state reflects the current document
        // and selection.
        frame->UpdateCommandUI();
        QAction* action = frame->CommandAction(commandId);
        return action && action->isEnabled();
    }
    return false;
}

QList<QMdiSubWindow*> Program::Windows() const
{
    return Frame() ? Frame()->Workbook()->subWindowList() : QList<QMdiSubWindow*>();
}

CChildFrame* Program::ActiveChild() const
{
    // Each step of the chain frame, child, view, document yields null when the one before is
    // missing.
    return Frame() ? qobject_cast<CChildFrame*>(Frame()->ActiveWindow()) : nullptr;
}

CMarlogView* Program::ActiveView() const
{
    return ActiveChild() ? qobject_cast<CMarlogView*>(ActiveChild()->View()) : nullptr;
}

CMarlogDoc* Program::ActiveDocument() const
{
    return ActiveView() ? ActiveView()->GetDocument() : nullptr;
}

bool Reader::Start(int port, std::vector<KvbReaderEmulator::Record> records, int rate,
    const KvbReaderEmulator::StreamFaults& faults)
{
    // The port map is cleared here and again in the destructor, so mappings of an earlier Reader
    // do not remain.
    PseudoTerminal::clearMap();
    pty = std::make_unique<PseudoTerminal>();
    if (!pty->isOpen())
        return false;
    pty->mapTo(port);
    // The emulator takes the master end after the port is mapped, and is started only after
    // records, rate and faults are set.
    emulator = std::make_unique<KvbReaderEmulator>(pty->takeMaster());
    emulator->setRecords(std::move(records));
    emulator->setStreamRate(rate);
    emulator->setStreamFaults(faults);
    emulator->start();
    return true;
}

Reader::~Reader()
{
    // The emulator goes before the pseudo terminal it was reading from.
    emulator.reset();
    pty.reset();
    PseudoTerminal::clearMap();
}

bool AttachReader(Program& program)
{
    return AttachDevice(program, kReaderDevice);
}

bool AttachDevice(Program& program, const QString& device)
{
    CViewDevices* devices = CViewDevices::Of(program.ActiveView());
    CSerialBridge* bridge = devices->SerialBridge();
    if (!bridge || !bridge->Control())
        return false;
    bool set = false;
    // Called by name and synchronously; if the call fails, set stays false. The port number 3 must
    // then show as "COM3" on the active document.
    QMetaObject::invokeMethod(bridge->Control(), "SetPortDevice", Qt::DirectConnection, Q_RETURN_ARG(bool, set),
        Q_ARG(int, 3), Q_ARG(QString, device));
    devices->ReloadPorts();
    return set && program.ActiveDocument()->m_strPort == QLatin1String("COM3");
}

QToolButton* ViewToolButton(Program& program, int command)
{
    CMarlogView* view = program.ActiveView();
    auto* bar = view ? qobject_cast<CCoolBar*>(view->ViewToolBar()) : nullptr;
    QToolButton* button = bar ? bar->ButtonFor(view->ToolBarAction(command)) : nullptr;
    if (!button)
        return nullptr;
    // The vertical toolbar shows all its buttons in a window of a
    // desktop's usual height.
    if (!button->isVisible())
        program.Frame()->resize(1024, 768);
    return QTest::qWaitFor([&] { return button->isVisible(); }, 5000) ? button : nullptr;
}

bool ClickViewTool(Program& program, int command)
{
    QToolButton* button = ViewToolButton(program, command);
    if (!button || !QTest::qWaitFor([&] { return button->isEnabled(); }, 5000))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

std::vector<KvbReaderEmulator::Record> SampleRecords(int count)
{
    std::vector<KvbReaderEmulator::Record> records;
    // A time-stamp record leads, then count generated ones; i = 20 gives 1200 + 740 % 600 = 1340
    // and 4000 + 220 = 4220.
    records.push_back({ TimeStampMarker, 24, 5, 1, 9, 0 });
    for (int i = 0; i < count; ++i)
        records.push_back({ 4490, 1200 + (i * 37) % 600, 4000 + (i * 11) % 900, 1240 });
    return records;
}

QModelIndex FindItem(QTreeView* tree, const QString& text)
{
    QAbstractItemModel* model = tree->model();
    if (!model || model->rowCount() == 0)
        return {};
    // Searches from the first top-level index through all levels, wrapping, and keeps only the
    // first exact match.
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, text, 1,
        Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchWrap);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QTreeView* LibraryTree(Program& program)
{
    QWidget* library = program.Frame()->ControlCenter()->TabWindow()->StationLibrary();
    return library ? library->findChild<QTreeView*>() : nullptr;
}

QAction* FindAction(QMenu* menu, const QString& text)
{
    // Depth first in menu order: an action's own text is checked before its submenu, and the first
    // match wins.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = FindAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

bool ChooseInContextMenu(QWidget* target, const QPoint& pos, const QString& command)
{
    bool chosen = false;
    // chosen turns true only if this callback ran before sendEvent returned and found the command.
    WhenShown<QMenu>([&](QMenu* menu) {
        QAction* action = FindAction(menu, command);
        // The menu is closed before the action fires, so the action's handler does not run with
        // the menu still open.
        menu->close();
        if (action) {
            chosen = true;
            action->trigger();
        }
    });
    // pos is in the target's coordinates; the global position is derived from it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QCoreApplication::sendEvent(target, &event);
    return chosen;
}

bool ClickAddIn(Program& program, AddInGroup group, const QString& label)
{
    CAddInCtrl* addIn = program.Frame()->ControlCenter()->TabWindow()->AddInCtrl();
    // Switches tabs with setCurrentWidget rather than a click; when the label is not found exactly
    // once, the offered labels are logged.
    program.Frame()->ControlCenter()->TabWindow()->setCurrentWidget(addIn);
    QListWidget* entries = group == AddInGroup::Wizards ? addIn->WizardGroup() : addIn->ToolGroup();
    addIn->setCurrentWidget(entries);
    if (!QTest::qWaitFor([entries] { return entries->isVisible(); }, 5000))
        return false;
    const QList<QListWidgetItem*> items = entries->findItems(label, Qt::MatchExactly);
    if (items.size() != 1) {
        qWarning("offered: %s",
            qPrintable((group == AddInGroup::Wizards ? addIn->WizardLabels() : addIn->ToolLabels()).join(QStringLiteral(", "))));
        return false;
    }
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(items.front()).center());
    return true;
}

bool ChooseForLibraryItem(QTreeView* tree, const QModelIndex& item, const QString& command)
{
    tree->scrollTo(item);
    tree->setCurrentIndex(item);
    // On the label, right of the icon: the tree opens a menu only there.
    const QRect rect = tree->visualRect(item);
    // For a row rect starting at x 20 and a 16-pixel icon, the click lands at x 40, mid-height.
    return ChooseInContextMenu(tree->viewport(), QPoint(rect.left() + tree->iconSize().width() + 4, rect.center().y()),
        command);
}

// The Control Center's wizards shown, and the item of the wizard with this
// ProgID ("Download KVB" for none); null when it is not there.
QListWidgetItem* ShownWizardItem(Program& program, const QString& progId)
{
    CAddInCtrl* addIn = program.Frame()->ControlCenter()->TabWindow()->AddInCtrl();
    program.Frame()->ControlCenter()->TabWindow()->setCurrentWidget(addIn);
    addIn->setCurrentWidget(addIn->WizardGroup());
    QListWidget* wizards = addIn->WizardGroup();
    if (!QTest::qWaitFor([&] { return wizards->isVisible(); }, 5000))
        return nullptr;
    // "Download KVB" stays when progId is empty or no wizard has it; when several labels match,
    // the last one wins.
    QString label = QStringLiteral("Download KVB");
    for (const QString& each : addIn->WizardLabels())
        if (!progId.isEmpty() && addIn->WizardProgId(each) == progId)
            label = each;
    const QList<QListWidgetItem*> items = wizards->findItems(label, Qt::MatchExactly);
    return items.size() == 1 ? items.front() : nullptr;
}

} // namespace e2e
