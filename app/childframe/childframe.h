#pragma once
// The document window: an MDI child holding its own main window (so that
// tool toolbars dock at its right) whose client is the tab window. Tab 0 is
// the raw data view "Raw Data List"; tools follow.
#include <QMdiSubWindow>

#include <functional>

class CChildTabWnd;
class CFrameDocument;
class QMainWindow;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Makes the raw data view of a document window (tab 0). Set by the
    // application; without one tab 0 is an empty page.
    using ViewFactory = std::function<QWidget*(CChildFrame* frame, CFrameDocument* document)>;
    static void SetViewFactory(ViewFactory factory);
    static bool HasViewFactory();

    explicit CChildFrame(CFrameDocument* document, QWidget* parent = nullptr);

    // The document window a widget sits in (a view sits inside the inner
    // main window and the tab window, not directly in the frame); null
    // outside one.
    static CChildFrame* Enclosing(QWidget* widget);
    // Sends a window message to the document window around the widget
    // (tool refresh, tool toolbars hidden); nothing outside one.
    static void SendToEnclosing(QWidget* widget, int message);
    ~CChildFrame() override;

    CFrameDocument* Document() const { return m_document; }
    CChildTabWnd* TabWindow() const { return m_tabs; }
    QMainWindow* InnerFrame() const { return m_inner; }
    // The raw data view (tab 0).
    QWidget* View() const { return m_view; }

    // Creates the tool with that ProgID in a new tab (WM_OPEN_TOOL).
    void OpenTool(const QString& progId);
    // Releases every tool of the window; the document calls it before it
    // releases its stores.
    void DestroyTools();
    // The document is going: tools first, then the window forgets it.
    void DetachDocument();
    // The window title: the document's title, without its extension while
    // the main frame shows document windows as workbook tabs.
    void UpdateTitle();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CFrameDocument* m_document;
    QMainWindow* m_inner = nullptr;
    CChildTabWnd* m_tabs = nullptr;
    QWidget* m_view = nullptr;
    bool m_closing = false;
};
