/*
 * A tab window with its tabs at the bottom that holds one pane and forwards every editor message
 * reaching it to its parent widget. Panes inside it can therefore send to the tab window without
 * knowing which dialog holds it. Fill refuses a null pane.
 */
#include "librarytabwnd.h"

#include "editormessages.h"

#include <QTabBar>

namespace marlog::formula::editor {

CLibraryTabWnd::CLibraryTabWnd(QWidget* parent) : QTabWidget(parent)
{
    setTabPosition(QTabWidget::South);
    QFont tabFont = font();
    tabFont.setPointSize(7);
    tabBar()->setFont(tabFont);
}

bool CLibraryTabWnd::Fill(QWidget* pane, const QString& label)
{
    if (!pane)
        return false;
    m_pane = pane;
    addTab(pane, label);
    setCurrentIndex(0);
    return true;
}

bool CLibraryTabWnd::event(QEvent* event)
{
    // Events that are not editor messages go to QTabWidget unchanged.
    if (const WindowMessageEvent* message = WindowMessageEvent::from(event)) {
        if (IsEditorMessage(message->message())) {
            SendEditorMessage(parentWidget(), message->message(), EditorMessageText(*message));
            return true;
        }
    }
    return QTabWidget::event(event);
}

} // namespace marlog::formula::editor
