#pragma once
// In-place editors of the report list: CReportCellEdit for "Edit" columns
// and CReportCellCombo for "Drop list" (choose only) and "Drop down list"
// (type or choose, with completion) columns. Both lie over the cell in the
// list's viewport, report a changed text to the list when they end (Enter,
// a click elsewhere, navigation keys) and delete themselves on closing.
#include "listkit/reportlist/core/celleditlogic.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class CReportListView;
class QLabel;
class QListWidget;

// Shared end of both editors: commit once, close once, navigate.
class ReportCellEditorBase {
public:
    ReportCellEditorBase(CReportListView* list, int row, int position, const QString& text);
    virtual ~ReportCellEditorBase() = default;
    int Row() const { return m_row; }
    int Position() const { return m_position; }
    bool IsCancelled() const { return m_cancelled; }
    bool IsClosed() const { return m_closed; }

protected:
    // Reports `text` to the list when it differs from the starting text
    // (a null text when cancelled).
    void CommitText(const QString& text);
    // Sends WM_CELL_NAVIGATE for this cell to the list.
    void Navigate(int code);
    CReportListView* List() const { return m_list.data(); }
    // The combo's set-text message of the list's form.
    int SetTextMessage() const { return m_setTextMessage; }

    QPointer<CReportListView> m_list;
    int m_row;
    int m_position;
    QString m_start;
    bool m_cancelled = false;
    bool m_closed = false;
    int m_setTextMessage = 0;
};

class CReportCellEdit : public QLineEdit, public ReportCellEditorBase {
    Q_OBJECT
public:
    CReportCellEdit(CReportListView* list, int row, int position, const QString& text, bool byMouse,
        Qt::Alignment align);
    void Commit();
    // Puts the caret where the user clicked (a point in the list's viewport).
    void PlaceCaretAt(const QPoint& listPoint);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Close();
    void CloseAndNavigate(int code);
    void Grow();
};

class CReportCellCombo : public QWidget, public ReportCellEditorBase {
    Q_OBJECT
public:
    CReportCellCombo(CReportListView* list, int row, int position, const QString& text, QStringList choices,
        bool editable, bool byMouse, bool thinFrame);
    ~CReportCellCombo() override;

    void SetCellFont(const QFont& font);
    void SetTextColor(const QColor& color);
    // Commits `text`, or the shown text when null.
    void Commit(const QString* text = nullptr);
    // Puts the edit part's caret where the user clicked (a point in the
    // list's viewport); nothing for a drop list.
    void PlaceCaretAt(const QPoint& listPoint);
    int CurrentChoice() const { return m_current; }
    QString ShownText() const;
    bool IsListOpen() const { return m_listPart != nullptr; }
    QLineEdit* EditPart() const { return m_edit; }
    QListWidget* ListPart() const { return m_listPart; }
    // What WM_CELL_SET_TEXT does: shows the text, index >= 0 becomes current.
    void SetChoiceText(int index, const QString& text);
    void OpenList();
    void CloseList();
    int ButtonWidth() const { return m_buttonWidth; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool HandleKey(QKeyEvent* key, bool fromEdit);
    void Choose(int index);
    void Close();
    void CloseAndNavigate(int code);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnEditTextEdited(const QString& text);
    bool Owns(QWidget* w) const;

    QStringList m_choices;
    bool m_editable;
    bool m_thinFrame;
    int m_current = -1;
    int m_buttonWidth = 16;
    QColor m_textColor;
    QLineEdit* m_edit = nullptr;
    QLabel* m_textPart = nullptr;
    QListWidget* m_listPart = nullptr;
    QString m_lastCommitted;
    bool m_suppressCompletion = false;
    bool m_completion = true;
};
