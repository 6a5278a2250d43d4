#pragma once
// The Insert Operator palette: a small floating window with a keypad and
// the operator list; every pick is inserted at the caret of the editor's
// implementation window.
#include <QDialog>
#include <QPointer>

class QListWidget;
class QListWidgetItem;

namespace marlog::formula::editor {

class COperatorList;

class CInsertOperatorDlg final : public QDialog {
    Q_OBJECT
public:
    // `target` receives the texts to insert (the editor dialog).
    explicit CInsertOperatorDlg(QObject* target, QWidget* parent = nullptr);

    void SetOperators(const COperatorList* operators) { m_operators = operators; }
    bool IsOpen() const { return m_open; }
    // Fills the list and shows the palette.
    void Open();
    // Hides the palette and clears the open flag.
    void Close();

    QListWidget* OperatorList() const { return m_list; }
    // Sends a keypad text or the picked line's operator.
    void Insert(const QString& text);
    void PickLine(QListWidgetItem* item);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QObject> m_target;
    const COperatorList* m_operators = nullptr;
    QListWidget* m_list = nullptr;
    bool m_open = false;
};

} // namespace marlog::formula::editor
