#pragma once
// The program as a user meets it, for the end-to-end tests: started through
// the composition root (the same MarlogProgram main() runs), every message
// box answered by the responder, commands given through the main window's
// actions, modal dialogs handled once they show.
#include "startup/composition.h"

#include "childframe/childframe.h"
#include "document/marlogdoc.h"
#include "mainframe/mainframe.h"
#include "rawdataview/marlogview.h"

#include "platform/ui/messagebox.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pseudoterminal.h"
#include "tests/support/windowwait/windowwait.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFileDialog;
class QListWidgetItem;
class QMdiSubWindow;
class QMenu;
class QModelIndex;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeView;
class QWidget;

namespace e2e {

class Program;

inline const QString kReaderDevice = QStringLiteral("KVB 4490 -> KVB Reader 4495");

// Waiting for the window a command opens (tests/support/printdialog).
using windowwait::FindVisible;
using windowwait::IfShown;
using windowwait::IfShownImpl;
using windowwait::WhenShown;
using windowwait::WhenShownImpl;

// Clicks tab `index` of a tab window.
void ClickTab(QTabWidget* tabs, int index);
// Opens a tool as the user does: the Control Center's "Tooling" tab, its
// "Tools" group, the tool's item.
void ClickToolItem(Program& program, const QString& label);

// While it lives, every modal dialog that comes up is cancelled, as a user
// in a hurry would (polled every 50 ms).
class ModalCanceller {
public:
    ModalCanceller();
    ~ModalCanceller();

private:
    std::unique_ptr<QTimer> m_timer;
};

// Types `name` into a save dialog in `folder`, as the user does, and
// confirms it. The dialog offers a name of its own (the document's) and
// selects that file when it exists; typing into its name field deselects
// it, so the name is typed once the dialog is the active window with that
// field in focus. A dialog that holds another file then (accepting would
// save over it, after a question of the dialog's own) fails the test and
// is cancelled.
void TypeIntoSaveDialog(QFileDialog* dialog, const QString& folder, const QString& name);

// While it holds, the timer events of the given objects are kept back, as
// in a program held up (a slow disk, a busy machine) for as long as the
// test acts: their time passes without them, however long the test takes.
// Deliver() then gives each timer that fell due meanwhile its event once,
// in the order they fell due, as the program meets them when it goes on;
// Drop() forgets them. Either ends the hold, and so does the end of its
// life (dropping them).
class HeldTimers : public QObject {
public:
    explicit HeldTimers(std::initializer_list<QObject*> objects);
    ~HeldTimers() override;
    // True once a timer of `object` fell due while held.
    bool FellDue(const QObject* object) const;
    void Deliver();
    void Drop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Due {
        QPointer<QObject> object;
        int timerId;
    };
    std::vector<Due> m_due;
    std::vector<QPointer<QObject>> m_objects;
};

// From its making on, every message box of the program is answered with OK
// (until the responder gets another handler); while it lives, every modal
// dialog is closed (rejected) as it shows: for the end of a download, whose
// check may ask and open the deployment sheet.
class AnswerEverything {
public:
    explicit AnswerEverything(marlog::ui::MessageBoxResponder& boxes);

private:
    ModalCanceller m_closer;
};
// The start-up scheme "Open new document at startup" in the settings.
void SetOpenNewDocumentAtStartup(bool open);

class Program {
public:
    // Who answers the program's message boxes: the responder (Boxes()),
    // or the test itself on the boxes shown for real.
    enum class BoxAnswers { ByTheResponder, OnTheScreen };
    explicit Program(BoxAnswers answers = BoxAnswers::ByTheResponder);
    ~Program();

    // Starts the program with these arguments ("/nologo" keeps the splash
    // away). Tips at start-up are turned off first, unless
    // keepTipSetting is set (the profile then decides, as for a user).
    bool Start(const QStringList& arguments = { QStringLiteral("/nologo") });
    // Starts the program and gives File > New: true when the new document
    // is the active one.
    bool StartWithNewDocument();
    // Closes the main window as the user does, then ends the program.
    void Close();

    bool keepTipSetting = false;

    marlog::ui::MessageBoxResponder& Boxes() { return *m_boxes; }
    CMainFrame* Frame() const;
    CMarlogApp& App() { return m_program->App(); }
    // Gives a command of the main window (menu or toolbar) and lets it run.
    void Trigger(int commandId);
    bool IsEnabled(int commandId) const;

    QList<QMdiSubWindow*> Windows() const;
    CChildFrame* ActiveChild() const;
    CMarlogView* ActiveView() const;
    CMarlogDoc* ActiveDocument() const;

private:
    std::optional<marlog::ui::MessageBoxResponder> m_boxes;
    std::unique_ptr<marlog::app::MarlogProgram> m_program;
};

// An emulated KVB reader on a pseudo-terminal mapped to COM<port>.
struct Reader {
    std::unique_ptr<PseudoTerminal> pty;
    std::unique_ptr<KvbReaderEmulator> emulator;
    bool Start(int port, std::vector<KvbReaderEmulator::Record> records, int rate,
        const KvbReaderEmulator::StreamFaults& faults = {});
    ~Reader();
};

// Attaches the reader on COM3 to the active document, as the port set-up
// sheet does when the user picks the reader's device for COM3.
bool AttachReader(Program& program);
// The same with another device of the port set-up (a logger's).
bool AttachDevice(Program& program, const QString& device);

// The button of a command on the active raw data view's toolbar, shown
// (the window made large enough for the toolbar's buttons); null when
// there is none.
QToolButton* ViewToolButton(Program& program, int command);
// Clicks that button once it is enabled; false when it is not there or
// stays greyed.
bool ClickViewTool(Program& program, int command);

// The Control Center's wizards shown, and the item of the wizard with this
// ProgID ("Download KVB" for none); null when it is not there.
QListWidgetItem* ShownWizardItem(Program& program, const QString& progId);

// Records as a KVB holds them: a time stamp, then count measurements.
std::vector<KvbReaderEmulator::Record> SampleRecords(int count);

// The tree of the station library in the Control Center's "Stations" tab
// (a view over the library's item model, inside the library module).
QTreeView* LibraryTree(Program& program);
// The item of the station library tree with this text (searched through
// every level), or an invalid index.
QModelIndex FindItem(QTreeView* tree, const QString& text);
// The action with this text in a menu or one of its submenus.
QAction* FindAction(QMenu* menu, const QString& text);
// Opens the context menu of a window at a point and chooses a command in
// it (or in one of its submenus); false when the menu has no such command.
bool ChooseInContextMenu(QWidget* target, const QPoint& pos, const QString& command);
// Clicks an entry of the Control Center's wizards or tools as the user
// does; false when the group does not offer it once.
enum class AddInGroup { Wizards, Tools };
bool ClickAddIn(Program& program, AddInGroup group, const QString& label);
// A command of a station library item's context menu.
bool ChooseForLibraryItem(QTreeView* tree, const QModelIndex& item, const QString& command);

} // namespace e2e

