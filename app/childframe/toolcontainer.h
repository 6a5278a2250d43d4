#pragma once
// The window through which one tool control is created and hosted on a
// document tab: it holds the control's references, its window and its
// toolbar, and releases them in that order when it goes.
#include "interfaces/itoolplugin.h"
#include "platform/comptr.h"

#include <QPointer>
#include <QWidget>

class QToolBar;

class CToolContainer : public QWidget {
    Q_OBJECT
public:
    explicit CToolContainer(QWidget* parent = nullptr);
    ~CToolContainer() override;

    // Creates the control by ProgID as a visible child (control id 1075).
    // False (and nothing kept) when the class cannot be created or gives no
    // window.
    bool CreateControl(const QString& progId);

    IUnknown* ControlUnknown() const { return m_unknown.get(); }
    QWidget* ControlWindow() const { return m_window; }

    void SetToolBar(QToolBar* toolBar);
    QToolBar* ToolBar() const { return m_toolBar; }
    // Shows or hides the tool's toolbar at once.
    void ShowToolBar(bool show);

    // Releases the control (its window goes with its last reference) and
    // deletes the toolbar.
    void ReleaseControl();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComPtr<IUnknown> m_unknown;
    QPointer<QWidget> m_window;
    QPointer<QToolBar> m_toolBar;
};
