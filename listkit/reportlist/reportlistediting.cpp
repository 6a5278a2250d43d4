// The report list's side of in-place editing: opening an editor over a
// cell, storing the edited text, and moving on to the next cell.
#include "listkit/reportlist/core/celleditlogic.h"
#include "listkit/reportlist/reportcelledit.h"
#include "listkit/reportlist/reportlistview.h"

#include "platform/winmessages.h"

#include <QCursor>
#include <QScrollBar>

namespace {
// The font a Format answer asks for, made from the list's font.
QFont AnsweredFont(const CellDataRequest& r, const QFont& base)
{
    return ReportPaintFonts::From(base).Pick(FontForAnswer(r.answerFlags), r.font);
}
}

// The press point is shifted left by however far the columns scrolled since the editor was asked
// for. For example, a press at x = 300 with the bar moved 120 to the right gives x = 180, the same
// spot in the shifted cell. mousePressEvent sets m_pressPoint just around OnClick, so editors
// started from keys or navigation fall back to the cursor.
QPoint CReportListView::ClickPoint(int scrolledBy) const
{
    // The press that started the editor (moved with the cells when the
    // list scrolled the column into view), else wherever the pointer is now.
    if (m_pressPoint)
        return *m_pressPoint - QPoint(scrolledBy, 0);
    return viewport()->mapFromGlobal(QCursor::pos());
}

// The flags are tried in a fixed order: RPTC_EDIT wins over RPTC_DROPLIST, which wins over
// RPTC_DROPDOWN. A column with none of them, or a position out of range (id -1), opens nothing and
// gives false.
bool CReportListView::StartCellEditor(int row, int position, bool byMouse)
{
    const int id = GetColumnId(position);
    if (id < 0)
        return false;
    if (m_columnFlags.Has(id, RPTC_EDIT))
        return EditCellText(row, position, byMouse) != nullptr;
    if (m_columnFlags.Has(id, RPTC_DROPLIST))
        return EditCellChoice(row, position, false, byMouse) != nullptr;
    if (m_columnFlags.Has(id, RPTC_DROPDOWN))
        return EditCellChoice(row, position, true, byMouse) != nullptr;
    return false;
}

CReportCellEdit* CReportListView::EditCellText(int row, int position, bool byMouse)
{
    if (row < 0 || row >= m_rows.Count() || !EnsureVisible(row, true))
        return nullptr;
    // Taken before EnsureColumnVisible, so the caret placement below can make up for any sideways
    // scroll that call causes.
    const int scrolledFrom = horizontalScrollBar()->value();
    EnsureColumnVisible(position);
    QRect cell;
    if (!GetSubItemRect(row, position, cell))
        return nullptr;
    const QRect rowRect = GetRowRect(row);
    // The editor sits 6 pixels inside the cell's left and ends 12 pixels short of the column's
    // width, never past the viewport. For example, a cell at left 100 that is 80 wide gives left
    // 106 and right min(174, viewport width), so the editor spans x 106 to 173 and runs from one
    // pixel below the row's top to two above its bottom.
    const int left = cell.left() + 6;
    const int right = std::min(left + GetColumnWidth(position) - 12, viewport()->width());
    auto* editor = new CReportCellEdit(this, row, position, GetCellText(row, position), byMouse,
        ColumnTextAlignment(GetColumnAlign(position)));
    editor->setGeometry(QRect(QPoint(left, rowRect.top() + 1), QPoint(right - 1, rowRect.bottom() - 2)));
    // Only with RPTS_CELLREQUESTS is the owner asked how the cell looks. An unanswered request
    // leaves the editor with the list's font and colours.
    if (m_style & RPTS_CELLREQUESTS) {
        CellDataRequest request;
        request.kind = CellRequestKind::Format;
        request.controlId = m_controlId;
        request.row = row;
        request.column = GetColumnId(position);
        request.itemData = m_rows.ItemData(row);
        if (RequestCellData(request)) {
            editor->setFont(AnsweredFont(request, font()));
            if (request.answerFlags & CELL_OWNCOLOR) {
                QPalette pal = editor->palette();
                pal.setColor(QPalette::Text, ColorRefToQColor(request.textColor));
                editor->setPalette(pal);
            }
        }
    }
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    // The difference between the bar's value now and before EnsureColumnVisible is how far the
    // cells moved.
    if (byMouse)
        editor->PlaceCaretAt(ClickPoint(horizontalScrollBar()->value() - scrolledFrom));
    return editor;
}

// `editable` true gives a drop-down whose text can be typed, false a drop list. The choices come
// from the owner first. If the owner does not answer, no combo is made and nullptr is returned.
CReportCellCombo* CReportListView::EditCellChoice(int row, int position, bool editable, bool byMouse)
{
    if (row < 0 || row >= m_rows.Count() || !EnsureVisible(row, true))
        return nullptr;
    const int scrolledFrom = horizontalScrollBar()->value();
    EnsureColumnVisible(position);
    QRect cell;
    if (!GetSubItemRect(row, position, cell))
        return nullptr;
    QStringList choices;
    CellDataRequest request;
    request.kind = CellRequestKind::Choices;
    request.controlId = m_controlId;
    request.row = row;
    request.column = GetColumnId(position);
    request.itemData = m_rows.ItemData(row);
    request.value = 128;
    request.choices = &choices;
    if (!RequestCellData(request))
        return nullptr;
    const QRect rowRect = GetRowRect(row);
    const int left = cell.left() + 6;
    // Unlike the text editor, the combo reaches the cell's right edge, clipped to the viewport.
    const int right = std::min(cell.right() + 1, viewport()->width());
    auto* combo = new CReportCellCombo(this, row, position, GetCellText(row, position), std::move(choices), editable,
        byMouse, m_categorySet == nullptr);
    combo->setGeometry(QRect(QPoint(left, rowRect.top() + 1), QPoint(right - 1, rowRect.bottom() - 2)));
    if (m_style & RPTS_CELLREQUESTS) {
        CellDataRequest format;
        format.kind = CellRequestKind::Format;
        format.controlId = m_controlId;
        format.row = row;
        // The Format request reuses the column id and item data of the choices request.
        format.column = request.column;
        format.itemData = request.itemData;
        if (RequestCellData(format)) {
            combo->SetCellFont(AnsweredFont(format, font()));
            if (format.answerFlags & CELL_OWNCOLOR)
                combo->SetTextColor(ColorRefToQColor(format.textColor));
        }
    }
    combo->show();
    combo->setFocus(Qt::OtherFocusReason);
    if (byMouse)
        combo->PlaceCaretAt(ClickPoint(horizontalScrollBar()->value() - scrolledFrom));
    return combo;
}

// A null text, or a row or position out of range, stores nothing.
void CReportListView::OnEndLabelEdit(int row, int position, const QString* text)
{
    if (!text || row < 0 || row >= m_rows.Count())
        return;
    const int id = GetColumnId(position);
    if (id < 0)
        return;
    std::vector<int> rows;
    // With RPTS_MULTIEDIT and more than one selected row, the edited text is offered for every
    // selected row; otherwise it is offered only for the edited row.
    const bool multi = (m_style & RPTS_MULTIEDIT) && m_selection.Count() > 1;
    if (multi)
        rows = m_selection.Rows();
    else
        rows.push_back(row);
    for (int treated : rows) {
        CellDataRequest request;
        request.kind = CellRequestKind::EditedText;
        request.controlId = m_controlId;
        request.row = treated;
        request.column = id;
        request.itemData = m_rows.ItemData(treated);
        request.text = *text;
        // An accepted text is stored; a refused one gives the cell back to
        // the owner's text.
        const QString stored = RequestCellData(request) ? request.text : QString();
        // Every non-header row carrying the same item data gets the stored text. For example, an
        // item filed under two categories has both of its rows updated.
        if (m_categorySet) {
            // The same item may show in several categories.
            const std::uint32_t item = m_rows.ItemData(treated);
            for (int r = 0; r < m_rows.Count(); ++r)
                if (FindCategory(r) < 0 && m_rows.ItemData(r) == item)
                    m_rows.SetText(r, id, stored);
        } else {
            m_rows.SetText(treated, id, stored);
        }
    }
    viewport()->update();
    if (multi)
        setFocus();
}

// The navigation codes arrive through event() with the position of the cell just edited.
void CReportListView::OnCellNavigate(int code, int row, int position)
{
    const int count = GetColumnCount();
    switch (code) {
    case NAV_NEXT_EDITABLE:
    case NAV_PREV_EDITABLE: {
        // The editable test passes all three editor flags to Has for the column's id.
        auto editable = [this](int p) {
            return m_columnFlags.Has(GetColumnId(p), RPTC_EDIT | RPTC_DROPLIST | RPTC_DROPDOWN);
        };
        const CellPosition found
            = NextEditableCell({ row, position }, m_rows.Count(), count, editable, code == NAV_NEXT_EDITABLE);
        if (!found.Valid())
            return;
        m_focusColumn = found.column;
        // A lone selection elsewhere is replaced by the found row. A multiple selection is kept,
        // and the found row is added to it.
        if (m_selection.Count() == 1 && !m_selection.IsSelected(found.row))
            m_selection.Clear();
        m_selection.Select(found.row);
        m_anchorRow = found.row;
        SetFocusedRow(found.row);
        viewport()->update();
        emit SelectionChanged();
        // A category header row takes the selection and focus but opens no editor.
        if (FindCategory(found.row) >= 0)
            return;
        StartCellEditor(found.row, found.column, false);
        return;
    }
    case NAV_FOCUS_LEFT:
    case NAV_FOCUS_RIGHT:
        // The focused column stops at the first and last column instead of wrapping.
        if (code == NAV_FOCUS_LEFT && m_focusColumn > 0)
            --m_focusColumn;
        else if (code == NAV_FOCUS_RIGHT && m_focusColumn < count - 1)
            ++m_focusColumn;
        InvalidateRow(GetFirstSelected());
        EnsureColumnVisible(m_focusColumn);
        return;
    case NAV_ROW_UP:
    case NAV_ROW_DOWN: {
        const int target = m_focusRow + (code == NAV_ROW_UP ? -1 : 1);
        // Both a focused row and a target within the rows are needed. For example, Up on row 0
        // gives target -1, and nothing changes. No editor is opened here.
        if (m_focusRow < 0 || target < 0 || target >= m_rows.Count())
            return;
        if (m_selection.Count() == 1)
            m_selection.Clear();
        m_selection.Select(target);
        m_anchorRow = target;
        SetFocusedRow(target);
        EnsureVisible(target, false);
        viewport()->update();
        emit SelectionChanged();
        return;
    }
    default:
        return;
    }
}

bool CReportListView::event(QEvent* e)
{
    // Only the form's own navigate message with a QPoint payload is taken. wParam is the
    // navigation code, and every other event goes to the base class.
    if (const WindowMessageEvent* message = WindowMessageEvent::from(e)) {
        if (message->message() == m_form.navigateMessage && message->payload().metaType() == QMetaType::fromType<QPoint>()) {
            // The payload is the cell just edited: x its column position, y its row.
            const QPoint cell = message->payload().toPoint();
            OnCellNavigate(static_cast<int>(message->wParam()), cell.y(), cell.x());
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}
