#pragma once
// A tab window with one tab that holds one pane of the editor (the function
// library, the declaration window or the implementation window) and passes
// the editor messages of its pane on to its own parent.
#include <QPointer>
#include <QTabWidget>

namespace marlog::formula::editor {

class CLibraryTabWnd : public QTabWidget {
    Q_OBJECT
public:
    explicit CLibraryTabWnd(QWidget* parent = nullptr);
    // Adds the pane as the only tab under `label`; false without a pane.
    bool Fill(QWidget* pane, const QString& label);
    QWidget* Pane() const { return m_pane; }

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> m_pane;
};

} // namespace marlog::formula::editor
