#include "listkit/reportlist/reportlistctrl.h"

#include "listkit/reportlist/reportbitmapmenu.h"
#include "listkit/reportlist/reportcelledit.h"
#include "listkit/reportlist/reportcolumnset.h"

#include <QMouseEvent>
#include <QScrollBar>

const ReportListForm CReportListCtrl::Control {
    WM_CTRL_REQUEST_CELL_DATA,
    WM_CTRL_CELL_SET_TEXT,
    WM_CTRL_CELL_NAVIGATE,
    kCtrlCellEditorId,
    ID_REPORTCTRL_SORT_ASCENDING,
    ID_REPORTCTRL_SORT_DESCENDING,
    ID_REPORTCTRL_CUSTOMIZE_HEADER,
    ID_REPORTCTRL_HEADER_FORMAT,
    kReportCtrlToolbarId,
    "No items in the list!",
    true,
};

CReportListCtrl::CReportListCtrl(QWidget* parent)
    : CReportListView(Control, parent)
{
    SetPrintFlags(0);
    SetPrintMargins(QMargins());
    SetPrintTitle(QStringLiteral("Report list Control"));
}

CReportColumnSet* CReportListCtrl::CreateColumnSet()
{
    SetColumnSet(std::make_unique<CReportColumnSet>());
    return GetColumnSet();
}

bool CReportListCtrl::SetShownColumns(int count, const int* ids)
{
    CReportColumnSet* set = GetColumnSet();
    if (!set)
        return false;
    if (count < 1 || !ids) {
        set->SetShownOrder({});
        return false;
    }
    set->SetShownOrder(std::vector<int>(ids, ids + count));
    return true;
}

bool CReportListCtrl::ApplyColumnSet()
{
    CReportColumnSet* set = GetColumnSet();
    return set && set->ApplyToList(this);
}

int CReportListCtrl::AddItem(int index, std::uint32_t itemData)
{
    if (!GetCategorySet())
        return InsertItem(index, itemData);
    return AddItemToCategories(itemData);
}

void CReportListCtrl::ApplyOwnScrollBars()
{
    // Only the vertical bar is the list's own: always shown, enabled when
    // the rows do not all fit. The horizontal one is Qt's.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setEnabled(GetItemCount() > 0 && GetItemCount() >= GetCountPerPage());
}

void CReportListCtrl::paintEvent(QPaintEvent* event)
{
    // (The whole viewport is repainted after a size change, so rows drawn
    // full width need no extra invalidation here.)
    CReportListView::paintEvent(event);
    if (GetItemCount() == 0 && (GetReportStyle() & RPTS_SCROLLBARS) && verticalScrollBar()->isEnabled()) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        verticalScrollBar()->setEnabled(false);
    }
}

void CReportListCtrl::resizeEvent(QResizeEvent* event)
{
    CReportListView::resizeEvent(event);
    if (GetReportStyle() & RPTS_SCROLLBARS)
        ApplyOwnScrollBars();
}

void CReportListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = SubItemHitTest(event->position().toPoint());
        if (row < 0) {
            // A click below the last row (on no row at all) takes away the
            // selection and the focused row.
            ClearSelection();
            SetFocusedRow(-1);
            viewport()->update();
        } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && row != GetFocusedRow()
            && FindCategory(row) < 0) {
            // The press takes the selection and the focus from the row that
            // had them and gives them to the clicked row first, so that the
            // click itself opens the cell's editor: one click, as a dialog
            // with such a list tells its user.
            MoveFocus(row, Qt::NoModifier);
        }
    }
    CReportListView::mousePressEvent(event);
}

bool CReportListCtrl::StartCellEditor(int row, int position, bool byMouse)
{
    const std::uint32_t flags = GetColumnFlags(GetColumnId(position));
    if (byMouse && (flags & RPTC_DROPLIST) && !(flags & RPTC_EDIT)) {
        CReportCellCombo* combo = EditCellChoice(row, position, false, true);
        if (combo)
            combo->OpenList();
        return combo != nullptr;
    }
    return CReportListView::StartCellEditor(row, position, byMouse);
}
