/*
 * Creates one control by ProgID through the COM runtime, then keeps its IUnknown, the window it
 * produced and an optional toolbar. The window is sized to fill the container and follows every
 * resize. Release drops the reference first and deletes the toolbar second. Both window and
 * toolbar are held through QPointer, so either one deleted elsewhere simply reads as null.
 */
#include "toolcontainer.h"

#include "interfaces/icontrolwindow.h"
#include "listkit/widgets/controlid.h"
#include <QToolBar>
#include "platform/comruntime.h"

#include <QResizeEvent>

CToolContainer::CToolContainer(QWidget* parent) : QWidget(parent)
{
    SetControlId(this, ToolControlId);
}

CToolContainer::~CToolContainer()
{
    ReleaseControl();
}

bool CToolContainer::CreateControl(const QString& progId)
{
    ComPtr<IUnknown> unknown;
    // The members are assigned only once a window exists, so any failure leaves the container
    // holding nothing.
    if (!CreateComObject(progId, unknown) || !unknown)
        return false;
    ComPtr<IControlWindow> control;
    if (FAILED(unknown->QueryInterface(IControlWindow::iid, control.putVoid())) || !control)
        return false;
    QWidget* window = nullptr;
    control->CreateControlWindow(this, ToolControlId, &window);
    if (!window)
        return false;
    m_unknown = unknown;
    m_window = window;
    // Reparenting ensures the window is deleted with the container and positioned relative to it.
    if (window->parentWidget() != this)
        window->setParent(this);
    SetControlId(window, ToolControlId);
    window->setGeometry(rect());
    window->show();
    return true;
}

void CToolContainer::SetToolBar(QToolBar* toolBar)
{
    m_toolBar = toolBar;
}

void CToolContainer::ShowToolBar(bool show)
{
    if (m_toolBar)
        m_toolBar->setVisible(show);
}

void CToolContainer::ReleaseControl()
{
    // The references go first: the control destroys its window with its
    // last reference. A window still here afterwards goes with us.
    m_unknown = nullptr;
    // The QPointer reads null once the toolbar is deleted, so the second call made by the
    // destructor does nothing.
    delete m_toolBar.data();
}

void CToolContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the control window matching the container's full area after every resize.
    if (m_window)
        m_window->setGeometry(rect());
}
