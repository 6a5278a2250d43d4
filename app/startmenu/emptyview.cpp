/*
 * Builds the start menu: a white view with the start picture at top left and a three-entry list
 * beside it, held in a child window that the main frame's workbook receives through the start-up
 * frame hook. Double clicks on the list's viewport are caught by an event filter and turned into
 * an action on the entry under the cursor, either a queued main-window command or a help context.
 * Help, command posting and cursor reading all try the shared startMenuHooks first and otherwise
 * fall back to the help window, the main frame's action and QCursor.
 */
#include "startmenu/emptyview.h"

#include "help/helptopics.h"
#include "help/helpwindow.h"
#include "listkit/widgets/controlid.h"
#include "mainframe/commandids.h"
#include "mainframe/frameaccess.h"
#include "mainframe/mainframe.h"
#include "marlogapp.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pictures.h"
#include "startmenu/startupschemedlg.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMetaObject>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The start menu's picture (148): a sea horizon with a buoy.
QPixmap StartPicture()
{
    return marlog::ui::Picture(marlog::ui::kAppScope, 148);
}

// The entries' 16-pixel images (strip 153).
QIcon EntryImage(int index)
{
    // Frames of strip 153 in its variants 1 and 2; the icon gets the frame at the index from each,
    // and an index outside the strip gives an empty icon.
    QIcon icon;
    const QList<QPixmap> normal = marlog::ui::PictureFrames(marlog::ui::kAppScope, 153, 1);
    const QList<QPixmap> sharp = marlog::ui::PictureFrames(marlog::ui::kAppScope, 153, 2);
    if (index >= 0 && index < normal.size()) {
        icon.addPixmap(normal[index]);
        icon.addPixmap(sharp[index]);
    }
    return icon;
}

// Opens the guide at a context (tests listen through the hook).
void ShowStartMenuHelp(int context)
{
    if (startMenuHooks().showHelp)
        startMenuHooks().showHelp(context);
    else
        ShowHelp(context);
}

void DefaultPostCommand(int commandId)
{
    // Does nothing when there is no main frame or it has no action for the id; the trigger is
    // queued, so the command runs only after the double click's handling has returned.
    if (CMainFrame* frame = GetMainFrame())
        if (QAction* action = frame->CommandAction(commandId))
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
}
} // namespace

StartMenuHooks& startMenuHooks()
{
    // One hooks object for the whole process; a member left empty makes its caller use the default
    // behaviour.
    static StartMenuHooks hooks;
    return hooks;
}

CEmptyView::CEmptyView(QWidget* parent)
    : QWidget(parent)
{
    m_picture = new QLabel(this);
    // Fixed geometry with no layout: the picture is at top left and the list sits to its right and
    // lower, so resizing the view moves neither.
    m_picture->setGeometry(0, 0, 250, 200);
    m_picture->setPixmap(StartPicture());

    m_list = new QListWidget(this);
    SetControlId(m_list, StartMenuListId);
    m_list->setGeometry(260, 140, 340, 260);
    m_list->setViewMode(QListView::ListMode);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(false);
    m_list->setIconSize(QSize(16, 16));
    const char* const texts[] = { "How to start", "Data Reading Program 7413", "Getting support" };
    for (int i = 0; i < 3; ++i)
        m_list->addItem(new QListWidgetItem(EntryImage(i), QString::fromLatin1(texts[i])));
    // The filter goes on the viewport because a list's mouse events are delivered there, not to
    // the list widget itself.
    m_list->viewport()->installEventFilter(this);
    setAutoFillBackground(false);
}

void CEmptyView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole view white; the picture and list draw over it.
    painter.fillRect(rect(), Qt::white);
}

bool CEmptyView::event(QEvent* event)
{
    // F1 asks for the view's help.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        ShowStartMenuHelp(HelpStartMenu);
        return true;
    }
    return QWidget::event(event);
}

bool CEmptyView::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is not consumed: after acting on it, the event still goes on to the list.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick)
        OnEntryDoubleClick();
    return QWidget::eventFilter(watched, event);
}

void CEmptyView::OnEntryDoubleClick()
{
    // A cursor hook that returns false marks the position as unreadable; then only the message box
    // shows and no entry is acted on.
    QPoint cursor;
    bool havePosition = true;
    if (startMenuHooks().cursorPosition)
        havePosition = startMenuHooks().cursorPosition(cursor);
    else
        cursor = QCursor::pos();
    if (!havePosition) {
        marlog::ui::ShowMessageBox(QStringLiteral("Mouse position problem"), QStringLiteral("Data Reading Program 7413"),
            MB_OK, this);
        return;
    }
    // The global cursor is mapped into viewport co-ordinates; a point that hits no item, or lies
    // outside the item's drawn rectangle, does nothing.
    const QPoint local = m_list->viewport()->mapFromGlobal(cursor);
    QListWidgetItem* item = m_list->itemAt(local);
    if (!item || !m_list->visualItemRect(item).contains(local))
        return;
    // Row 0 posts the how-to-start command through the hook or the main frame; rows 1 and 2 open
    // their help contexts.
    switch (m_list->row(item)) {
    case 0:
        if (startMenuHooks().postCommand)
            startMenuHooks().postCommand(ID_HOW_TO_START);
        else
            DefaultPostCommand(ID_HOW_TO_START);
        break;
    case 1:
        ShowStartMenuHelp(HelpProgram);
        break;
    case 2:
        ShowStartMenuHelp(HelpGettingSupport);
        break;
    default:
        break;
    }
}

CEmptyChildFrame::CEmptyChildFrame(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Startup Menu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new CEmptyView(this);
    layout->addWidget(m_view);
}

void InstallStartMenu()
{
    // The start menu window is made only when a main frame exists, otherwise the hook returns
    // null; the child is added to the workbook as a subwindow.
    CMarlogApp::hooks().createStartupFrame = []() -> QWidget* {
        CMainFrame* frame = GetMainFrame();
        if (!frame)
            return nullptr;
        auto* child = new CEmptyChildFrame;
        frame->Workbook()->addSubWindow(child);
        return child;
    };
    // The main frame's start-up settings hook runs the start-up scheme dialog over the given
    // parent.
    CMainFrame::hooks().startupSettings = [](QWidget* parent) { RunStartupSettings(parent); };
}
