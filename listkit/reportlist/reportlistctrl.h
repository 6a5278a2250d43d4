#pragma once
// CReportListCtrl: the report list in its control form, for a list inside a
// dialog. It shares the view form's data model, owner protocol, editors,
// sorting, categories and printing, and differs where a dialog's list
// should: its own message numbers, editor id and header menu commands, the
// text "No items in the list!" when empty, a light-grey selection, a click
// below the last row clearing the selection, one click opening a cell's
// editor (a drop list with its choices shown), the vertical scroll bar alone
// governed by RPTS_SCROLLBARS, row lines the owner asks for in the first
// cell's answer, and print settings that stay as the owner set them.
#include "listkit/reportlist/reportlistview.h"

#include <memory>

// The control form's numbers, where the view form uses WM_REQUEST_CELL_DATA,
// WM_CELL_SET_TEXT, WM_CELL_NAVIGATE and 1086.
inline constexpr int WM_CTRL_REQUEST_CELL_DATA = 1025;
inline constexpr int WM_CTRL_CELL_SET_TEXT = 1026;
inline constexpr int WM_CTRL_CELL_NAVIGATE = 1027;
inline constexpr int kCtrlCellEditorId = 105;
// Header menu commands of the control form.
inline constexpr int ID_REPORTCTRL_HEADER_FORMAT = 32790;
inline constexpr int ID_REPORTCTRL_CUSTOMIZE_HEADER = 32791;
inline constexpr int ID_REPORTCTRL_SORT_ASCENDING = 32792;
inline constexpr int ID_REPORTCTRL_SORT_DESCENDING = 32793;

class CReportListCtrl : public CReportListView {
    Q_OBJECT
public:
    static const ReportListForm Control;

    explicit CReportListCtrl(QWidget* parent = nullptr);

    // Replaces the column set by a new, empty one that the list keeps.
    CReportColumnSet* CreateColumnSet();
    // The shown columns of the column set, in order; a count below 1 (or no
    // column set) shows none and gives false.
    bool SetShownColumns(int count, const int* ids);
    // Builds the columns from the column set; nothing without one.
    bool ApplyColumnSet();
    // Adds a row whose texts come from GetCellText. Without a category set
    // the row goes in at `index`; with one, the item is filed into its
    // categories and the index of its row is given, -1 when its category
    // is collapsed.
    int AddItem(int index, std::uint32_t itemData);

protected:
    // A drop list started by a click opens with its choices shown.
    bool StartCellEditor(int row, int position, bool byMouse) override;
    void ApplyOwnScrollBars() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
