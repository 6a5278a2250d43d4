#pragma once
// The start menu: the "Startup Menu" child window (CEmptyChildFrame) with
// its view (CEmptyView), a picture beside a list of three entries that the
// user opens by double click.
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QMouseEvent;

inline constexpr int StartMenuListId = 1085;

struct StartMenuHooks {
    // Runs a command of the main window, queued (default: the main frame's
    // action of that id).
    std::function<void(int commandId)> postCommand;
    // Opens the program's help at a context (default: the help window).
    std::function<void(int context)> showHelp;
    // The cursor position in screen co-ordinates; false when it cannot be
    // read.
    std::function<bool(QPoint& position)> cursorPosition;
};
StartMenuHooks& startMenuHooks();

class CEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit CEmptyView(QWidget* parent = nullptr);

    QListWidget* EntryList() const { return m_list; }
    QLabel* Picture() const { return m_picture; }

    // NM_DBLCLK of the entry list: acts on the entry under the cursor.
    void OnEntryDoubleClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_picture = nullptr;
    QListWidget* m_list = nullptr;
};

class CEmptyChildFrame : public QWidget {
    Q_OBJECT
public:
    explicit CEmptyChildFrame(QWidget* parent = nullptr);
    CEmptyView* View() const { return m_view; }

private:
    CEmptyView* m_view = nullptr;
};

// Makes the start menu the window of the "Startup Menu" template.
void InstallStartMenu();
