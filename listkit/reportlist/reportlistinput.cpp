// Mouse, keyboard, focus and tips of the report list.
#include "listkit/reportlist/reportlistview.h"

#include "listkit/reportlist/core/rowgeometry.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reporttipwnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
// The margin passed to ShowTip: the first column's cells use kTipMarginFirst, every later column
// kTipMarginLater.
constexpr int kTipMarginLater = 5;
constexpr int kTipMarginFirst = 2;
}

// Shift selects from the anchor to `row`; without an anchor, it first takes the focused row, or
// `row` itself when none is focused. A plain move makes `row` the whole selection and the anchor.
// Ctrl alone keeps the selection and anchor and moves only the focus. Each case then focuses `row`
// and scrolls it into view, and a negative row does nothing.
void CReportListView::MoveFocus(int row, Qt::KeyboardModifiers modifiers)
{
    if (row < 0)
        return;
    if (modifiers & Qt::ShiftModifier) {
        if (m_anchorRow < 0)
            m_anchorRow = m_focusRow >= 0 ? m_focusRow : row;
        m_selection.Clear();
        m_selection.SelectRange(m_anchorRow, row);
        viewport()->update();
        emit SelectionChanged();
    } else if (!(modifiers & Qt::ControlModifier)) {
        m_anchorRow = row;
        m_selection.Clear();
        m_selection.Select(row);
        viewport()->update();
        emit SelectionChanged();
    }
    SetFocusedRow(row);
    EnsureVisible(row, false);
}

void CReportListView::OnClick(int row, int position, Qt::KeyboardModifiers modifiers)
{
    // A click in the first position on a category row only toggles that category.
    if (position == 0 && ToggleCategory(row))
        return;
    // The focused column follows the click, and the old and new focused cells of this row are
    // repainted.
    if (position != m_focusColumn && position >= 0) {
        InvalidateCell(row, m_focusColumn);
        m_focusColumn = position;
        InvalidateCell(row, position);
    }
    if (modifiers & Qt::ControlModifier) {
        m_anchorRow = row;
        SetRowSelected(row, !IsRowSelected(row));
        SetFocusedRow(row);
        return;
    }
    if (modifiers & Qt::ShiftModifier) {
        MoveFocus(row, Qt::ShiftModifier);
        return;
    }
    // A click on a row other than the focused one only selects and focuses it, so the editor opens
    // on a later click on the already focused row.
    if (row != m_focusRow) {
        MoveFocus(row, Qt::NoModifier);
        return;
    }
    // A focused row that is unselected, or part of a larger selection, becomes the only selected
    // row before its editor opens.
    if (!IsRowSelected(row) || GetSelectedCount() > 1)
        MoveFocus(row, Qt::NoModifier);
    if (position >= 0 && FindCategory(row) < 0)
        StartCellEditor(row, position, true);
}

void CReportListView::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    HideTip();
    int position = -1;
    const int row = SubItemHitTest(event->position().toPoint(), &position);
    // A press below the rows is accepted and does nothing else.
    if (row < 0) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Held only for the duration of OnClick, so that ClickPoint can place an editor's caret
        // where the press was.
        m_pressPoint = event->position().toPoint();
        OnClick(row, position, event->modifiers());
        m_pressPoint.reset();
    } else if (event->button() == Qt::RightButton && !IsRowSelected(row)) {
        // A right click on an unselected row selects it, as a left click does.
        MoveFocus(row, Qt::NoModifier);
    }
    event->accept();
}

void CReportListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    int position = -1;
    const int row = SubItemHitTest(event->position().toPoint(), &position);
    // Unlike a single click, a double click toggles a category from any column except the first.
    // Any other double click on a row is reported through NotifyDblClk.
    if (position > 0 && ToggleCategory(row)) {
        event->accept();
        return;
    }
    if (row >= 0)
        emit NotifyDblClk(row);
    event->accept();
}

void CReportListView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Print)) {
        OnPrintCommand(ReportPrintCmd::Print);
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int page = GetCountPerPage();
    // StepRow works from the focused row, the top row, the page size and the row count. The key's
    // modifiers go on to MoveFocus, so Shift extends the selection and Ctrl moves only the focus.
    auto step = [&](RowStep s) {
        MoveFocus(StepRow(s, m_focusRow, GetTopIndex(), page, m_rows.Count()), mods);
        event->accept();
    };
    switch (event->key()) {
    case Qt::Key_Up:
        return step(RowStep::Up);
    case Qt::Key_Down:
        return step(RowStep::Down);
    case Qt::Key_PageUp:
        return step(RowStep::PageUp);
    case Qt::Key_PageDown:
        return step(RowStep::PageDown);
    case Qt::Key_Home:
        return step(RowStep::Home);
    case Qt::Key_End:
        return step(RowStep::End);
    case Qt::Key_Space:
        // Ctrl+Space toggles the focused row's selection and makes it the anchor; a plain Space is
        // swallowed.
        if ((mods & Qt::ControlModifier) && m_focusRow >= 0) {
            SetRowSelected(m_focusRow, !IsRowSelected(m_focusRow));
            m_anchorRow = m_focusRow;
        }
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        HideTip();
        const bool left = event->key() == Qt::Key_Left;
        const int last = GetColumnCount() - 1;
        // At the first or last column the key is accepted and nothing moves.
        if ((left && m_focusColumn <= 0) || (!left && m_focusColumn >= last)) {
            event->accept();
            return;
        }
        const int previous = m_focusColumn;
        m_focusColumn += left ? -1 : 1;
        if (m_focusRow < 0) {
            // No focused row: the focused column moves all the same, and
            // the keys scroll sideways as usual.
            QScrollBar* h = horizontalScrollBar();
            h->setValue(h->value() + (left ? -h->singleStep() : h->singleStep()));
            event->accept();
            return;
        }
        if (EnsureColumnVisible(m_focusColumn)) {
            InvalidateCell(m_focusRow, m_focusColumn);
            InvalidateCell(m_focusRow, previous);
        }
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter first toggles a category row. With RPTS_ENTEREDIT it then tries the focused
        // column's editor, and if no editor starts, RPTS_ENTERNOTIFY reports the row. Otherwise
        // the key goes to the base class.
        if (m_style & (RPTS_ENTERNOTIFY | RPTS_ENTEREDIT)) {
            const int row = GetFirstSelected();
            if (ToggleCategory(row)) {
                event->accept();
                return;
            }
            if (row >= 0 && m_focusColumn >= 0 && (m_style & RPTS_ENTEREDIT)
                && StartCellEditor(row, m_focusColumn, false)) {
                event->accept();
                return;
            }
            if (m_style & RPTS_ENTERNOTIFY) {
                emit NotifyDblClk(row);
                event->accept();
                return;
            }
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CReportListView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CReportListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    HideTip();
    viewport()->update();
}

void CReportListView::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    HideTip();
}

bool CReportListView::viewportEvent(QEvent* event)
{
    // The pointer can leave the viewport, for instance onto the header, without leaving the list.
    // A Leave of the viewport therefore hides the tip too.
    if (event->type() == QEvent::Leave)
        HideTip();
    return QAbstractScrollArea::viewportEvent(event);
}

void CReportListView::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseMoveEvent(event);
    // Tips follow the pointer only while no button is held.
    if (event->buttons() == Qt::NoButton)
        UpdateTip(event->position().toPoint());
}

void CReportListView::HideTip()
{
    if (m_tip)
        m_tip->HideTip();
}

void CReportListView::UpdateTip(const QPoint& pos)
{
    if (!m_tip)
        return;
    // `pos` is in viewport coordinates, while the tip's hover rectangle is in the list's.
    const QPoint inList = viewport()->mapTo(this, pos);
    // A visible tip stays while the pointer is inside its hover rectangle. Otherwise it is hidden,
    // and a new one may be shown for the cell now under the pointer.
    if (m_tip->isVisible()) {
        if (m_tip->HoverRect().contains(inList))
            return;
        m_tip->HideTip();
    }
    // A tip needs RPTS_TIPS and keyboard focus on the list.
    if (!(m_style & RPTS_TIPS) || !hasFocus())
        return;
    int position = -1;
    const int row = SubItemHitTest(pos, &position);
    if (row < 0 || position < 0 || pos.x() >= viewport()->width())
        return;
    // Category lists show no tip on the gutter or on header rows.
    if (m_categorySet && (position == 0 || FindCategory(row) >= 0))
        return;
    const int id = GetColumnId(position);
    // With RPTS_IMAGECELLS, cells of RPTC_IMAGE columns show no tip.
    if ((m_style & RPTS_IMAGECELLS) && m_columnFlags.Has(id, RPTC_IMAGE))
        return;
    QRect cell;
    if (!GetSubItemRect(row, position, cell))
        return;
    // The cell is cut at the viewport's right edge and raised one pixel. It is then moved into the
    // list's coordinates, the space ShowTip is given.
    cell.setRight(std::min(cell.right(), viewport()->width() - 1));
    cell.setTop(cell.top() - 1);
    const int margin = position == 0 ? kTipMarginFirst : kTipMarginLater;
    m_tip->ShowTip(cell.translated(viewport()->mapTo(this, QPoint(0, 0))), GetCellText(row, position), margin);
}
