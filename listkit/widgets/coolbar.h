#pragma once
// The program's toolbar: flat, with a caption under each button in a small
// fixed font and a gripper while docked. Its buttons lie in rows: when the
// bar is narrower than its buttons it wraps at the last separator before
// the overflow (WrapToolbar), instead of hiding buttons behind a chevron.
// Actions added to it (addAction, addSeparator) become its buttons; an
// action with a menu gets a drop-down arrow.
#include <QToolBar>

#include <vector>

class QToolButton;

class CCoolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CCoolBar(const QString& title, QWidget* parent = nullptr);

    // How many rows the buttons take at the bar's present width.
    int RowCount() const;
    // The button of an action; null for separators and unknown actions.
    QToolButton* ButtonFor(QAction* action) const;

protected:
    void actionEvent(QActionEvent* event) override;

private:
    class Rows;
    Rows* m_rows = nullptr;
};

// The toolbar of a tool on a document tab: its buttons are handled inside
// the tool, so the host never disables them.
class CToolBarEx : public CCoolBar {
    Q_OBJECT
public:
    explicit CToolBarEx(const QString& title, QWidget* parent = nullptr);
};
