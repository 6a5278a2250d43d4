#pragma once
// The program's toolbar: flat, with a caption under each button in a small
// fixed font and a gripper while docked. Its buttons lie in rows: when the
// bar is narrower than its buttons it wraps at the last separator before
// the overflow (WrapToolbar), instead of hiding buttons behind a chevron,
// into rows as even as that row count allows (SizeToolbarToWidth);
// docked on a side it takes one button a row, or as few buttons a row as
// make all of them fit its length (SizeToolbarToLength), and may be made
// as short as one button whatever its present columns.
// Actions added to it (addAction, addSeparator) become its buttons; an
// action with a menu gets a drop-down arrow.
#include <QToolBar>

#include <functional>
#include <optional>
#include <vector>

class QToolButton;

// What a command's update handler says about its button.
struct CoolBarButtonState {
    bool enabled = true;
    int check = 0; // 0 none, 1 checked, 2 indeterminate
};

class CCoolBar : public QToolBar {
    Q_OBJECT
public:
    // A command's update handler, by command id (the action's data); no
    // value when the target has no handler for that command.
    using UpdateTarget = std::function<std::optional<CoolBarButtonState>(int commandId)>;

    explicit CCoolBar(const QString& title, QWidget* parent = nullptr);

    // How many rows the buttons take at the bar's present width.
    int RowCount() const;
    // The button of an action; null for separators and unknown actions.
    QToolButton* ButtonFor(QAction* action) const;

    // Brings every button up to date: the bar itself first (UpdateButton),
    // else the target's handler; a command without a handler is disabled
    // when `disableIfNoHandler` asks for it. Disabling also releases a
    // pressed button.
    void OnUpdateCmdUI(const UpdateTarget& target, bool disableIfNoHandler);

    // The gripper's bars in the bar's own coordinates: two strips 3 pixels
    // wide side by side while docked horizontally, two strips 3 pixels high
    // one above the other while docked on a side; none while floating.
    std::vector<QRect> GripperBars() const;

protected:
    // The bar's own chance to update a button; false leaves it to the target.
    virtual bool UpdateButton(int commandId, CoolBarButtonState& state);
    void actionEvent(QActionEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Docked on a side: the rows follow the bar's length.
    void FollowLength();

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

// The buttons and separators of a toolbar in their order: its actions, a
// cool bar's own item that holds the rows left out.
QList<QAction*> ToolBarCommands(const QToolBar* bar);
